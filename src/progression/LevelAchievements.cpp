/*
 * Judges three achievements from the counters of one attempt. The constructor finds the level's
 * row in the rule table, builds the texts and clears the counters; reports then raise the counters
 * and flags, and CheckAchievements weighs them against each rule's demand. Counters never fall
 * between resets, so Reset has to come before a new attempt.
 */
#include "progression/LevelAchievements.h"

#include "progression/AchievementRules.h"
#include "progression/LocalizationManager.h"

namespace {

// The search goes on behind the inserted digits. With marker X and value 12, "X of X" becomes "12
// of 12".
std::string replaceAll(std::string s, char marker, int value) {
    const std::string number = std::to_string(value);
    for (std::size_t at = s.find(marker); at != std::string::npos;
         at = s.find(marker, at + number.size()))
        s.replace(at, 1, number);
    return s;
}

// Looked up once, when the rule set is made, in the language of that moment.
std::string textOf(const AchievementText& t) {
    std::string s = LocalizationManager::GetString(t.key);
    // A negative x or y means the text has no such number, and the letter stays. Both are replaced
    // before the second text is added, so an X or Y in that one is left alone.
    if (t.x >= 0) s = replaceAll(s, 'X', t.x);
    if (t.y >= 0) s = replaceAll(s, 'Y', t.y);
    if (t.then) s += LocalizationManager::GetString(t.then);
    return s;
}

}  // namespace

LevelAchievements::LevelAchievements(int world, int level) {
    // A level without a row keeps rules_ null and its texts empty.
    if (const auto* rules = achievementRules(world, level)) {
        rules_ = rules->data();
        for (std::size_t k = 0; k < 3; ++k) achievementTexts[k] = textOf(rules_[k].text);
    }
    Reset();
}

void LevelAchievements::Reset() {
    achievementAccomplishments = {false, false, false};
    firstNinjaStars = 0;
    secondNinjaStars = 0;
    firstNinjaJumps = 0;
    firstNinjaDoubleJumps = 0;
    secondNinjaJumps = 0;
    secondNinjaDoubleJumps = 0;
    firstNinjaGhosts = 0;
    secondNinjaGhosts = 0;
    doublePowerupCollected = 0;
    tb1PowerupCollected = 0;
    levelCompleted = false;
    wasUnderground = false;
    landedOnABox = false;
    landedOnASprett = false;
}

bool LevelAchievements::CheckAchievements() {
    achievementAccomplishments[0] = FirstAchievementAccomplished();
    achievementAccomplishments[1] = SecondAchievementAccomplished();
    achievementAccomplishments[2] = ThirdAchievementAccomplished();
    return achievementAccomplishments[0] || achievementAccomplishments[1] ||
           achievementAccomplishments[2];
}

bool LevelAchievements::accomplished(int k) const {
    if (!rules_) return false;
    AttemptCounts c;
    c.firstStars = firstNinjaStars;
    c.secondStars = secondNinjaStars;
    c.jumps = firstNinjaJumps + secondNinjaJumps;
    c.doubleJumps = firstNinjaDoubleJumps + secondNinjaDoubleJumps;
    c.ghosts = firstNinjaGhosts + secondNinjaGhosts;
    c.box = landedOnABox;
    c.sprett = landedOnASprett;
    c.underground = wasUnderground;
    c.won = levelCompleted;
    return holds(rules_[k].demand, c);
}
