#include "progression/LocalizationManager.h"

#include "platform/media/Input.h"
#include "platform/storage/Localization.h"

void LocalizationManager::SetLanguage() {
    const bool norwegian = engine::input().systemLanguage() == "Norwegian";
    engine::localization().setLanguage(norwegian ? NORWEGIAN : ENGLISH);
}

std::string LocalizationManager::GetString(const std::string& key) {
    SetLanguage();
    return engine::localization().get(key);
}
