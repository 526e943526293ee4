#include "platform/storage/Localization.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/scene/DataReader.h"
#include "platform/storage/Files.h"

namespace engine {

namespace {

bool readLanguages(const data::Value& root, std::vector<std::string>& languages) {
    if (!root.has("languages") || !root["languages"].isArray() || root["languages"].size() == 0)
        return root.document().fail("/languages", "expected a non-empty array of language names");
    return root["languages"].eachElement([&](std::size_t, const data::Value& l) {
        if (!l.json().is_string() || l.json().get<std::string>().empty())
            return l.fail("expected a language name");
        languages.push_back(l.json().get<std::string>());
        return true;
    });
}

bool readTexts(const data::Value& root, const std::vector<std::string>& languages,
               std::map<std::string, std::map<std::string, std::string>>& table) {
    if (!root.has("texts") || !root["texts"].isObject())
        return root.document().fail("/texts", "expected an object of keys");
    return root["texts"].eachMember([&](const std::string& key, const data::Value& perLanguage) {
        if (!perLanguage.expectObject("expected an object of texts by language")) return false;
        return perLanguage.eachMember([&](const std::string& language, const data::Value& text) {
            if (std::find(languages.begin(), languages.end(), language) == languages.end())
                return text.fail("language not listed in /languages");
            return text.read(table[key][language]);
        });
    });
}

}  // namespace

bool Localization::load(const std::string& path, std::string& error) {
    data::Document doc;
    std::vector<std::string> languages;
    std::map<std::string, std::map<std::string, std::string>> table;
    if (!doc.open(path) ||
        !doc.root().expectObject("expected an object with \"languages\" and \"texts\"") ||
        !readLanguages(doc.root(), languages) || !readTexts(doc.root(), languages, table)) {
        error = doc.error();
        return false;
    }
    texts_ = std::move(table);
    languages_ = std::move(languages);
    warned_.clear();
    loaded_ = true;
    return true;
}

std::string Localization::defaultPath() {
    return gameDataDir() + "/localisation.json";
}

void Localization::loadDefaultOnce() {
    if (loaded_) return;
    loaded_ = true;  // one try: a broken table is reported once, then every key falls back
    std::string error;
    if (!load(defaultPath(), error)) log().error("Localisation: " + error);
}

std::string Localization::get(const std::string& key) {
    loadDefaultOnce();
    auto k = texts_.find(key);
    if (k != texts_.end()) {
        auto t = k->second.find(language_);
        if (t != k->second.end()) return t->second;
    }
    if (warned_.insert({key, language_}).second)
        log().warning("Localisation: no text for key \"" + key + "\" in " + language_);
    return key;
}

bool Localization::has(const std::string& key, const std::string& language) const {
    auto k = texts_.find(key);
    return k != texts_.end() && k->second.count(language) > 0;
}

void Localization::set(const std::string& key, const std::string& language, std::string text) {
    loadDefaultOnce();
    texts_[key][language] = std::move(text);
    if (std::find(languages_.begin(), languages_.end(), language) == languages_.end())
        languages_.push_back(language);
}

std::vector<std::string> Localization::keys() const {
    std::vector<std::string> out;
    for (const auto& [key, _] : texts_) out.push_back(key);
    return out;
}

void Localization::reset() {
    texts_.clear();
    languages_.clear();
    language_ = "English";
    warned_.clear();
    loaded_ = false;
}

Localization& localization() {
    static Localization instance;
    return instance;
}

static ResetHook localizationReset([] { localization().reset(); });

}  // namespace engine
