/*
 * Picks the language from the device before each text lookup, so callers of GetString need not
 * call SetLanguage first.
 */
#include "progression/LocalizationManager.h"

#include "platform/Input.h"
#include "platform/Localization.h"

void LocalizationManager::SetLanguage() {
    const bool norwegian = engine::input().systemLanguage() == "Norwegian";
    engine::localization().setLanguage(norwegian ? NORWEGIAN : ENGLISH);
}

std::string LocalizationManager::GetString(const std::string& key) {
    SetLanguage();
    return engine::localization().get(key);
}
