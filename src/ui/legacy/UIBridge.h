#pragma once
// How the older interface reaches the level's scorekeeper: static operations only.
#include <array>
#include <functional>
#include <string>

#include "platform/core/Coroutine.h"

class Level;

struct UIBridge {
    static void PauseGame();
    static void ResumeGame();
    static void LeftTouchSpotPressed();
    static void RightTouchSpotPressed();
    static std::string GetRecordInCurrentLevel();
    static Level* GetCurrentLevel();
    static int GetNumAchievementsAccomplished();
    static std::array<std::string, 3> GetAchievements();
    static std::array<bool, 3> GetAchievementAccomplishments();

    // Sequences for a component to run: wait, then ask the scorekeeper of the scene.
    static engine::Task RestartGameLevelAfterDelay(float delay);
    static engine::Task ExitToMainMenuAfterDelay(float delay);
    static engine::Task LoadNextLevelAfterDelay(float delay);

    // Shows a level's achievements on the curtains; set once where the curtains are registered.
    static std::function<void(const std::array<std::string, 3>&, const std::array<bool, 3>&)>
        showLevelAchievements;
};
