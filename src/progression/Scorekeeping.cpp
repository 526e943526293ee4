/*
 * Follows one attempt from scene start to its end and stores the outcome. start() finds the level
 * in the catalogue and calls reset(); after that the pickup and landing reports go to the level's
 * achievement rules, and stars are counted here. The attempt ends through setPercent() at 100 or
 * through gameOver(), and both save the achievements, work out the score and then check the
 * record. The flags are static, so code elsewhere can read them without an instance, while the
 * delayed scene changes need the component because they run as its coroutines.
 */
#include "progression/Scorekeeping.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Reset.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Prefs.h"
#include "presentation/SoundManager.h"
#include "progression/CamTarget.h"
#include "progression/Level.h"
#include "progression/LevelAchievements.h"
#include "progression/LoadMenu.h"
#include "progression/LocalizationManager.h"
#include "progression/Savings.h"
#include "progression/WorldsManager.h"
#include "sim/FunGridManager.h"

float Scorekeeping::percent = 0.0f;
std::int32_t Scorekeeping::stars = 0;
bool Scorekeeping::paused = false;
bool Scorekeeping::victory = false;
bool Scorekeeping::gameover = false;
bool Scorekeeping::record = false;
bool Scorekeeping::readyToRestart = false;
bool Scorekeeping::countdown = false;
bool Scorekeeping::newAchievement = false;
std::int32_t Scorekeeping::newAchievements = 0;
bool Scorekeeping::gameCompleted = false;
std::int32_t Scorekeeping::fixedUpdateCount = 0;
bool Scorekeeping::firstInstruction = false;
bool Scorekeeping::secondInstruction = false;
bool Scorekeeping::firstInstructionShown = false;
bool Scorekeeping::secondInstructionShown = false;
bool Scorekeeping::firstRightJump = false;
bool Scorekeeping::firstLeftJump = false;
bool Scorekeeping::alwaysShowTutorialOnFirstLevel = false;
bool Scorekeeping::startWithIntro = true;
bool Scorekeeping::introTextShown = false;
bool Scorekeeping::introPlaying = false;
bool Scorekeeping::showingCompleteScreen = false;
bool Scorekeeping::showAds = false;
bool Scorekeeping::toMenu = false;
std::int32_t Scorekeeping::score = 0;
Level* Scorekeeping::currentLevel = nullptr;
bool Scorekeeping::tutorialLevel = false;
std::int32_t Scorekeeping::tutorialCount = 0;
engine::Ref<engine::Component> Scorekeeping::uiController;
std::array<bool, 3> Scorekeeping::achievementsAtStart{};
std::function<bool()> Scorekeeping::showCompleteCanvas;
engine::Ref<Scorekeeping> Scorekeeping::instance_;
std::vector<std::string> Scorekeeping::logLines_;
int Scorekeeping::transitionsAsked_ = 0;

namespace {
engine::ResetHook scorekeepingReset([] { Scorekeeping::resetStatics(); });

// The tutorial's tap instructions are left out of attempts 0, 2 and 3 (counted by the overlay).
bool instructionsSkipped(int tutorialCount) {
    // For 1, and from 4 upwards, the result is false, so the jump flags start cleared and
    // fixedUpdate may stop the run for an instruction.
    return tutorialCount == 0 || tutorialCount == 2 || tutorialCount == 3;
}
}  // namespace

// Repeats the initial values given in the definitions above, so a new static member needs its
// value in both places. The showCompleteCanvas hook is dropped too and must be installed again
// afterwards.
void Scorekeeping::resetStatics() {
    percent = 0.0f;
    stars = 0;
    paused = victory = gameover = record = readyToRestart = countdown = false;
    newAchievement = false;
    newAchievements = 0;
    gameCompleted = false;
    fixedUpdateCount = 0;
    firstInstruction = secondInstruction = false;
    firstInstructionShown = secondInstructionShown = false;
    firstRightJump = firstLeftJump = false;
    alwaysShowTutorialOnFirstLevel = false;
    startWithIntro = true;
    introTextShown = introPlaying = showingCompleteScreen = showAds = toMenu = false;
    score = 0;
    currentLevel = nullptr;
    tutorialLevel = false;
    tutorialCount = 0;
    uiController.reset();
    achievementsAtStart = {};
    showCompleteCanvas = nullptr;
    instance_.reset();
    logLines_.clear();
    transitionsAsked_ = 0;
}

void Scorekeeping::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("levelNumber", levelNumber);
    v.field("worldNumber", worldNumber);
    v.field("isTutorial", isTutorial);
}

void Scorekeeping::awake() {
    instance_ = this;
}

void Scorekeeping::onDestroy() {
    // If another scorekeeper has already woken and taken the place, its reference must survive the
    // destruction of this one.
    if (instance_.get() == this) instance_.reset();
}

void Scorekeeping::start() {
    // The static reference may still hold the previous scene's controller, so it is emptied before
    // the search. The first component with the matching registered name wins.
    uiController.reset();
    const auto& registry = engine::componentRegistry();
    for (engine::Component* c : engine::findObjectsOfType<engine::Component>()) {
        if (registry.nameOf(*c) == "UIController") {
            uiController = c;
            break;
        }
    }
    // Must come before reset(), which reaches the achievement rules, the saved achievements and
    // the level music through currentLevel.
    currentLevel = WorldsManager::Instance().GetLevelInWorld(worldNumber, levelNumber);
    if (!currentLevel) {
        // Nothing can be stored for this attempt; the reports are still taken.
        engine::log().warning("Scorekeeping: no level " + std::to_string(levelNumber) +
                              " in world " + std::to_string(worldNumber) + " in the catalogue");
    }
    // The static methods and the reload callback have no instance to ask, so the scene value is
    // copied into a static.
    tutorialLevel = isTutorial;
    reset();
}

// Clears what belongs to a single attempt. tutorialCount, startWithIntro, toMenu, countdown and
// readyToRestart are not touched and carry over from the attempt before.
void Scorekeeping::reset() {
    stars = 0;
    score = 0;
    percent = 0.0f;
    paused = victory = gameover = record = newAchievement = gameCompleted = false;
    fixedUpdateCount = 0;
    firstInstruction = secondInstruction = false;
    firstInstructionShown = secondInstructionShown = false;

    // When the instructions are skipped, both jumps count as already made, which keeps fixedUpdate
    // from stopping the run at either of its two steps.
    const bool f = instructionsSkipped(tutorialCount);
    firstRightJump = firstLeftJump = f;
    firstInstructionShown = secondInstructionShown = f;

    introTextShown = false;

    if (!tutorialLevel) {
        if (LevelAchievements* r = rules()) r->Reset();
        // Taken before anything can be earned, so that CheckAndSaveAchievements can tell an
        // achievement met for the first time from one met again.
        achievementsAtStart = savedAchievementAccomplishments();
        if (currentLevel)
            SoundManager::PlayLevelMusic(currentLevel->worldNumber, currentLevel->levelNumber);
    }
    SoundManager::PlayGong();
}

// Null without a level and also for a level that has no rules, so callers test the result before
// using it. A non-null result implies that currentLevel is set.
LevelAchievements* Scorekeeping::rules() {
    return currentLevel ? currentLevel->levelAchievements.get() : nullptr;
}

void Scorekeeping::logLine(const std::string& text) {
    logLines_.push_back(text);
    engine::log().message(text);
}

void Scorekeeping::sendEvent(const std::string& name,
                             std::vector<std::pair<std::string, int>> entries) {
    engine::analytics().logEvent(name, std::move(entries));
    // Copies the formatted line of the newest event, so it has to follow logEvent directly;
    // another event in between would be recorded in its place.
    logLines_.push_back(engine::analytics().events().back().line());
}

// Reports --------------------------------------------------------------------------------------

void Scorekeeping::starpick(int kemboNumber) {
    if (LevelAchievements* r = rules()) {
        if (kemboNumber == 0) {
            r->StarCollectedByFirstNinja();
        } else {
            r->StarCollectedBySecondNinja();
        }
    }
    stars += 1;
    using T = SoundManager::SoundType;
    // stars counts the pickups of both runners together. The first three have a sound of their
    // own, and from the fourth on they share one.
    switch (stars) {
        case 1:
            SoundManager::PlaySound(T::Star1);
            break;
        case 2:
            SoundManager::PlaySound(T::Star2);
            break;
        case 3:
            SoundManager::PlaySound(T::Star3);
            break;
        default:
            SoundManager::PlaySound(T::StarCollected);
            break;
    }
}

void Scorekeeping::ghostpick(int kemboNumber) {
    if (LevelAchievements* r = rules()) {
        if (kemboNumber == 0) {
            r->GhostCollectedByFirstNinja();
        } else {
            r->GhostCollectedBySecondNinja();
        }
    }
    SoundManager::PlaySound(SoundManager::SoundType::GhostCollected);
}

// The runner's number is ignored: the rules are told of the pickup, not of who made it.
void Scorekeeping::doublepick(int) {
    if (LevelAchievements* r = rules()) r->DoublePowerupCollected();
    SoundManager::PlaySound(SoundManager::SoundType::GhostCollected);
}

void Scorekeeping::twoB1Pick(int) {
    if (LevelAchievements* r = rules()) r->TwoB1Collected();
    SoundManager::PlaySound(SoundManager::SoundType::GhostCollected);
}

// fixedUpdate tests this flag at step 135. A jump made earlier in the attempt therefore cancels
// the first instruction; leftJump does the same for the second at step 161.
void Scorekeeping::rightJump() {
    firstRightJump = true;
}
void Scorekeeping::leftJump() {
    firstLeftJump = true;
}

void Scorekeeping::landedOnABox() {
    if (LevelAchievements* r = rules()) r->LandedOnABox();
}
void Scorekeeping::landedOnASprett() {
    if (LevelAchievements* r = rules()) r->LandedOnASprett();
}
void Scorekeeping::wasUnderground() {
    if (LevelAchievements* r = rules()) r->WasUnderground();
}

// Ends of the attempt ---------------------------------------------------------------------------

void Scorekeeping::CheckAndSaveAchievements() {
    // Cleared before the early return, so an attempt that earns nothing, or has no rules, reports
    // no new achievements.
    newAchievement = false;
    newAchievements = 0;
    LevelAchievements* r = rules();
    if (!r || !r->CheckAchievements()) return;
    const auto met = r->GetAchievementAccomplishments();
    for (int i = 0; i < 3; ++i) {
        if (!met[static_cast<std::size_t>(i)]) continue;
        // With {true, false, false} at the start and {true, true, false} met now, two achievements
        // are written but newAchievements becomes 1.
        if (!achievementsAtStart[static_cast<std::size_t>(i)]) {
            newAchievements += 1;
            newAchievement = true;
        }
        // Saved again when it was saved before: the write is harmless and keeps the rule simple.
        Savings::saveAchievement(currentLevel->worldNumber, currentLevel->levelNumber, i);
    }
}

void Scorekeeping::CheckAndSaveRecord() {
    // An endless run keeps its best distance under its own key (EndlessRun); a level record for
    // it would show up among the world's levels.
    if (!currentLevel || currentLevel->endless) return;
    const int world = currentLevel->worldNumber;
    const int level = currentLevel->levelNumber;
    // The score must be final before this call. The question is asked before saving because the
    // saved score would no longer beat itself, and the record flag would stay false.
    if (Savings::isRecord(world, level, score)) {
        record = true;
        Savings::saveRecord(world, level, score);
    }
}

void Scorekeeping::setPercent(float p) {
    percent = p;
    // The progress keeps being reported after the win, so the victory flag makes the part below
    // run once per attempt. percent itself is still updated.
    if (percent < 100.0f || victory) return;
    victory = true;

    SoundManager::StopSound(SoundManager::SoundType::NinjaSteps1, 1.0f);
    if (currentLevel) SoundManager::PlayVictoryMusic(currentLevel->worldNumber);
    // The rules hear of the completion before CheckAndSaveAchievements asks them for their result,
    // so they can take it into account.
    if (LevelAchievements* r = rules()) r->LevelCompleted();
    {
        // Achievements and record of the attempt reach the disk together, in one save.
        engine::PrefsSaveBatch oneSave;
        CheckAndSaveAchievements();
        // Two stars give 300, which Savings::getStars turns back into 2. A win without stars gives
        // 100 and still beats an unfinished 99.
        score = stars * 100 + 100;
        CheckAndSaveRecord();
    }

    if (!currentLevel) return;
    // No next level means this was the last one, which completes the game.
    if (WorldsManager::Instance().GetNextLevel(*currentLevel)) {
        logLine("nextLevel er ikke null...");
        logLine("nextLevel er ikke låst...");
    } else {
        logLine("nextLevel er null, spillet er fullført...");
        gameCompleted = true;
        // The hook is empty when no interface has installed it. Its answer is not needed here, as
        // gameCompleted is already set.
        if (showCompleteCanvas) showCompleteCanvas();
    }

    sendEvent("victory", {{"world", currentLevel->worldNumber},
                          {"level", currentLevel->levelNumber},
                          {"score", score},
                          {"stars", stars},
                          {"newAchievements", newAchievements},
                          {"record", record ? 1 : 0},
                          {"newLevelUnlocked", 0},
                          {"newWorldUnlocked", 0},
                          {"gameCompleted", gameCompleted ? 1 : 0}});
}

void Scorekeeping::gameOver() {
    // A second report, such as the other runner's death, must not save or send the event again.
    if (gameover) return;
    gameover = true;
    {
        engine::PrefsSaveBatch oneSave;
        CheckAndSaveAchievements();
        // Replaces the score with the rounded progress, so stars picked up in a failed attempt do
        // not count. 99.7 becomes 100, which still reads as 0 stars.
        score = engine::roundHalfEvenToInt(percent);
        CheckAndSaveRecord();
    }
    if (!currentLevel) return;
    sendEvent("gameOver", {{"world", currentLevel->worldNumber},
                           {"level", currentLevel->levelNumber},
                           {"score", score},
                           {"record", record ? 1 : 0}});
}

// Pauses ----------------------------------------------------------------------------------------

void Scorekeeping::pause() {
    // Two flags are set: paused is this class's own, FunGridManager::paused is the one fixedUpdate
    // also uses for the instructions. resume() has to clear both.
    SoundManager::PlaySound(SoundManager::SoundType::WorldSelect);
    paused = true;
    FunGridManager::paused = true;
}

void Scorekeeping::resume() {
    countdown = false;
    paused = false;
    FunGridManager::paused = false;
}

// Lifts the stop that fixedUpdate made for an instruction. Scorekeeping::paused is left alone, so
// a pause made through pause() stays flagged until resume().
void Scorekeeping::leftTouchSpotPressed() {
    FunGridManager::paused = false;
}
void Scorekeeping::rightTouchSpotPressed() {
    FunGridManager::paused = false;
}

void Scorekeeping::onApplicationPause(bool pausing) {
    // Coming back to the foreground does not resume the run; that takes a call to resume().
    if (!pausing) return;
    if (paused || gameover || victory || countdown || isTutorial) return;
    pause();
}

void Scorekeeping::fixedUpdate() {
    if (!tutorialLevel) return;
    // Steps are counted only while the run is moving. During an instruction the count stands still
    // at 135 or 161, and the first step after it moves on to 136 or 162, so the equality tests
    // below match once per attempt.
    if (paused || gameover || victory || FunGridManager::paused || CamTarget::showIntro) return;
    fixedUpdateCount += 1;
    if (fixedUpdateCount == 135 && !firstRightJump) {
        FunGridManager::paused = true;
        firstInstruction = true;
    }
    // This comes 26 counted steps after the first instruction; time spent stopped is not included.
    if (fixedUpdateCount == 161 && !firstLeftJump) {
        FunGridManager::paused = true;
        secondInstruction = true;
    }
}

// Scene transitions -----------------------------------------------------------------------------

void Scorekeeping::loadLevelScene(const Level* level) {
    // A null level loads nothing, which lets callers pass on the result of GetNextLevel after the
    // last level.
    if (level) engine::Engine::get().loadScene(level->levelScene);
}

// load is taken by value so that the coroutine keeps its own copy during the wait; the caller's
// temporary is gone by then.
engine::Task Scorekeeping::loadAfter(float waitTime, std::function<void()> load) {
    co_await engine::waitSeconds(waitTime);
    load();
}

void Scorekeeping::reload(float waitTime) {
    // Counted when the change is asked for, not when the scene loads, so the number rises before
    // the wait begins.
    ++transitionsAsked_;
    startCoroutine(loadAfter(waitTime, [] {
        // tutorialLevel and currentLevel are read after the wait, not captured when reload() is
        // called.
        if (tutorialLevel) {
            engine::Engine::get().loadScene("LA0");
        } else {
            loadLevelScene(currentLevel);
        }
    }));
}

void Scorekeeping::menu(float waitTime) {
    ++transitionsAsked_;
    startCoroutine(loadAfter(waitTime, [] { LoadMenu::BackToMainMenu(); }));
}

void Scorekeeping::nextLevel(float waitTime) {
    ++transitionsAsked_;
    startCoroutine(loadAfter(waitTime, [] {
        // After the last level there is no next one, so the wait ends without a scene change.
        if (currentLevel) loadLevelScene(WorldsManager::Instance().GetNextLevel(*currentLevel));
    }));
}

// Loads at once, without the wait that reload() has, for callers whose transition has already run.
void Scorekeeping::reloadAfterTransition() {
    ++transitionsAsked_;
    loadLevelScene(currentLevel);
}

void Scorekeeping::menuAfterTransition() {
    ++transitionsAsked_;
    // toMenu decides at the moment of the call, so it must be set beforehand. Otherwise the next
    // level is loaded, if there is one.
    if (toMenu) {
        LoadMenu::BackToMainMenu();
    } else if (currentLevel) {
        loadLevelScene(WorldsManager::Instance().GetNextLevel(*currentLevel));
    }
}

// Queries ---------------------------------------------------------------------------------------

int Scorekeeping::getRecordInt() {
    return currentLevel ? currentLevel->record() : 0;
}

std::string Scorekeeping::getRecordString() {
    std::string text = LocalizationManager::GetString("Record") + ": ";
    const int r = getRecordInt();
    // 100 is still shown as a percentage, whether from a win without stars or from progress
    // rounded up; 300 is shown as two asterisks. Past this line currentLevel is set, because
    // getRecordInt() returns 0 without a level.
    if (r <= 100) return text + std::to_string(r) + "%";
    const int n = Savings::getStars(currentLevel->worldNumber, currentLevel->levelNumber);
    return text + std::string(static_cast<std::size_t>(std::max(n, 0)), '*');
}

std::array<std::string, 3> Scorekeeping::achievementTexts() {
    if (LevelAchievements* r = rules()) return r->GetAchievementTexts();
    return {};
}

// Joins what was stored earlier with what the rules report for the running attempt, so an
// achievement can show as met before it has been saved.
std::array<bool, 3> Scorekeeping::achievementAccomplishments() {
    std::array<bool, 3> out = savedAchievementAccomplishments();
    if (LevelAchievements* r = rules()) {
        out[0] = out[0] || r->FirstAchievementAccomplished();
        out[1] = out[1] || r->SecondAchievementAccomplished();
        out[2] = out[2] || r->ThirdAchievementAccomplished();
    }
    return out;
}

int Scorekeeping::numberAchievementsAccomplished() {
    int n = 0;
    for (bool b : achievementAccomplishments()) n += b ? 1 : 0;
    return n;
}

std::array<bool, 3> Scorekeeping::savedAchievementAccomplishments() {
    // Without a level the empty braces give three false values.
    if (!currentLevel) return {};
    return currentLevel->savedAchievements();
}
