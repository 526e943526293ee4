#pragma once
// The catalogue of worlds and levels: built once, on first use, and fixed from then on. Every
// level is open to play; progress lives in the preference store, not here.
#include <atomic>
#include <mutex>
#include <vector>

#include "progression/Level.h"
#include "progression/World.h"

class WorldsManager {
  public:
    std::vector<World> worlds;         // world n at index n - 1
    std::vector<Level> endlessLevels;  // empty in this catalogue
    Level tutorialLevel;
    static std::atomic<WorldsManager*> _instance;
    static std::mutex _lock;
    World* selectedWorld = nullptr;  // written by the legacy world select
    Level* selectedLevel = nullptr;  // written by the legacy level select

    // Thread-safe: a first use from two threads builds one catalogue.
    static WorldsManager& Instance();

    std::vector<World>& GetWorlds() { return worlds; }
    World* GetWorld(int worldNumber);
    Level* GetLevelInWorld(int worldNumber, int levelNumber);
    std::vector<Level*> GetLevelsInWorld(int worldNumber);
    int GetNumberOfLevelsInWorld(int worldNumber);
    int GetTotalNumberOfLevels() const;
    bool IsLastLevelInWorld(int worldNumber, int levelNumber);
    // After the last level of a world comes level 1 of the next; after the last world, none.
    Level* GetNextLevel(int currentWorldNumber, int currentLevelNumber);
    Level* GetNextLevel(const Level& currentLevel);
    Level* GetNextLevel(const Level* currentLevel);
    Level* GetEndlessLevelForWorld(int worldNumber);
    Level* GetTutorialLevel() { return &tutorialLevel; }

    WorldsManager(const WorldsManager&) = delete;
    WorldsManager& operator=(const WorldsManager&) = delete;

    // Drops the catalogue so that the next use builds a fresh one (a fresh process state).
    static void resetStatics();

  private:
    WorldsManager();
    void BuildWorlds();
    static World BuildGenericWorld(int worldNumber, int numLevels,
                                   const std::string& levelScenePrefix,
                                   const std::string& bgSpriteName);
};
