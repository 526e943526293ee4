#pragma once
// The player's on/off settings in the preference store (1 = on, 0 = off; any non-zero value reads
// as on), their start-up defaults, and the menu page to open when a level is left.
#include <string>

#include "platform/core/Component.h"
#include "presentation/Comfort.h"
#include "presentation/SoundManager.h"

class PrefsManager : public engine::Component {
  public:
    static constexpr const char* SOUND_PREF_KEY = SoundManager::SOUND_PREF_KEY;
    static constexpr const char* MUSIC_PREF_KEY = SoundManager::MUSIC_PREF_KEY;
    static constexpr const char* BLOOD_PREF_KEY = "pref_blood_enabled";
    static constexpr const char* SHOW_TUTORIAL_PREF_KEY = "pref_tutorial_enabled";
    // Off unless the player turns it on (presentation/Comfort.h).
    static constexpr const char* REDUCED_MOTION_PREF_KEY = comfort::kReducedMotionPrefKey;

    // "W" + world number while returning from a level to the menu, else "".
    static std::string menuStartingPoint;

    static bool getBoolPrefValue(const std::string& key);
    static bool getBoolPrefValue(const std::string& key, bool defaultValue);
    static void setBoolPrefValue(const std::string& key, bool value);

    void awake() override;
    void start() override;

    static void resetStatics();
};
