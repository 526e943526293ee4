#pragma once
// The three achievements of every level, as plain data: what each asks of an attempt and how its
// text is made. The game judges a won attempt by them; the solver reads the same demands to steer
// and prune its search while an attempt is still running.
#include <array>

// What an achievement asks of the attempt's counters, beside the level being won. -1: no demand.
// The counters only grow during an attempt, so an "exactly" can fail early and a "no" at once.
struct AchievementDemand {
    int jumps = -1;        // exactly, double jumps included
    int jumpsAbove = -1;   // more than
    int stars = -1;        // both runners' together, exactly
    int firstStars = -1;   // the front runner's, exactly
    int secondStars = -1;  // the rear runner's, exactly
    bool noBox = false;
    bool noSprett = false;
    bool noUnderground = false;
    bool noGhost = false;
    bool noDoubleJump = false;
};

// An achievement's text: the localisation key, the numbers put in for its X and Y markers (-1:
// none), and a second key whose text follows the first.
struct AchievementText {
    const char* key = "";
    int x = -1;
    int y = -1;
    const char* then = nullptr;
};

struct AchievementRule {
    AchievementText text;
    AchievementDemand demand;
};

// The three of the level of world `world`, number `level`, as the catalogue counts them. Null
// for a level without achievements (the tutorial, the endless run).
const std::array<AchievementRule, 3>* achievementRules(int world, int level);

// What an attempt has done, as the rules read it.
struct AttemptCounts {
    int firstStars = 0;
    int secondStars = 0;
    int jumps = 0;  // double jumps included
    int doubleJumps = 0;
    int ghosts = 0;
    bool box = false;
    bool sprett = false;
    bool underground = false;
    bool won = false;
};

// Whether the attempt has earned the achievement: only a won attempt can.
bool holds(const AchievementDemand& demand, const AttemptCounts& counts);
