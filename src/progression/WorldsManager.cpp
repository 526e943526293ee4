/*
 * Builds the fixed catalogue of two worlds with eight levels apiece and answers lookups by world
 * and level number. Instance creates it on first use, and the constructor runs BuildWorlds, so a
 * caller finds it filled. The lookups scan the vectors and hand out pointers into them, with null
 * for a number that is not there. Those pointers stay good until resetStatics drops the catalogue
 * or something resizes the vectors.
 */
#include "progression/WorldsManager.h"

#include <memory>

#include "platform/core/Reset.h"

std::atomic<WorldsManager*> WorldsManager::_instance{nullptr};
std::mutex WorldsManager::_lock;

namespace {
// A local static is built at the first call, so it does not depend on the order in which globals
// are set up.
std::unique_ptr<WorldsManager>& owner() {
    static std::unique_ptr<WorldsManager> catalogue;
    return catalogue;
}
engine::ResetHook worldsManagerReset([] { WorldsManager::resetStatics(); });
}  // namespace

WorldsManager& WorldsManager::Instance() {
    // Once the catalogue exists, this acquire load is the whole cost. It pairs with the release
    // store below, so a thread that sees the pointer also sees the finished worlds.
    WorldsManager* instance = _instance.load(std::memory_order_acquire);
    if (instance) return *instance;
    std::lock_guard<std::mutex> guard(_lock);
    // Another thread may have built the catalogue while this one waited for the lock, hence the
    // second look.
    instance = _instance.load(std::memory_order_relaxed);
    if (!instance) {
        owner().reset(new WorldsManager());
        instance = owner().get();
        _instance.store(instance, std::memory_order_release);
    }
    return *instance;
}

void WorldsManager::resetStatics() {
    std::lock_guard<std::mutex> guard(_lock);
    // The pointer goes first, so a later Instance call finds null and waits for the lock instead
    // of picking up the catalogue being destroyed.
    _instance.store(nullptr, std::memory_order_release);
    owner().reset();
}

WorldsManager::WorldsManager() {
    BuildWorlds();
}

void WorldsManager::BuildWorlds() {
    worlds.clear();
    endlessLevels.clear();

    // World -1 matches no world built below, so GetNextLevel on the tutorial gives null.
    tutorialLevel = Level(-1, -1, "LA0");
    tutorialLevel.tutorial = true;

    World first = BuildGenericWorld(1, 8, "LA", "homeland");
    // The class suffix counts from 0 in this world: W1L0 belongs to level 1 at index 0. World 2
    // counts from 1.
    first.levels[0].levelAchievements = std::make_unique<W1L0LevelAchievements>();
    first.levels[1].levelAchievements = std::make_unique<W1L1LevelAchievements>();
    first.levels[2].levelAchievements = std::make_unique<W1L2LevelAchievements>();
    first.levels[3].levelAchievements = std::make_unique<W1L3LevelAchievements>();
    first.levels[4].levelAchievements = std::make_unique<W1L4LevelAchievements>();
    first.levels[5].levelAchievements = std::make_unique<W1L5LevelAchievements>();
    first.levels[6].levelAchievements = std::make_unique<W1L6LevelAchievements>();
    first.levels[7].levelAchievements = std::make_unique<W1L7LevelAchievements>();
    worlds.insert(worlds.begin(), std::move(first));

    World second = BuildGenericWorld(2, 8, "LB", "forest");
    second.levels[0].levelAchievements = std::make_unique<W2L1LevelAchievements>();
    second.levels[1].levelAchievements = std::make_unique<W2L2LevelAchievements>();
    second.levels[2].levelAchievements = std::make_unique<W2L3LevelAchievements>();
    second.levels[3].levelAchievements = std::make_unique<W2L4LevelAchievements>();
    second.levels[4].levelAchievements = std::make_unique<W2L5LevelAchievements>();
    second.levels[5].levelAchievements = std::make_unique<W2L6LevelAchievements>();
    second.levels[6].levelAchievements = std::make_unique<W2L7LevelAchievements>();
    second.levels[7].levelAchievements = std::make_unique<W2L8LevelAchievements>();
    // Position 1 exists because the first world is already in; moving takes the levels along with
    // their achievements.
    worlds.insert(worlds.begin() + 1, std::move(second));
}

World WorldsManager::BuildGenericWorld(int worldNumber, int numLevels,
                                       const std::string& levelScenePrefix,
                                       const std::string& bgSpriteName) {
    World world;
    world.worldNumber = worldNumber;
    world.levelScenePrefix = levelScenePrefix;
    world.backgroundSpriteName = bgSpriteName;
    // Numbering starts at 1: prefix "LA" and n = 3 give scene "LA3" at index 2.
    for (int n = 1; n <= numLevels; ++n)
        world.levels.emplace_back(n, worldNumber, levelScenePrefix + std::to_string(n));
    return world;
}

World* WorldsManager::GetWorld(int worldNumber) {
    for (World& w : worlds)
        if (w.worldNumber == worldNumber) return &w;
    return nullptr;
}

Level* WorldsManager::GetLevelInWorld(int worldNumber, int levelNumber) {
    World* world = GetWorld(worldNumber);
    if (!world) return nullptr;
    for (Level& l : world->levels)
        if (l.levelNumber == levelNumber) return &l;
    return nullptr;
}

std::vector<Level*> WorldsManager::GetLevelsInWorld(int worldNumber) {
    std::vector<Level*> out;
    if (World* world = GetWorld(worldNumber))
        for (Level& l : world->levels) out.push_back(&l);
    return out;
}

int WorldsManager::GetNumberOfLevelsInWorld(int worldNumber) {
    // Counted in place: the game menu asks every frame.
    const World* world = GetWorld(worldNumber);
    return world ? static_cast<int>(world->levels.size()) : 0;
}

int WorldsManager::GetTotalNumberOfLevels() const {
    int total = 0;
    for (const World& w : worlds) total += static_cast<int>(w.levels.size());
    return total;
}

bool WorldsManager::IsLastLevelInWorld(int worldNumber, int levelNumber) {
    // Without the world check, level 0 of an unknown world would pass as its last, since its count
    // is 0.
    return GetWorld(worldNumber) && levelNumber == GetNumberOfLevelsInWorld(worldNumber);
}

Level* WorldsManager::GetNextLevel(int currentWorldNumber, int currentLevelNumber) {
    // (1, 3) gives level 4 of world 1, (1, 8) gives level 1 of world 2, and (2, 8) looks for world
    // 3 and gives null.
    if (IsLastLevelInWorld(currentWorldNumber, currentLevelNumber))
        return GetLevelInWorld(currentWorldNumber + 1, 1);
    return GetLevelInWorld(currentWorldNumber, currentLevelNumber + 1);
}

Level* WorldsManager::GetNextLevel(const Level& currentLevel) {
    return GetNextLevel(currentLevel.worldNumber, currentLevel.levelNumber);
}

Level* WorldsManager::GetNextLevel(const Level* currentLevel) {
    return currentLevel ? GetNextLevel(*currentLevel) : nullptr;
}

Level* WorldsManager::GetEndlessLevelForWorld(int worldNumber) {
    for (Level& l : endlessLevels)
        if (l.worldNumber == worldNumber) return &l;
    return nullptr;
}
