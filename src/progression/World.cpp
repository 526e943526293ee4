/*
 * Judges a world's place by its number alone: 1 is the first, and the last is the one whose number
 * equals the catalogue's count of worlds.
 */
#include "progression/World.h"

#include "progression/LocalizationManager.h"
#include "progression/WorldsManager.h"

World::World(int number, std::vector<Level> worldLevels)
    : worldNumber(number), levels(std::move(worldLevels)) {}

bool World::IsFirst() const {
    return worldNumber == 1;
}

bool World::IsLast() const {
    return worldNumber == static_cast<int>(WorldsManager::Instance().GetWorlds().size());
}

std::string World::GetWorldName() const {
    return LocalizationManager::GetString("World" + std::to_string(worldNumber));
}
