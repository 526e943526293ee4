/*
 * Judges the three achievements of each level and builds the texts that describe them. The base
 * class holds the counters and flags of an attempt; each derived class fills achievementTexts in
 * its constructor and supplies three rules over that shared state. Reset() clears the state, and
 * CheckAchievements() runs the rules and stores their verdicts by position. Text n therefore has
 * to describe rule n, and a number passed to text() has to match the one its rule compares with,
 * because nothing in the code links the two.
 */
#include "progression/LevelAchievements.h"

#include "progression/LocalizationManager.h"

namespace {

// Puts the number in place of each occurrence of the marker. "Jump X times" with 10 has its marker
// at 5, becomes "Jump 10 times", and the search goes on at 7, behind the inserted digits. A string
// without the marker comes back unchanged, and so does an empty one.
std::string replaceAll(std::string s, char marker, int value) {
    const std::string number = std::to_string(value);
    for (std::size_t at = s.find(marker); at != std::string::npos;
         at = s.find(marker, at + number.size()))
        s.replace(at, 1, number);
    return s;
}

}  // namespace

// Runs before the derived constructor's body, so the state is already cleared when the texts are
// filled in.
LevelAchievements::LevelAchievements() {
    Reset();
}

// Clears verdicts, counters and flags but leaves achievementTexts alone, so the same object can
// serve another attempt without looking its texts up again. A new counter or flag has to be added
// here too, or its value would carry over.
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

// Stores all three verdicts before combining them: calling the rules inside the || chain would
// stop at the first one met and leave the later entries stale. The result is true as soon as one
// rule is met, not only when all are.
bool LevelAchievements::CheckAchievements() {
    achievementAccomplishments[0] = FirstAchievementAccomplished();
    achievementAccomplishments[1] = SecondAchievementAccomplished();
    achievementAccomplishments[2] = ThirdAchievementAccomplished();
    return achievementAccomplishments[0] || achievementAccomplishments[1] ||
           achievementAccomplishments[2];
}

std::string LevelAchievements::text(const std::string& key) {
    return LocalizationManager::GetString(key);
}

// The marker is a plain capital X, so any other capital X in the looked-up string would be
// replaced as well.
std::string LevelAchievements::text(const std::string& key, int x) {
    return replaceAll(LocalizationManager::GetString(key), 'X', x);
}

// X is filled first, then Y. The first pass inserts only a number, so the second cannot hit what
// it wrote: with 2 and 1, "X and Y" becomes "2 and Y", then "2 and 1".
std::string LevelAchievements::text(const std::string& key, int x, int y) {
    return replaceAll(replaceAll(LocalizationManager::GetString(key), 'X', x), 'Y', y);
}

// Joins two looked-up strings with nothing in between, so any space has to come from the strings
// themselves.
std::string LevelAchievements::ghostText() {
    return LocalizationManager::GetString("LevelAchievementWithoutPickup") +
           LocalizationManager::GetString("PowerupGhost");
}

// Every rule also asks for the level to be won, so a game over never meets one.

// World 1 ---------------------------------------------------------------------------------------

W1L0LevelAchievements::W1L0LevelAchievements() {
    achievementTexts = {text("LevelAchievementJumpXTimes", 6), text("LevelAchievementNoBoxLanding"),
                        text("LevelAchievementLastNinjaAllStars")};
}
// An exact count, not a minimum: five jumps miss it, and so do seven.
bool W1L0LevelAchievements::FirstAchievementAccomplished() const {
    return levelCompleted && jumps() == 6;
}
// The flag is false after Reset(), so without levelCompleted this rule would count as met before
// the attempt had even been played.
bool W1L0LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && !landedOnABox;
}
// Looks at the second runner alone; what the first one collected makes no difference.
bool W1L0LevelAchievements::ThirdAchievementAccomplished() const {
    return levelCompleted && secondNinjaStars == 3;
}

// The same three rules as W1L0LevelAchievements in the same order, with 10 jumps instead of 6.
W1L1LevelAchievements::W1L1LevelAchievements() {
    achievementTexts = {text("LevelAchievementJumpXTimes", 10),
                        text("LevelAchievementNoBoxLanding"),
                        text("LevelAchievementLastNinjaAllStars")};
}
bool W1L1LevelAchievements::FirstAchievementAccomplished() const {
    return levelCompleted && jumps() == 10;
}
bool W1L1LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && !landedOnABox;
}
bool W1L1LevelAchievements::ThirdAchievementAccomplished() const {
    return levelCompleted && secondNinjaStars == 3;
}

// The second and third rules read separate counters, so meeting one does not by itself exclude the
// other.
W1L2LevelAchievements::W1L2LevelAchievements() {
    achievementTexts = {text("LevelAchievementNoDoubleJumps"),
                        text("LevelAchievementFirstNinjaAllStars"),
                        text("LevelAchievementLastNinjaAllStars")};
}
bool W1L2LevelAchievements::FirstAchievementAccomplished() const {
    return levelCompleted && noDoubleJumps();
}
bool W1L2LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && firstNinjaStars == 3;
}
bool W1L2LevelAchievements::ThirdAchievementAccomplished() const {
    return levelCompleted && secondNinjaStars == 3;
}

W1L3LevelAchievements::W1L3LevelAchievements() {
    achievementTexts = {text("LevelAchievementLastNinjaAllStars"), ghostText(),
                        text("LevelAchievementJumpXTimes", 9)};
}
bool W1L3LevelAchievements::FirstAchievementAccomplished() const {
    return levelCompleted && secondNinjaStars == 3;
}
// Needs the count to be exactly zero; a single ghost loses it for the attempt.
bool W1L3LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && ghosts() == 0;
}
bool W1L3LevelAchievements::ThirdAchievementAccomplished() const {
    return levelCompleted && jumps() == 9;
}

W1L4LevelAchievements::W1L4LevelAchievements() {
    achievementTexts = {text("LevelAchievementNoBoxLanding"),
                        text("LevelAchievementLastNinjaAllStars"),
                        text("LevelAchievementJumpXTimes", 10)};
}
bool W1L4LevelAchievements::FirstAchievementAccomplished() const {
    return levelCompleted && !landedOnABox;
}
bool W1L4LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && secondNinjaStars == 3;
}
bool W1L4LevelAchievements::ThirdAchievementAccomplished() const {
    return levelCompleted && jumps() == 10;
}

// Uses the kinds of rule found in W1L4LevelAchievements, but with the first two swapped. Verdicts
// are kept by index, so entry 0 means the stars here and the box there.
W1L5LevelAchievements::W1L5LevelAchievements() {
    achievementTexts = {text("LevelAchievementLastNinjaAllStars"),
                        text("LevelAchievementNoBoxLanding"),
                        text("LevelAchievementJumpXTimes", 18)};
}
bool W1L5LevelAchievements::FirstAchievementAccomplished() const {
    return levelCompleted && secondNinjaStars == 3;
}
bool W1L5LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && !landedOnABox;
}
bool W1L5LevelAchievements::ThirdAchievementAccomplished() const {
    return levelCompleted && jumps() == 18;
}

W1L6LevelAchievements::W1L6LevelAchievements() {
    achievementTexts = {text("LevelAchievementJumpXTimesPlus", 40),
                        text("LevelAchievementFirstNinjaAllStars"),
                        text("LevelAchievementLastNinjaAllStars")};
}
bool W1L6LevelAchievements::FirstAchievementAccomplished() const {
    // 40 jumps are not enough; 41 are.
    return levelCompleted && jumps() > 40;  // the one "more than" rule of the game
}
bool W1L6LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && firstNinjaStars == 3;
}
bool W1L6LevelAchievements::ThirdAchievementAccomplished() const {
    return levelCompleted && secondNinjaStars == 3;
}

W1L7LevelAchievements::W1L7LevelAchievements() {
    achievementTexts = {text("LevelAchievementNoStars"), text("LevelAchievementNoDoubleJumps"),
                        text("LevelAchievementJumpXTimes", 16)};
}
// This verdict and the next come from base class helpers, so a change to a helper reaches the
// other levels that use it.
bool W1L7LevelAchievements::FirstAchievementAccomplished() const {
    return levelCompleted && noStars();
}
bool W1L7LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && noDoubleJumps();
}
bool W1L7LevelAchievements::ThirdAchievementAccomplished() const {
    return levelCompleted && jumps() == 16;
}

// World 2 ---------------------------------------------------------------------------------------

W2L1LevelAchievements::W2L1LevelAchievements() {
    achievementTexts = {text("LevelAchievementNoMushrooms"), text("LevelAchievementJumpXTimes", 14),
                        text("LevelAchievementLastNinjaAllStars")};
}
// Judged by a flag rather than a counter: one landing weighs as much as several.
bool W2L1LevelAchievements::FirstAchievementAccomplished() const {
    return levelCompleted && !landedOnASprett;
}
bool W2L1LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && jumps() == 14;
}
bool W2L1LevelAchievements::ThirdAchievementAccomplished() const {
    return levelCompleted && secondNinjaStars == 3;
}

W2L2LevelAchievements::W2L2LevelAchievements() {
    achievementTexts = {ghostText(), text("LevelAchievementJumpXTimes", 6),
                        text("LevelAchievementLastNinjaAllStars")};
}
bool W2L2LevelAchievements::FirstAchievementAccomplished() const {
    return levelCompleted && ghosts() == 0;
}
bool W2L2LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && jumps() == 6;
}
bool W2L2LevelAchievements::ThirdAchievementAccomplished() const {
    return levelCompleted && secondNinjaStars == 3;
}

// The arguments 2 and 1 fill X and Y in that order, the second runner's stars first, as in the
// third rule.
W2L3LevelAchievements::W2L3LevelAchievements() {
    achievementTexts = {ghostText(), text("LevelAchievementJumpXTimes", 9),
                        text("LevelAchievementLastNinjaXStarsFirstNinjaYStars", 2, 1)};
}
bool W2L3LevelAchievements::FirstAchievementAccomplished() const {
    return levelCompleted && ghosts() == 0;
}
bool W2L3LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && jumps() == 9;
}
// Both counts must match exactly. Second runner 2 and first runner 1 meets it; 3 and 1 does not,
// although more was collected.
bool W2L3LevelAchievements::ThirdAchievementAccomplished() const {
    return levelCompleted && secondNinjaStars == 2 && firstNinjaStars == 1;
}

// No text here takes a number. The 3 that stands for all stars appears only in the rules.
W2L4LevelAchievements::W2L4LevelAchievements() {
    achievementTexts = {text("LevelAchievementNoMushrooms"),
                        text("LevelAchievementFirstNinjaAllStars"),
                        text("LevelAchievementLastNinjaAllStars")};
}
bool W2L4LevelAchievements::FirstAchievementAccomplished() const {
    return levelCompleted && !landedOnASprett;
}
bool W2L4LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && firstNinjaStars == 3;
}
bool W2L4LevelAchievements::ThirdAchievementAccomplished() const {
    return levelCompleted && secondNinjaStars == 3;
}

W2L5LevelAchievements::W2L5LevelAchievements() {
    achievementTexts = {text("LevelAchievementWasNotUnderground"),
                        text("LevelAchievementJumpXTimes", 12),
                        text("LevelAchievementLastNinjaAllStars")};
}
// Starts out met after Reset() apart from levelCompleted, and is lost once wasUnderground is set.
bool W2L5LevelAchievements::FirstAchievementAccomplished() const {
    return levelCompleted && !wasUnderground;
}
bool W2L5LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && jumps() == 12;
}
bool W2L5LevelAchievements::ThirdAchievementAccomplished() const {
    // Stricter than its text: the first runner must take none.
    return levelCompleted && secondNinjaStars == 3 && firstNinjaStars == 0;
}

// The 20 and the pair 2 and 1 appear again in the second and third rules; change both places
// together.
W2L6LevelAchievements::W2L6LevelAchievements() {
    achievementTexts = {text("LevelAchievementWasNotUnderground"),
                        text("LevelAchievementJumpXTimes", 20),
                        text("LevelAchievementLastNinjaXStarsFirstNinjaYStars", 2, 1)};
}
bool W2L6LevelAchievements::FirstAchievementAccomplished() const {
    return levelCompleted && !wasUnderground;
}
bool W2L6LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && jumps() == 20;
}
bool W2L6LevelAchievements::ThirdAchievementAccomplished() const {
    return levelCompleted && secondNinjaStars == 2 && firstNinjaStars == 1;
}

W2L7LevelAchievements::W2L7LevelAchievements() {
    achievementTexts = {text("LevelAchievementWasNotUnderground"), text("LevelAchievementNoStars"),
                        text("LevelAchievementLastNinjaAllStars")};
}
bool W2L7LevelAchievements::FirstAchievementAccomplished() const {
    return levelCompleted && !wasUnderground;
}
bool W2L7LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && noStars();
}
bool W2L7LevelAchievements::ThirdAchievementAccomplished() const {
    return levelCompleted && secondNinjaStars == 3;
}

// Differs from W2L7LevelAchievements only in the third rule, which asks for a 2 and 1 split
// instead of 3 for the second runner.
W2L8LevelAchievements::W2L8LevelAchievements() {
    achievementTexts = {text("LevelAchievementWasNotUnderground"), text("LevelAchievementNoStars"),
                        text("LevelAchievementLastNinjaXStarsFirstNinjaYStars", 2, 1)};
}
bool W2L8LevelAchievements::FirstAchievementAccomplished() const {
    return levelCompleted && !wasUnderground;
}
bool W2L8LevelAchievements::SecondAchievementAccomplished() const {
    return levelCompleted && noStars();
}
bool W2L8LevelAchievements::ThirdAchievementAccomplished() const {
    return levelCompleted && secondNinjaStars == 2 && firstNinjaStars == 1;
}
