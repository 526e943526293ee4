#pragma once
// A level's three achievements over the counters of the current attempt, which the scorekeeper
// resets at each start and feeds from the runners' reports. The rules and their texts come from
// the rule table (progression/AchievementRules.h); one subclass per level picks its row.
#include <array>
#include <cstdint>
#include <string>

struct AchievementRule;

class LevelAchievements {
  public:
    // The rules of the level of world `world`, number `level`; none hold for a level not in the
    // table.
    LevelAchievements(int world, int level);
    virtual ~LevelAchievements() = default;

    std::array<std::string, 3> achievementTexts;
    std::array<bool, 3> achievementAccomplishments{};
    std::int32_t firstNinjaStars = 0;
    std::int32_t secondNinjaStars = 0;
    std::int32_t firstNinjaJumps = 0;  // double jumps included
    std::int32_t firstNinjaDoubleJumps = 0;
    std::int32_t secondNinjaJumps = 0;  // double jumps included
    std::int32_t secondNinjaDoubleJumps = 0;
    std::int32_t firstNinjaGhosts = 0;
    std::int32_t secondNinjaGhosts = 0;
    std::int32_t doublePowerupCollected = 0;
    std::int32_t tb1PowerupCollected = 0;
    bool levelCompleted = false;
    bool wasUnderground = false;
    bool landedOnABox = false;
    bool landedOnASprett = false;

    bool FirstAchievementAccomplished() const { return accomplished(0); }
    bool SecondAchievementAccomplished() const { return accomplished(1); }
    bool ThirdAchievementAccomplished() const { return accomplished(2); }

    // Counters to zero, flags off, a fresh all-false judgement; the texts stay.
    void Reset();
    // Judges all three rules, in order, into achievementAccomplishments; true when any holds.
    bool CheckAchievements();
    const std::array<std::string, 3>& GetAchievementTexts() const { return achievementTexts; }
    // A copy: a reset replaces the judgement, and a copy taken before keeps the old one.
    std::array<bool, 3> GetAchievementAccomplishments() const { return achievementAccomplishments; }

    void StarCollectedByFirstNinja() { ++firstNinjaStars; }
    void StarCollectedBySecondNinja() { ++secondNinjaStars; }
    void FirstNinjaJumped() { ++firstNinjaJumps; }
    void SecondNinjaJumped() { ++secondNinjaJumps; }
    void FirstNinjaDoubleJumped() { ++firstNinjaDoubleJumps; }
    void SecondNinjaDoubleJumped() { ++secondNinjaDoubleJumps; }
    void GhostCollectedByFirstNinja() { ++firstNinjaGhosts; }
    void GhostCollectedBySecondNinja() { ++secondNinjaGhosts; }
    void DoublePowerupCollected() { ++doublePowerupCollected; }
    void TwoB1Collected() { ++tb1PowerupCollected; }
    void WasUnderground() { wasUnderground = true; }
    void LandedOnABox() { landedOnABox = true; }
    void LandedOnASprett() { landedOnASprett = true; }
    void LevelCompleted() { levelCompleted = true; }

  private:
    bool accomplished(int k) const;

    const AchievementRule* rules_ = nullptr;  // three, or none
};

// The rule sets, named by world and a class number: level n of world 1 carries W1L<n-1>,
// level n of world 2 carries W2L<n>.
#define TAMBERLO_RULE_SET(Name, world, level)       \
    class Name : public LevelAchievements {         \
      public:                                       \
        Name() : LevelAchievements(world, level) {} \
    };

TAMBERLO_RULE_SET(W1L0LevelAchievements, 1, 1)
TAMBERLO_RULE_SET(W1L1LevelAchievements, 1, 2)
TAMBERLO_RULE_SET(W1L2LevelAchievements, 1, 3)
TAMBERLO_RULE_SET(W1L3LevelAchievements, 1, 4)
TAMBERLO_RULE_SET(W1L4LevelAchievements, 1, 5)
TAMBERLO_RULE_SET(W1L5LevelAchievements, 1, 6)
TAMBERLO_RULE_SET(W1L6LevelAchievements, 1, 7)
TAMBERLO_RULE_SET(W1L7LevelAchievements, 1, 8)
TAMBERLO_RULE_SET(W2L1LevelAchievements, 2, 1)
TAMBERLO_RULE_SET(W2L2LevelAchievements, 2, 2)
TAMBERLO_RULE_SET(W2L3LevelAchievements, 2, 3)
TAMBERLO_RULE_SET(W2L4LevelAchievements, 2, 4)
TAMBERLO_RULE_SET(W2L5LevelAchievements, 2, 5)
TAMBERLO_RULE_SET(W2L6LevelAchievements, 2, 6)
TAMBERLO_RULE_SET(W2L7LevelAchievements, 2, 7)
TAMBERLO_RULE_SET(W2L8LevelAchievements, 2, 8)

#undef TAMBERLO_RULE_SET
