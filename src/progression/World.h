#pragma once
// A world of the catalogue: its number, the prefix of its level scenes, its levels in order.
#include <cstdint>
#include <string>
#include <vector>

#include "progression/Level.h"

class World {
  public:
    World() = default;
    World(int worldNumber, std::vector<Level> levels);

    std::int32_t worldNumber = 0;
    std::string levelScenePrefix;
    std::string backgroundSpriteName;
    std::vector<Level> levels;      // level n at index n - 1
    Level* endlessLevel = nullptr;  // none in this catalogue

    bool IsFirst() const;
    bool IsLast() const;
    // The localised name, key "World" + number.
    std::string GetWorldName() const;
};
