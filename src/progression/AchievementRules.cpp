/*
 * Holds the fixed table of three achievements per level and judges an attempt against one of them.
 * Small constexpr helpers and constants pair each text with its demand, the table combines them by
 * world and level, achievementRules() looks a level up, and holds() compares a demand with the
 * counters of an attempt. A demand field that a rule does not name keeps its default of -1 or
 * false, which asks nothing.
 */
#include "progression/AchievementRules.h"

namespace {

// The kinds of rule the levels use, each with its text and its demand in one place.

constexpr AchievementRule jumpsExactly(int n) {
    return {{"LevelAchievementJumpXTimes", n}, {.jumps = n}};
}

// The bound itself does not count: jumpsMoreThan(40) is first met by 41 jumps.
constexpr AchievementRule jumpsMoreThan(int n) {
    return {{"LevelAchievementJumpXTimesPlus", n}, {.jumpsAbove = n}};
}

// The text takes the rear runner's number first, while the demand names the front runner first.
// rearXFrontY(2, 1) therefore shows X = 2 and Y = 1 and asks for secondStars = 2 and firstStars =
// 1.
constexpr AchievementRule rearXFrontY(int rear, int front) {
    return {{"LevelAchievementLastNinjaXStarsFirstNinjaYStars", rear, front},
            {.firstStars = front, .secondStars = rear}};
}

constexpr AchievementRule noBox{{"LevelAchievementNoBoxLanding"}, {.noBox = true}};
constexpr AchievementRule noSprett{{"LevelAchievementNoMushrooms"}, {.noSprett = true}};
constexpr AchievementRule notUnderground{{"LevelAchievementWasNotUnderground"},
                                         {.noUnderground = true}};
// The two -1 values leave X and Y empty so that the fourth value lands in then, the key of the
// text that follows.
constexpr AchievementRule noGhost{{"LevelAchievementWithoutPickup", -1, -1, "PowerupGhost"},
                                  {.noGhost = true}};
constexpr AchievementRule noDoubleJumps{{"LevelAchievementNoDoubleJumps"}, {.noDoubleJump = true}};
// 0 is a real demand here, namely that both runners together took no star; only a negative number
// means no demand.
constexpr AchievementRule noStars{{"LevelAchievementNoStars"}, {.stars = 0}};
constexpr AchievementRule frontAllStars{{"LevelAchievementFirstNinjaAllStars"}, {.firstStars = 3}};
constexpr AchievementRule rearAllStars{{"LevelAchievementLastNinjaAllStars"}, {.secondStars = 3}};
// Stricter than its text: the front runner must take none.
constexpr AchievementRule rearAllFrontNone{{"LevelAchievementLastNinjaAllStars"},
                                           {.firstStars = 0, .secondStars = 3}};

// One row of the table. World and level are the numbers a caller asks by, not indexes, and the
// order of the three rules is the order in which callers receive them.
struct LevelRules {
    int world = 0;
    int level = 0;
    std::array<AchievementRule, 3> rules;
};

// The sixteen levels in the catalogue's order.
constexpr std::array<LevelRules, 16> kTable = {{
    {1, 1, {jumpsExactly(6), noBox, rearAllStars}},
    {1, 2, {jumpsExactly(10), noBox, rearAllStars}},
    {1, 3, {noDoubleJumps, frontAllStars, rearAllStars}},
    {1, 4, {rearAllStars, noGhost, jumpsExactly(9)}},
    {1, 5, {noBox, rearAllStars, jumpsExactly(10)}},
    {1, 6, {rearAllStars, noBox, jumpsExactly(18)}},
    {1, 7, {jumpsMoreThan(40), frontAllStars, rearAllStars}},
    {1, 8, {noStars, noDoubleJumps, jumpsExactly(16)}},
    {2, 1, {noSprett, jumpsExactly(14), rearAllStars}},
    {2, 2, {noGhost, jumpsExactly(6), rearAllStars}},
    {2, 3, {noGhost, jumpsExactly(9), rearXFrontY(2, 1)}},
    {2, 4, {noSprett, frontAllStars, rearAllStars}},
    {2, 5, {notUnderground, jumpsExactly(12), rearAllFrontNone}},
    {2, 6, {notUnderground, jumpsExactly(20), rearXFrontY(2, 1)}},
    {2, 7, {notUnderground, noStars, rearAllStars}},
    {2, 8, {notUnderground, noStars, rearXFrontY(2, 1)}},
}};

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// must not free it. A pair with no row, such as world 0, gives null and has to be checked for.
const std::array<AchievementRule, 3>* achievementRules(int world, int level) {
    for (const LevelRules& l : kTable)
        if (l.world == world && l.level == level) return &l.rules;
    return nullptr;
}

// All demands of a rule must hold together, and a lost or still running attempt fails whatever its
// counters say. For rearAllFrontNone, 0 front and 3 rear stars pass, while 1 and 3 fail on the
// front runner.
bool holds(const AchievementDemand& d, const AttemptCounts& c) {
    // A negative want passes with any count; otherwise the numbers must be equal, so one jump too
    // many fails as surely as one too few.
    auto exactly = [](int want, int have) { return want < 0 || want == have; };
    return c.won && exactly(d.jumps, c.jumps) && (d.jumpsAbove < 0 || c.jumps > d.jumpsAbove) &&
           exactly(d.stars, c.firstStars + c.secondStars) && exactly(d.firstStars, c.firstStars) &&
           exactly(d.secondStars, c.secondStars) && !(d.noBox && c.box) &&
           !(d.noSprett && c.sprett) && !(d.noUnderground && c.underground) &&
           !(d.noGhost && c.ghosts > 0) && !(d.noDoubleJump && c.doubleJumps > 0);
}
