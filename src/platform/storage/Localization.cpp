/*
 * Loads JSON tables into a map of language to key to text, and answers a lookup from the current
 * language, then from English, then with the key itself. The current language is worked out anew
 * at each lookup, so a forced code, a stored choice or a new locale takes effect at once. Lookups
 * and set try the default folder first if nothing has been loaded; has and keys read only what is
 * already there.
 */
#include "platform/storage/Localization.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/scene/DataReader.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"

namespace engine {

namespace fs = std::filesystem;

bool isLanguageCode(const std::string& code) {
    return (code.size() == 2 || code.size() == 3) &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

int encodeLanguageCode(const std::string& code) {
    if (!isLanguageCode(code)) return 0;
    int value = 0;
    // Base 256, first letter highest: "nb" is 110 * 256 + 98 = 28258. Three letters stay below
    // 2^23, so an int holds them.
    for (char c : code) value = value * 256 + c;
    return value;
}

std::string decodeLanguageCode(int value) {
    std::string code;
    // Takes the lowest byte off and puts it in front: 28258 gives "b" (98), then "n" (110). Zero
    // and negative values skip the loop and end as "".
    for (; value > 0; value /= 256) code.insert(code.begin(), static_cast<char>(value % 256));
    return isLanguageCode(code) ? code : std::string();
}

namespace {

bool readAliases(const data::Value& root, std::vector<std::string>& aliases) {
    if (!root.has("alsoFor")) return true;
    if (!root["alsoFor"].isArray()) return root["alsoFor"].fail("expected an array of codes");
    return root["alsoFor"].eachElement([&](std::size_t, const data::Value& a) {
        if (!a.json().is_string() || !isLanguageCode(a.json().get<std::string>()))
            return a.fail("expected a language code of two or three lowercase letters");
        aliases.push_back(a.json().get<std::string>());
        return true;
    });
}

bool readTexts(const data::Value& root, std::map<std::string, std::string>& table) {
    if (!root.has("texts") || !root["texts"].isObject())
        return root.document().fail("/texts", "expected an object of texts by key");
    // table[key] makes the entry before its text is read; should the read fail, load drops the
    // whole table.
    return root["texts"].eachMember(
        [&](const std::string& key, const data::Value& text) { return text.read(table[key]); });
}

}  // namespace

bool Localization::load(const std::string& path, std::string& error) {
    const std::string code = fs::path(path).stem().string();
    data::Document doc;
    if (!isLanguageCode(code)) {
        error = path + ": the file's name must be a language code (en.json, nb.json)";
        return false;
    }
    std::vector<std::string> aliases;
    std::map<std::string, std::string> table;
    // Everything is read into locals and reaches the members only once the whole file has passed,
    // so a failed load leaves the old tables in place.
    if (!doc.open(path) || !doc.root().expectObject("expected an object with \"texts\"") ||
        !readAliases(doc.root(), aliases) || !readTexts(doc.root(), table)) {
        error = doc.error();
        return false;
    }
    texts_[code] = std::move(table);
    // When two tables claim the same code, the one loaded last gets it.
    for (const std::string& a : aliases) aliases_[a] = code;
    // The new table may change which texts are missing, so gaps may be logged again.
    warned_.clear();
    loaded_ = true;
    return true;
}

bool Localization::loadFolder(const std::string& dir, std::string& error) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty range instead of an exception.
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec || files.empty()) {
        error = dir + ": no language tables (" + (ec ? ec.message() : "no .json files") + ")";
        return false;
    }
    // Directory order is unspecified; sorting fixes which broken table is reported and which file
    // wins a shared alias.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
        if (!load(f.string(), error)) return false;
    return true;
}

std::string Localization::defaultFolder() {
    return gameDataDir() + "/localisation";
}

void Localization::loadDefaultOnce() {
    if (loaded_) return;
    loaded_ = true;  // one try: a broken table is reported once, then every key falls back
    std::string error;
    if (!loadFolder(defaultFolder(), error)) log().error("Localisation: " + error);
}

std::string Localization::match(const std::string& locale) {
    loadDefaultOnce();
    // "nb_NO.UTF-8@euro" -> "nb"; "de-DE" -> "de".
    std::string code = locale.substr(0, locale.find_first_of("_-.@"));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A language's own table comes before an alias: with nn.json loaded, "nn" stays "nn" even if
    // nb.json lists it.
    if (texts_.count(code)) return code;
    if (auto a = aliases_.find(code); a != aliases_.end() && texts_.count(a->second))
        return a->second;
    return kFallbackLanguage;
}

std::string Localization::language() {
    loadDefaultOnce();
    // Returned without a look at the tables; for a code that has none, get falls back to English.
    if (!forced_.empty()) return forced_;
    if (prefs().hasKey(kLanguagePrefKey)) {
        const std::string stored = decodeLanguageCode(prefs().getInt(kLanguagePrefKey));
        // A stored code with no table is passed over, and the locale decides.
        if (texts_.count(stored)) return stored;
    }
    return match(systemLocale_);
}

// What isLanguageCode rejects is stored as 0, which decodes to no code. A forced language still
// wins over the choice.
void Localization::choose(const std::string& code) {
    prefs().setInt(kLanguagePrefKey, encodeLanguageCode(code));
    prefs().save();
}

std::vector<std::string> Localization::languages() {
    loadDefaultOnce();
    std::vector<std::string> out;
    for (const auto& [code, _] : texts_) out.push_back(code);
    return out;
}

std::string Localization::get(const std::string& key) {
    const std::string code = language();
    for (const std::string& c : {code, std::string(kFallbackLanguage)}) {
        auto table = texts_.find(c);
        if (table == texts_.end()) continue;
        auto t = table->second.find(key);
        if (t != table->second.end()) {
            // The text came from the English table: it is still returned, but the gap is logged
            // the first time.
            if (c != code && warned_.insert({key, code}).second)
                log().warning("Localisation: no text for key \"" + key + "\" in " + code);
            return t->second;
        }
    }
    if (warned_.insert({key, code}).second)
        log().warning("Localisation: no text for key \"" + key + "\" in " + code);
    return key;
}

bool Localization::has(const std::string& key, const std::string& language) const {
    auto table = texts_.find(language);
    return table != texts_.end() && table->second.count(key) > 0;
}

void Localization::set(const std::string& key, const std::string& language, std::string text) {
    // Loading later would replace the language's whole table and lose this text.
    loadDefaultOnce();
    texts_[language][key] = std::move(text);
}

std::vector<std::string> Localization::keys(const std::string& language) const {
    std::vector<std::string> out;
    if (auto table = texts_.find(language); table != texts_.end())
        for (const auto& [key, _] : table->second) out.push_back(key);
    return out;
}

void Localization::reset() {
    texts_.clear();
    aliases_.clear();
    forced_.clear();
    systemLocale_.clear();
    warned_.clear();
    // The next lookup tries the default folder again.
    loaded_ = false;
}

Localization& localization() {
    static Localization instance;
    return instance;
}

static ResetHook localizationReset([] { localization().reset(); });

}  // namespace engine
