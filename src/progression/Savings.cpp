/*
 * Builds the preference keys for a level's record and achievements, and reads and writes the
 * values under them. Everything goes through the two key functions, so a changed prefix or field
 * order leaves the values stored so far unread. Records can only rise and achievements can only be
 * set.
 */
#include "progression/Savings.h"

#include "platform/storage/Prefs.h"

const std::string Savings::recordString = "record14_";
const std::string Savings::achievementString = "a14_";

std::string Savings::recordKey(int world, int level) {
    return recordString + std::to_string(world) + "_" + std::to_string(level);
}

// The achievement number comes before world and level: world 1, level 2, achievement 0 gives
// a14_0_1_2.
std::string Savings::achievementKey(int world, int level, int achievementNo) {
    return achievementString + std::to_string(achievementNo) + "_" + std::to_string(world) + "_" +
           std::to_string(level);
}

void Savings::saveRecord(int world, int level, int score) {
    if (!isRecord(world, level, score)) return;
    engine::prefs().setInt(recordKey(world, level), score);
    engine::prefs().save();
}

// A missing key is beaten by any score, so a first score of 0 is a record and creates the key. An
// equal score is not one.
bool Savings::isRecord(int world, int level, int score) {
    const std::string key = recordKey(world, level);
    return !engine::prefs().hasKey(key) || engine::prefs().getInt(key) < score;
}

int Savings::getRecord(int world, int level) {
    const std::string key = recordKey(world, level);
    return engine::prefs().hasKey(key) ? engine::prefs().getInt(key) : 0;
}

int Savings::getStars(int world, int level) {
    const std::string key = recordKey(world, level);
    if (!engine::prefs().hasKey(key)) return 0;
    // Records below 100 belong to unfinished levels, which have no stars; without the floor a
    // record of 0 would read as -1 stars.
    const int record = engine::prefs().getInt(key);
    // A record of 300 gives (300 - 100) / 100 = 2 stars.
    return record < 100 ? 0 : (record - 100) / 100;
}

void Savings::saveAchievement(int world, int level, int achievementNo) {
    engine::prefs().setInt(achievementKey(world, level, achievementNo), 1);
    engine::prefs().save();
}

bool Savings::getAchievement(int world, int level, int achievementNo) {
    const std::string key = achievementKey(world, level, achievementNo);
    return engine::prefs().hasKey(key) && engine::prefs().getInt(key) == 1;
}

std::array<bool, 3> Savings::getAchievements(int world, int level) {
    return {getAchievement(world, level, 0), getAchievement(world, level, 1),
            getAchievement(world, level, 2)};
}
