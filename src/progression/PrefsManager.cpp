/*
 * Stores the on/off settings as integers and fills in missing defaults. The static getters and
 * setter work straight on the preference store, without an instance. When the component starts, it
 * writes the sound, music and blood settings that have no key yet, hands the sound setting to
 * SoundManager and keeps its object across scene loads.
 */
#include "progression/PrefsManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/storage/Prefs.h"
#include "presentation/SoundManager.h"

std::string PrefsManager::menuStartingPoint;

namespace {
engine::ResetHook prefsManagerReset([] { PrefsManager::resetStatics(); });
}

void PrefsManager::resetStatics() {
    menuStartingPoint.clear();
}

bool PrefsManager::getBoolPrefValue(const std::string& key) {
    return getBoolPrefValue(key, true);
}

// A missing key is logged and answered with the default, but not written, so it stays missing
// until setBoolPrefValue stores it.
bool PrefsManager::getBoolPrefValue(const std::string& key, bool defaultValue) {
    if (engine::prefs().hasKey(key)) return engine::prefs().getInt(key) != 0;
    engine::log().message("Missing Key: " + key);
    return defaultValue;
}

void PrefsManager::setBoolPrefValue(const std::string& key, bool value) {
    engine::prefs().setInt(key, value ? 1 : 0);
    engine::prefs().save();
}

void PrefsManager::awake() {
    engine::log().message("No ads in this version! :-)");
}

void PrefsManager::start() {
    auto& store = engine::prefs();
    if (store.hasKey(SOUND_PREF_KEY)) {
        const bool on = store.getInt(SOUND_PREF_KEY) != 0;
        engine::log().message(std::string("Sound ") + (on ? "True" : "False"));
        // The stored sound setting has to be copied into this static flag, while music and blood
        // are merely given their defaults here.
        SoundManager::SOUNDS_ARE_ON = on;
    } else {
        engine::log().message("Set default value for SOUND_PREF_KEY to true");
        setBoolPrefValue(SOUND_PREF_KEY, true);
        SoundManager::SOUNDS_ARE_ON = true;
    }
    if (!store.hasKey(MUSIC_PREF_KEY)) {
        engine::log().message("Set default value for MUSIC_PREF_KEY to true");
        setBoolPrefValue(MUSIC_PREF_KEY, true);
    }
    if (!store.hasKey(BLOOD_PREF_KEY)) {
        engine::log().message("Set default value for BLOOD_PREF_KEY to true");
        setBoolPrefValue(BLOOD_PREF_KEY, true);
    }
    engine::Engine::get().dontDestroyOnLoad(gameObject());
}
