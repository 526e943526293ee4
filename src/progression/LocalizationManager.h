#pragma once
// Localised texts by key, in Norwegian on a Norwegian device and in English everywhere else.
#include <string>

class LocalizationManager {
  public:
    static constexpr const char* NORWEGIAN = "Norsk";
    static constexpr const char* ENGLISH = "English";

    static void SetLanguage();
    // Sets the language again on every call, so a change of the device language shows at the
    // next lookup.
    static std::string GetString(const std::string& key);

    LocalizationManager() = delete;
};
