#include "platform/storage/Files.h"
#include "platform/storage/Localization.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Reset.h"

namespace engine {

namespace {

std::string fault(const std::string& path, const std::string& where, const std::string& what) {
    return path + ": " + (where.empty() ? "/" : where) + ": " + what;
}

std::string pointer(const std::string& a, const std::string& b = {}, const std::string& c = {}) {
    // JSON pointer escaping: "~" becomes "~0" and "/" becomes "~1".
    auto esc = [](const std::string& s) {
        std::string out;
        for (char ch : s) {
            if (ch == '~')
                out += "~0";
            else if (ch == '/')
                out += "~1";
            else
                out += ch;
        }
        return out;
    };
    std::string p = "/" + esc(a);
    if (!b.empty()) p += "/" + esc(b);
    if (!c.empty()) p += "/" + esc(c);
    return p;
}

}  // namespace

bool Localization::load(const std::string& path, std::string& error) {
    std::string text;
    if (!readTextFile(path, text, error)) return false;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = path + ": not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = fault(path, "", "expected an object with \"languages\" and \"texts\"");
        return false;
    }
    auto langs = doc.find("languages");
    if (langs == doc.end() || !langs->is_array() || langs->empty()) {
        error = fault(path, "/languages", "expected a non-empty array of language names");
        return false;
    }
    std::vector<std::string> languages;
    for (std::size_t i = 0; i < langs->size(); ++i) {
        const auto& l = (*langs)[i];
        if (!l.is_string() || l.get<std::string>().empty()) {
            error = fault(path, "/languages/" + std::to_string(i), "expected a language name");
            return false;
        }
        languages.push_back(l.get<std::string>());
    }
    auto texts = doc.find("texts");
    if (texts == doc.end() || !texts->is_object()) {
        error = fault(path, "/texts", "expected an object of keys");
        return false;
    }
    std::map<std::string, std::map<std::string, std::string>> table;
    for (const auto& [key, perLanguage] : texts->items()) {
        if (!perLanguage.is_object()) {
            error = fault(path, pointer("texts", key), "expected an object of texts by language");
            return false;
        }
        for (const auto& [language, text] : perLanguage.items()) {
            if (std::find(languages.begin(), languages.end(), language) == languages.end()) {
                error = fault(path, pointer("texts", key, language),
                              "language not listed in /languages");
                return false;
            }
            if (!text.is_string()) {
                error = fault(path, pointer("texts", key, language), "expected a string");
                return false;
            }
            table[key][language] = text.get<std::string>();
        }
    }
    texts_ = std::move(table);
    languages_ = std::move(languages);
    warned_.clear();
    loaded_ = true;
    return true;
}

std::string Localization::defaultPath() { return gameDataDir() + "/localisation.json"; }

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
