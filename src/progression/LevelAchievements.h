#pragma once
// A level's three achievements: the rules and their texts (one subclass per level) over the
// counters of the current attempt, which the scorekeeper resets at each start and feeds from the
// runners' reports.
#include <array>
#include <cstdint>
#include <string>

class LevelAchievements {
  public:
    LevelAchievements();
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

    virtual bool FirstAchievementAccomplished() const = 0;
    virtual bool SecondAchievementAccomplished() const = 0;
    virtual bool ThirdAchievementAccomplished() const = 0;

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

  protected:
    // The texts are looked up once, when the rule set is made, in the language of that moment.
    static std::string text(const std::string& key);
    static std::string text(const std::string& key, int x);
    static std::string text(const std::string& key, int x, int y);
    static std::string ghostText();

    int jumps() const { return firstNinjaJumps + secondNinjaJumps; }
    int ghosts() const { return firstNinjaGhosts + secondNinjaGhosts; }
    bool noDoubleJumps() const { return firstNinjaDoubleJumps == 0 && secondNinjaDoubleJumps == 0; }
    bool noStars() const { return firstNinjaStars == 0 && secondNinjaStars == 0; }
};

// The rule sets, named by world and a class number: level n of world 1 carries W1L<n-1>,
// level n of world 2 carries W2L<n>.
#define TAMBERLO_RULE_SET(Name)                              \
    class Name : public LevelAchievements {                  \
      public:                                                \
        Name();                                              \
        bool FirstAchievementAccomplished() const override;  \
        bool SecondAchievementAccomplished() const override; \
        bool ThirdAchievementAccomplished() const override;  \
    };

TAMBERLO_RULE_SET(W1L0LevelAchievements)
TAMBERLO_RULE_SET(W1L1LevelAchievements)
TAMBERLO_RULE_SET(W1L2LevelAchievements)
TAMBERLO_RULE_SET(W1L3LevelAchievements)
TAMBERLO_RULE_SET(W1L4LevelAchievements)
TAMBERLO_RULE_SET(W1L5LevelAchievements)
TAMBERLO_RULE_SET(W1L6LevelAchievements)
TAMBERLO_RULE_SET(W1L7LevelAchievements)
TAMBERLO_RULE_SET(W2L1LevelAchievements)
TAMBERLO_RULE_SET(W2L2LevelAchievements)
TAMBERLO_RULE_SET(W2L3LevelAchievements)
TAMBERLO_RULE_SET(W2L4LevelAchievements)
TAMBERLO_RULE_SET(W2L5LevelAchievements)
TAMBERLO_RULE_SET(W2L6LevelAchievements)
TAMBERLO_RULE_SET(W2L7LevelAchievements)
TAMBERLO_RULE_SET(W2L8LevelAchievements)

#undef TAMBERLO_RULE_SET
