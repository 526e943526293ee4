#pragma once
// Localised texts by key, in the language the player chose on the settings page, else the
// device's (any region of a language finds its table; a language without one gets English).
#include <string>

class LocalizationManager {
  public:
    static void SetLanguage();
    // Reads the device language again on every call, so a change shows at the next lookup.
    static std::string GetString(const std::string& key);

    LocalizationManager() = delete;
};
