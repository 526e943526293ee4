/*
 * Holds a level's place in the catalogue and fetches its progress from Savings under the world and
 * level number at each call, so a result saved a moment ago shows in the next read.
 */
#include "progression/Level.h"

#include "platform/core/Log.h"
#include "progression/Savings.h"

// The level comes first here, while the Savings calls below take the world first. Both are ints,
// so a swapped pair compiles without a word.
Level::Level(int level, int world, std::string scene)
    : levelNumber(level), worldNumber(world), levelScene(std::move(scene)) {}

std::int32_t Level::stars() const {
    return Savings::getStars(worldNumber, levelNumber);
}

std::int32_t Level::record() const {
    return Savings::getRecord(worldNumber, levelNumber);
}

std::array<bool, 3> Level::savedAchievements() const {
    return Savings::getAchievements(worldNumber, levelNumber);
}

void Level::DebugOutput() const {
    auto& log = engine::log();
    const auto saved = savedAchievements();
    auto word = [](bool b) { return b ? std::string("true") : std::string("false"); };
    log.message("Level:");
    log.message("   - Number: " + std::to_string(levelNumber));
    log.message("   - World: " + std::to_string(worldNumber));
    log.message("   - Stars: " + std::to_string(stars()));
    log.message("   - Locked: false");
    log.message("   - Record: " + std::to_string(record()));
    log.message("   - Achievements: " + word(saved[0]) + "," + word(saved[1]) + "," +
                word(saved[2]));
    log.message(std::string("   - Endless: ") + (endless ? "True" : "False"));
}
