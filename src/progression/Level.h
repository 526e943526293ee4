#pragma once
// One level of the catalogue: where it is, which scene plays it, its rule set. Its progress is
// read from the preference store on every access, never cached.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "progression/LevelAchievements.h"

class Level {
  public:
    Level() = default;
    Level(int level, int world, std::string scene);

    bool endless = false;
    bool tutorial = false;
    std::int32_t levelNumber = 0;  // from 1 within its world; -1 for the tutorial
    std::int32_t worldNumber = 0;  // from 1; -1 for the tutorial
    std::string levelScene;
    std::unique_ptr<LevelAchievements> levelAchievements;  // none for the tutorial

    std::int32_t stars() const;
    std::int32_t record() const;
    std::array<bool, 3> savedAchievements() const;

    // A dump of the level for debugging; nothing in the game calls it.
    void DebugOutput() const;
};
