/*
 * Checks what each level's LevelAchievements subclass awards and how it words its three
 * achievements. A table pairs every subclass with three Rule entries, and each entry carries a
 * state that meets the rule, states that narrowly miss it, and the expected text. The tests make
 * the object after the fixture has set the texts and the language, write its counters, call
 * LevelCompleted and then CheckAchievements, and read the stored results by index. The remaining
 * tests cover the return value of CheckAchievements, what Reset clears, and the language a text is
 * made in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/media/Input.h"
#include "platform/storage/Localization.h"
#include "progression/LevelAchievements.h"

namespace {

using Counters = std::function<void(LevelAchievements&)>;

// One rule: a state that just meets it, states that just miss it, and its English text in the
// marker-rich table below.
struct Rule {
    const char* what;
    // Runs on a newly made object, so it sets just the counters that matter to the rule and leaves
    // the rest at their initial values.
    Counters meets;
    // Each entry runs after Reset, so it has to build its whole state itself; nothing carries over
    // from meets or from the entry before.
    std::vector<Counters> misses;
    std::string text;
};

// Splits the total over both runners so that a rule reading one counter alone would fail. An odd
// total gives the extra jump to the second runner: 7 becomes 3 and 4.
void setJumps(LevelAchievements& a, int total) {
    a.firstNinjaJumps = total / 2;
    a.secondNinjaJumps = total - total / 2;
}

// For n = 6 the state that meets it is 3 + 3, and the misses are 5, 7, and 6 plus a double jump.
// That last one leaves the counters at 4 + 3 = 7 with one double jump, so a rule that subtracted
// double jumps would wrongly accept it.
Rule jumpsExactly(int n) {
    return {"J == n",
            [n](LevelAchievements& a) { setJumps(a, n); },
            {[n](LevelAchievements& a) { setJumps(a, n - 1); },
             [n](LevelAchievements& a) { setJumps(a, n + 1); },
             // A double jump counts once more in the runner's jump counter.
             [n](LevelAchievements& a) {
                 setJumps(a, n);
                 a.firstNinjaJumps += 1;
                 a.firstNinjaDoubleJumps += 1;
             }},
            "jump " + std::to_string(n) + "/" + std::to_string(n)};
}

// The bound is strict: for n = 40, 41 jumps meet the rule and exactly 40 miss it.
Rule jumpsMoreThan(int n) {
    return {"J > n",
            [n](LevelAchievements& a) { setJumps(a, n + 1); },
            {[n](LevelAchievements& a) { setJumps(a, n); }},
            "more than " + std::to_string(n)};
}

// Takes a pointer to the bool member so that one builder serves all three flags. The state that
// meets the rule is an untouched object, since the flags start out false; the single miss sets the
// flag through the pointer.
Rule flagNeverSet(const char* what, bool LevelAchievements::*flag, std::string text) {
    return {what,
            [](LevelAchievements&) {},
            {[flag](LevelAchievements& a) { a.*flag = true; }},
            std::move(text)};
}

const Rule noBox = flagNeverSet("no box", &LevelAchievements::landedOnABox, "no box");
const Rule noSprett = flagNeverSet("no sprett", &LevelAchievements::landedOnASprett, "no shroom");
const Rule notUnder = flagNeverSet("not under", &LevelAchievements::wasUnderground, "stay up");

// Nine plain jumps must not break the rule. The misses give one double jump to each runner in
// turn, which shows that both double-jump counters are read.
const Rule noDoubleJumps{"no double jumps",
                         [](LevelAchievements& a) { setJumps(a, 9); },
                         {[](LevelAchievements& a) {
                              a.firstNinjaJumps = 1;
                              a.firstNinjaDoubleJumps = 1;
                          },
                          [](LevelAchievements& a) {
                              a.secondNinjaJumps = 1;
                              a.secondNinjaDoubleJumps = 1;
                          }},
                         "no doubles"};

// Four stars are a miss as well as two, which pins the rule to equality with 3 and not to a lower
// bound.
const Rule firstAllStars{"S1 == 3",
                         [](LevelAchievements& a) { a.firstNinjaStars = 3; },
                         {[](LevelAchievements& a) { a.firstNinjaStars = 2; },
                          [](LevelAchievements& a) { a.firstNinjaStars = 4; }},
                         "first all"};

const Rule lastAllStars{"S2 == 3",
                        [](LevelAchievements& a) { a.secondNinjaStars = 3; },
                        {[](LevelAchievements& a) { a.secondNinjaStars = 2; },
                         [](LevelAchievements& a) { a.secondNinjaStars = 4; }},
                        "last all"};

// Same text as lastAllStars, but the first runner must take none.
const Rule lastAllFirstNone{"S2 == 3 and S1 == 0",
                            [](LevelAchievements& a) { a.secondNinjaStars = 3; },
                            {[](LevelAchievements& a) {
                                 // The second runner's half holds here, so only the first runner's
                                 // one star can make the rule fail.
                                 a.secondNinjaStars = 3;
                                 a.firstNinjaStars = 1;
                             },
                             [](LevelAchievements& a) { a.secondNinjaStars = 2; }},
                            "last all"};

const Rule noStars{"no stars",
                   [](LevelAchievements&) {},
                   {[](LevelAchievements& a) { a.firstNinjaStars = 1; },
                    [](LevelAchievements& a) { a.secondNinjaStars = 1; }},
                   "no stars"};

// The expected text is joined from two keys: "without ", whose trailing space makes the gap, and
// the pickup's own name "ghost".
const Rule noGhost{"no ghost",
                   [](LevelAchievements&) {},
                   {[](LevelAchievements& a) { a.firstNinjaGhosts = 1; },
                    [](LevelAchievements& a) { a.secondNinjaGhosts = 1; }},
                   "without ghost"};

// The misses are 3 + 1, 2 + 0 and the swapped 1 + 2. The swapped one has the same total of three
// stars, so a rule that merely added them up would be caught.
const Rule twoAndOne{"S2 == 2 and S1 == 1",
                     [](LevelAchievements& a) {
                         a.secondNinjaStars = 2;
                         a.firstNinjaStars = 1;
                     },
                     {[](LevelAchievements& a) {
                          a.secondNinjaStars = 3;
                          a.firstNinjaStars = 1;
                      },
                      [](LevelAchievements& a) { a.secondNinjaStars = 2; },
                      [](LevelAchievements& a) {
                          a.secondNinjaStars = 1;
                          a.firstNinjaStars = 2;
                      }},
                     "last 2, first 1 (2+1)"};

// Holds a factory and not a finished object, because a LevelAchievements builds its texts when it
// is made and the fixture has to set them first.
struct RuleSet {
    const char* name;
    std::function<std::unique_ptr<LevelAchievements>()> make;
    // The position counts: rules[i] is compared with accomplishment i and with text i, so the
    // order must be that of the subclass.
    Rule rules[3];
};

// Gives every subclass the same function signature, so that the table can store them side by side.
template <class T>
std::unique_ptr<LevelAchievements> make() {
    return std::make_unique<T>();
}

std::vector<RuleSet> ruleSets() {
    return {
        {"W1L0", make<W1L0LevelAchievements>, {jumpsExactly(6), noBox, lastAllStars}},
        {"W1L1", make<W1L1LevelAchievements>, {jumpsExactly(10), noBox, lastAllStars}},
        {"W1L2", make<W1L2LevelAchievements>, {noDoubleJumps, firstAllStars, lastAllStars}},
        {"W1L3", make<W1L3LevelAchievements>, {lastAllStars, noGhost, jumpsExactly(9)}},
        {"W1L4", make<W1L4LevelAchievements>, {noBox, lastAllStars, jumpsExactly(10)}},
        {"W1L5", make<W1L5LevelAchievements>, {lastAllStars, noBox, jumpsExactly(18)}},
        {"W1L6", make<W1L6LevelAchievements>, {jumpsMoreThan(40), firstAllStars, lastAllStars}},
        {"W1L7", make<W1L7LevelAchievements>, {noStars, noDoubleJumps, jumpsExactly(16)}},
        {"W2L1", make<W2L1LevelAchievements>, {noSprett, jumpsExactly(14), lastAllStars}},
        {"W2L2", make<W2L2LevelAchievements>, {noGhost, jumpsExactly(6), lastAllStars}},
        {"W2L3", make<W2L3LevelAchievements>, {noGhost, jumpsExactly(9), twoAndOne}},
        {"W2L4", make<W2L4LevelAchievements>, {noSprett, firstAllStars, lastAllStars}},
        {"W2L5", make<W2L5LevelAchievements>, {notUnder, jumpsExactly(12), lastAllFirstNone}},
        {"W2L6", make<W2L6LevelAchievements>, {notUnder, jumpsExactly(20), twoAndOne}},
        {"W2L7", make<W2L7LevelAchievements>, {notUnder, noStars, lastAllStars}},
        {"W2L8", make<W2L8LevelAchievements>, {notUnder, noStars, twoAndOne}},
    };
}

class LevelAchievementsTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    void SetUp() override {
        // Texts with every marker twice, so that a single replacement would show.
        const std::map<std::string, std::string> texts = {
            {"LevelAchievementJumpXTimes", "jump X/X"},
            {"LevelAchievementJumpXTimesPlus", "more than X"},
            {"LevelAchievementNoBoxLanding", "no box"},
            {"LevelAchievementNoDoubleJumps", "no doubles"},
            {"LevelAchievementFirstNinjaAllStars", "first all"},
            {"LevelAchievementLastNinjaAllStars", "last all"},
            {"LevelAchievementLastNinjaXStarsFirstNinjaYStars", "last X, first Y (X+Y)"},
            {"LevelAchievementNoStars", "no stars"},
            {"LevelAchievementNoMushrooms", "no shroom"},
            {"LevelAchievementWasNotUnderground", "stay up"},
            {"LevelAchievementWithoutPickup", "without "},
            {"PowerupGhost", "ghost"},
        };
        // The texts are stored under "en" while the system language is "en_GB", so these tests
        // also depend on the region being dropped in the lookup.
        for (const auto& [key, text] : texts) engine::localization().set(key, "en", text);
        engine::input().setSystemLanguage("en_GB");
    }
};

// Looks at accomplishment i alone, because the state is built for one rule and says nothing
// certain about the other two.
TEST_F(LevelAchievementsTest, EachRuleJustMeetsAndJustMisses) {
    for (const RuleSet& set : ruleSets()) {
        for (int i = 0; i < 3; ++i) {
            const Rule& rule = set.rules[i];
            SCOPED_TRACE(testing::Message()
                         << set.name << " achievement " << i + 1 << ": " << rule.what);
            auto a = set.make();
            rule.meets(*a);
            a->LevelCompleted();
            a->CheckAchievements();
            EXPECT_TRUE(a->GetAchievementAccomplishments()[i]) << "meets";

            // Clears the flag and leaves the counters, then checks again: the true stored a moment
            // ago must be overwritten with false.
            a->levelCompleted = false;  // the same counters at a game over
            a->CheckAchievements();
            EXPECT_FALSE(a->GetAchievementAccomplishments()[i]) << "game over";

            for (std::size_t m = 0; m < rule.misses.size(); ++m) {
                // Reset also clears levelCompleted, so LevelCompleted has to be called again;
                // without it every miss would pass for the wrong reason.
                a->Reset();
                rule.misses[m](*a);
                a->LevelCompleted();
                a->CheckAchievements();
                EXPECT_FALSE(a->GetAchievementAccomplishments()[i]) << "miss " << m;
            }
        }
    }
}

TEST_F(LevelAchievementsTest, TextsAreBuiltFromTheKeysWithTheirNumbers) {
    for (const RuleSet& set : ruleSets()) {
        auto a = set.make();
        SCOPED_TRACE(set.name);
        const auto& texts = a->GetAchievementTexts();
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(texts[i], set.rules[i].text) << i;
    }
}

// Seven jumps, a box landing and one star break all three W1L0 rules. CheckAchievements returns
// true as soon as one rule holds, as the second half shows.
TEST_F(LevelAchievementsTest, NoRuleHoldsChecksAllThreeAndStoresFalse) {
    W1L0LevelAchievements a;
    a.landedOnABox = true;
    setJumps(a, 7);
    a.secondNinjaStars = 1;
    a.LevelCompleted();
    EXPECT_FALSE(a.CheckAchievements());
    EXPECT_EQ(a.GetAchievementAccomplishments(), (std::array<bool, 3>{false, false, false}));

    // No Reset here: the check judges the present counters afresh, and the level still counts as
    // completed.
    a.secondNinjaStars = 3;  // only the third holds
    EXPECT_TRUE(a.CheckAchievements());
    EXPECT_EQ(a.GetAchievementAccomplishments(), (std::array<bool, 3>{false, false, true}));
}

// Drives the counters through the event methods instead of writing the fields, so it also shows
// which counter each event raises.
TEST_F(LevelAchievementsTest, ResetClearsCountersAndJudgementButKeepsTexts) {
    W2L3LevelAchievements a;
    const auto texts = a.GetAchievementTexts();
    a.StarCollectedByFirstNinja();
    a.StarCollectedBySecondNinja();
    a.StarCollectedBySecondNinja();
    a.FirstNinjaJumped();
    a.SecondNinjaJumped();
    a.FirstNinjaDoubleJumped();
    a.SecondNinjaDoubleJumped();
    a.GhostCollectedByFirstNinja();
    a.GhostCollectedBySecondNinja();
    a.DoublePowerupCollected();
    a.TwoB1Collected();
    a.WasUnderground();
    a.LandedOnABox();
    a.LandedOnASprett();
    a.LevelCompleted();
    EXPECT_EQ(a.firstNinjaStars, 1);
    EXPECT_EQ(a.secondNinjaStars, 2);
    // Still 2 after the two double-jump events: those raise only the double-jump counters, so a
    // double jump reaches the jump counter through a separate jump event.
    EXPECT_EQ(a.firstNinjaJumps + a.secondNinjaJumps, 2);
    EXPECT_EQ(a.firstNinjaDoubleJumps + a.secondNinjaDoubleJumps, 2);
    EXPECT_EQ(a.firstNinjaGhosts + a.secondNinjaGhosts, 2);
    EXPECT_EQ(a.doublePowerupCollected + a.tb1PowerupCollected, 2);
    // True through the third rule alone: ghosts were taken, and 2 jumps are not 9.
    EXPECT_TRUE(a.CheckAchievements());  // 2 + 1 stars
    const auto judged = a.GetAchievementAccomplishments();

    // The second call shows that resetting an already cleared object changes nothing.
    a.Reset();
    a.Reset();
    EXPECT_EQ(a.GetAchievementTexts(), texts);
    EXPECT_EQ(a.GetAchievementAccomplishments(), (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(judged, (std::array<bool, 3>{false, false, true})) << "a copy taken before a reset";
    for (int v : {a.firstNinjaStars, a.secondNinjaStars, a.firstNinjaJumps, a.firstNinjaDoubleJumps,
                  a.secondNinjaJumps, a.secondNinjaDoubleJumps, a.firstNinjaGhosts,
                  a.secondNinjaGhosts, a.doublePowerupCollected, a.tb1PowerupCollected})
        EXPECT_EQ(v, 0);
    EXPECT_FALSE(a.levelCompleted || a.wasUnderground || a.landedOnABox || a.landedOnASprett);
}

// The texts are fixed at construction. The object made under "nb_NO" keeps "hopp 6" after the
// language changes, while one made afterwards reads "jump 6/6".
TEST_F(LevelAchievementsTest, TextsKeepTheLanguageOfTheirMaking) {
    engine::localization().set("LevelAchievementJumpXTimes", "nb", "hopp X");
    engine::input().setSystemLanguage("nb_NO");
    W1L0LevelAchievements norwegian;
    engine::input().setSystemLanguage("en_GB");
    EXPECT_EQ(norwegian.GetAchievementTexts()[0], "hopp 6");
    EXPECT_EQ(W1L0LevelAchievements().GetAchievementTexts()[0], "jump 6/6");
}

}  // namespace
