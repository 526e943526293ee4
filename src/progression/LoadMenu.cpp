/*
 * Sets the frame pacing, then opens either the tutorial scene or the main menu, going by a stored
 * flag and a static switch that overrides it.
 */
#include "progression/LoadMenu.h"

#include "platform/core/Engine.h"
#include "platform/core/Reset.h"
#include "platform/core/Time.h"
#include "progression/PrefsManager.h"

bool LoadMenu::forceTutorialOnStartup = false;

namespace {
engine::ResetHook loadMenuReset([] { LoadMenu::resetStatics(); });
}

void LoadMenu::resetStatics() {
    forceTutorialOnStartup = false;
}

void LoadMenu::start() {
    auto& time = engine::time();
    time.vSyncCount = 0;
    time.targetFrameRate = 60;
    LoadMainMenu();
}

void LoadMenu::LoadMainMenu() {
    // The stored flag is not even read when the tutorial is forced.
    if (forceTutorialOnStartup ||
        PrefsManager::getBoolPrefValue(PrefsManager::SHOW_TUTORIAL_PREF_KEY, true)) {
        // Cleared before the scene loads, so a tutorial left halfway does not come back at the
        // next launch. A forced run clears it too.
        PrefsManager::setBoolPrefValue(PrefsManager::SHOW_TUTORIAL_PREF_KEY, false);
        engine::Engine::get().loadScene("LA0");
    } else {
        engine::Engine::get().loadScene("MenuNewUI");
    }
}

void LoadMenu::BackToMainMenu() {
    engine::Engine::get().loadScene("MenuNewUI");
}
