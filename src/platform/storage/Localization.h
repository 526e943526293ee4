#pragma once
// The localisation table: a text per language for each key, read from data/localisation.json.
//   { "languages": ["Norsk", "English"],
//     "texts": { "World1": { "Norsk": "Verden 1", "English": "World 1" }, ... } }
// Texts that carry numbers mark the places with "X" (and "Y"); the caller fills them in.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Localization {
  public:
    // Replaces the table with the file's. False with the file and the JSON path of the first
    // fault, in which case the table is left as it was.
    bool load(const std::string& path, std::string& error);
    // The table of the data folder (the running engine's, else the checkout's), read on first use.
    static std::string defaultPath();

    void setLanguage(const std::string& language) { language_ = language; }
    const std::string& language() const { return language_; }
    const std::vector<std::string>& languages() const { return languages_; }

    // The text of key in the current language. A key the table lacks comes back as the key
    // itself, so the gap shows on screen, and is logged as a warning once per key and language.
    std::string get(const std::string& key);
    bool has(const std::string& key, const std::string& language) const;
    // Adds or replaces one text (tests, tools).
    void set(const std::string& key, const std::string& language, std::string text);
    std::vector<std::string> keys() const;

    void reset();

  private:
    void loadDefaultOnce();

    // key -> language -> text
    std::map<std::string, std::map<std::string, std::string>> texts_;
    std::vector<std::string> languages_;
    std::string language_ = "English";
    std::set<std::pair<std::string, std::string>> warned_;
    bool loaded_ = false;  // a table is in place (loaded, or the default was tried)
};

Localization& localization();

}  // namespace engine
