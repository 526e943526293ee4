#pragma once
// The player's progress per level in the preference store: the best score and three achievements.
//   record14_<world>_<level>            0..100: best rounded percent of an unfinished level;
//                                       100 + 100 * stars once the level has been won
//   a14_<achievement>_<world>_<level>   1 when achievement 0, 1 or 2 was met (never cleared)
#include <array>
#include <string>

class Savings {
  public:
    static const std::string recordString;
    static const std::string achievementString;

    static void saveRecord(int world, int level, int score);
    static bool isRecord(int world, int level, int score);
    static int getRecord(int world, int level);
    static int getStars(int world, int level);
    static void saveAchievement(int world, int level, int achievementNo);
    static bool getAchievement(int world, int level, int achievementNo);
    static std::array<bool, 3> getAchievements(int world, int level);

    static std::string recordKey(int world, int level);
    static std::string achievementKey(int world, int level, int achievementNo);

    Savings() = delete;
};
