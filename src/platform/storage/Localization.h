#pragma once
// The localisation tables: one file per language in data/localisation/, named by its locale code
// (en.json, nb.json), each a text per key:
//   { "alsoFor": ["nn", "no"], "texts": { "World1": "Hjemlandet", ... } }
// "alsoFor" lists other language codes the table serves. Adding a language is adding a file.
// Texts that carry numbers mark the places with "X" (and "Y"); the caller fills them in. The key
// "LanguageName" holds the language's own name, as the settings page shows it.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The store's key for the player's choice of language. The store holds integers only, so the
// code's letters are packed into one, big-endian ("nb" = 0x6E62); see encodeLanguageCode.
constexpr const char* kLanguagePrefKey = "pref_language";
// The language every other one falls back to, and the one of an unknown locale.
constexpr const char* kFallbackLanguage = "en";

// Two or three lowercase letters, the form of a table's file name.
bool isLanguageCode(const std::string& code);
int encodeLanguageCode(const std::string& code);  // 0 for what is not a code
std::string decodeLanguageCode(int value);        // "" for what no code gives

class Localization {
  public:
    // Adds (or replaces) the language of one table file, its code the file's name without
    // ".json". False with the file and the JSON path of the first fault; nothing is changed then.
    bool load(const std::string& path, std::string& error);
    // Every table of a folder; false at the first broken one (those before it stay loaded).
    bool loadFolder(const std::string& dir, std::string& error);
    // The tables of the data folder (the running engine's, else the default one).
    static std::string defaultFolder();

    // The language of the texts: the one forced (--lang, tests), else the player's stored choice
    // when a table serves it, else the one serving the system locale.
    std::string language();
    // Forces a language for this run ("" lets the stored choice and the system decide again).
    void setLanguage(const std::string& code) { forced_ = code; }
    // The system's locale as the environment gives it: "nb_NO.UTF-8", "nn", "de-DE", "C".
    void setSystemLocale(const std::string& locale) { systemLocale_ = locale; }
    // The table serving a locale: its language code (any region, encoding or modifier), or a
    // table whose "alsoFor" lists it; otherwise English.
    std::string match(const std::string& locale);
    // Stores the player's choice (and saves the store).
    void choose(const std::string& code);
    // Codes of the loaded tables, sorted.
    std::vector<std::string> languages();

    // The text of key in the current language. A key the table lacks comes back as the key
    // itself, so the gap shows on screen, and is logged as a warning once per key and language.
    std::string get(const std::string& key);
    bool has(const std::string& key, const std::string& language) const;
    // Adds or replaces one text (tests, tools).
    void set(const std::string& key, const std::string& language, std::string text);
    std::vector<std::string> keys(const std::string& language) const;

    void reset();

  private:
    void loadDefaultOnce();

    // language code -> key -> text
    std::map<std::string, std::map<std::string, std::string>> texts_;
    std::map<std::string, std::string> aliases_;  // other code -> table's code
    std::string forced_;
    std::string systemLocale_;
    std::set<std::pair<std::string, std::string>> warned_;
    bool loaded_ = false;  // tables are in place (loaded, or the default was tried)
};

Localization& localization();

}  // namespace engine
