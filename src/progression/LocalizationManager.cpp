/*
 * Looks up texts by key, first passing the device language on, so callers need no set-up call.
 */
#include "progression/LocalizationManager.h"

#include "platform/media/Input.h"
#include "platform/storage/Localization.h"

void LocalizationManager::SetLanguage() {
    engine::localization().setSystemLocale(engine::input().systemLanguage());
}

std::string LocalizationManager::GetString(const std::string& key) {
    SetLanguage();
    return engine::localization().get(key);
}
