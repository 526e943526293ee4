/*
 * Passes the interface's calls on to Scorekeeping and keeps no state but one hook. The plain calls
 * go to static functions, while the three coroutines wait first and then need a live scorekeeper
 * instance.
 */
#include "ui/legacy/UIBridge.h"

#include "progression/Scorekeeping.h"

// Empty until it is set, and calling an empty std::function throws, so test it before the call.
std::function<void(const std::array<std::string, 3>&, const std::array<bool, 3>&)>
    UIBridge::showLevelAchievements;

void UIBridge::PauseGame() {
    Scorekeeping::pause();
}
void UIBridge::ResumeGame() {
    Scorekeeping::resume();
}
void UIBridge::LeftTouchSpotPressed() {
    Scorekeeping::leftTouchSpotPressed();
}
void UIBridge::RightTouchSpotPressed() {
    Scorekeeping::rightTouchSpotPressed();
}
std::string UIBridge::GetRecordInCurrentLevel() {
    return Scorekeeping::getRecordString();
}
Level* UIBridge::GetCurrentLevel() {
    return Scorekeeping::currentLevel;
}
int UIBridge::GetNumAchievementsAccomplished() {
    return Scorekeeping::numberAchievementsAccomplished();
}
std::array<std::string, 3> UIBridge::GetAchievements() {
    return Scorekeeping::achievementTexts();
}
std::array<bool, 3> UIBridge::GetAchievementAccomplishments() {
    return Scorekeeping::achievementAccomplishments();
}

engine::Task UIBridge::RestartGameLevelAfterDelay(float delay) {
    co_await engine::waitSeconds(delay);
    // Looked up after the wait, since the instance may have gone or changed meanwhile. The 0 adds
    // no second delay.
    if (Scorekeeping* s = Scorekeeping::Instance()) s->reload(0.0f);
}
engine::Task UIBridge::ExitToMainMenuAfterDelay(float delay) {
    co_await engine::waitSeconds(delay);
    if (Scorekeeping* s = Scorekeeping::Instance()) s->menu(0.0f);
}
engine::Task UIBridge::LoadNextLevelAfterDelay(float delay) {
    co_await engine::waitSeconds(delay);
    if (Scorekeeping* s = Scorekeeping::Instance()) s->nextLevel(0.0f);
}
