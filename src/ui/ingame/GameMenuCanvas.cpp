/*
 * Runs the in-level menu from the static Scorekeeping state, read afresh each frame. While play is
 * stopped, step waits a delay that depends on the reason, opens the menu through two animators and
 * sets the title; once play runs or counts down, it hides the menu and resets itself for the next
 * stop. The local victory and gameover flags record that a stop has been announced, so its title
 * is chosen once. The click handlers act only while clickready is set, and hand their choice on
 * through Scorekeeping flags.
 */
#include "ui/ingame/GameMenuCanvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/interface/EventSystem.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/Selectable.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "presentation/SoundManager.h"
#include "progression/EndlessRun.h"
#include "progression/Level.h"
#include "progression/LocalizationManager.h"
#include "progression/PrefsManager.h"
#include "progression/Scorekeeping.h"
#include "progression/World.h"
#include "progression/WorldsManager.h"
#include "ui/ingame/AchievementsCanvas.h"
#include "ui/ingame/ScoreCanvas.h"

using SK = Scorekeeping;
using Sound = SoundManager::SoundType;

namespace {
// Appended rather than "key" + number: GCC 12's optimiser warns falsely on that concatenation.
std::string numbered(const char* key, int n) {
    std::string s = key;
    s += std::to_string(n);
    return s;
}
// Does nothing for a null component, and touches the object only when its state has to change, so
// it can be called every frame.
void setShown(engine::Component* c, bool shown) {
    if (c && c->gameObject()->activeSelf() != shown) c->gameObject()->setActive(shown);
}
void setShown(engine::GameObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->setActive(shown);
}
bool levelRunning() {
    return !SK::paused && !SK::victory && !SK::gameover;
}
// Without a scorekeeper the menu behaves as if in world 1.
int currentWorld() {
    const Scorekeeping* keeper = SK::Instance();
    return keeper ? keeper->worldNumber : 1;
}
int currentLevelNumber() {
    const Scorekeeping* keeper = SK::Instance();
    return keeper ? keeper->levelNumber : 1;
}
}  // namespace

void GameMenuCanvas::describe(engine::FieldVisitor& v) {
    CanvasController::describe(v);
    v.field("title", title);
    v.field("titleShadow", titleShadow);
    v.field("buttonAnimator", buttonAnimator);
    v.field("sirkelAnimator", sirkelAnimator);
    v.field("playButton", playButton);
    v.field("nextButton", nextButton);
    v.field("menuButton", menuButton);
    v.field("achievementsButton", achievementsButton);
    v.field("replayButton", replayButton);
    v.field("achievementsButtonA1", achievementsButtonA1);
    v.field("achievementsButtonA2", achievementsButtonA2);
    v.field("achievementsButtonA3", achievementsButtonA3);
    v.field("newAchievementText", newAchievementText);
    v.field("newAchievementImage", newAchievementImage);
    v.field("newAchievement", newAchievement);
    v.field("worldComplete", worldComplete);
    v.field("worldColors", worldColors);
    v.field("achievements", achievements);
    v.field("endlessScore", endlessScore);
    v.field("endlessScoreText", endlessScoreText);
    v.field("endlessNewBest", endlessNewBest);
    v.field("clickready", clickready);
    v.field("gameover", gameover);
    v.field("victory", victory);
    v.field("gameovers", gameovers);
    v.field("debugMode", debugMode);
    v.field("showing", showing);
    v.field("waitTimeForShowing", waitTimeForShowing);
    v.field("waitedForShowing", waitedForShowing);
}

void GameMenuCanvas::registerOperations() {
    engine::registerOperation<GameMenuCanvas>("playClick", &GameMenuCanvas::playClick);
    engine::registerOperation<GameMenuCanvas>("nextClick", &GameMenuCanvas::nextClick);
    engine::registerOperation<GameMenuCanvas>("menuClick", &GameMenuCanvas::menuClick);
    engine::registerOperation<GameMenuCanvas>("replayClick", &GameMenuCanvas::replayClick);
    engine::registerOperation<GameMenuCanvas>("achievementsClick",
                                              &GameMenuCanvas::achievementsClick);
}

// World 3 reads index 2; a world outside the list gets the first colour, and an empty list gives a
// default one.
engine::Rgba GameMenuCanvas::worldColor(int world) const {
    if (worldColors.empty()) return {};
    const int i = world - 1;
    if (i < 0 || i >= static_cast<int>(worldColors.size())) return worldColors.front();
    return worldColors[static_cast<std::size_t>(i)];
}

void GameMenuCanvas::start() {
    // The flag is static and the replay, next and menu clicks set it, so it has to be cleared when
    // a new menu starts.
    SK::readyToRestart = false;
    const engine::Rgba tint = worldColor(SK::Instance() ? SK::Instance()->worldNumber : 1);
    if (engine::Image* image = newAchievementImage.get()) image->color = tint;
    if (engine::TextLabel* text = newAchievementText.get()) text->color = tint;
    // Both badges stay hidden until showVictory decides on them.
    setShown(newAchievement.get(), false);
    setShown(worldComplete.get(), false);
    // Searched for when the scene named no panel; without one, achievementsClick opens nothing.
    if (!achievements) achievements = engine::findObjectOfType<AchievementsCanvas>(true);
}

void GameMenuCanvas::focusFirstButton() {
    // After a loss another try is what a player reaches for; the focus shows at the first key.
    if (SK::gameover && !SK::victory && replayButton)
        engine::eventSystem().setSelected(replayButton.get(), false);
}

void GameMenuCanvas::update() {
    // With the canvas disabled the whole step is skipped, so the waiting time stands still too.
    if (!canvasEnabled()) return;
    // The play button is hidden and shown again within the frame while paused; it is set once
    // at the end so that its press and focus survive the frame.
    bool showPlay = false;
    step(showPlay);
    setShown(playButton.get(), showPlay);
}

void GameMenuCanvas::step(bool& showPlay) {
    const float dt = engine::Engine::get().time().deltaTime;

    // 1. The next button goes when paused, or when no victory here has a next level to show.
    const Level* current = SK::currentLevel;
    // With no current level both this and hasNext are false.
    const bool endless = current && current->endless;
    const bool hasNext = current && !endless && WorldsManager::Instance().GetNextLevel(*current);
    // This reads the menu's own victory flag, which showVictory sets later in the step. From then
    // on the button shown there is left alone, unless the game is paused.
    if (SK::paused || (!victory && !hasNext)) setShown(nextButton.get(), false);
    if (endless) setShown(achievementsButton.get(), false);
    showEndlessScore(endless && (SK::paused || SK::gameover));
    showPlay = false;

    // 2. Show or hide the menu.
    if (!SK::showingCompleteScreen) {
        // With debugMode set this branch is skipped, so the menu can open and stay open while the
        // level runs.
        if ((levelRunning() || SK::countdown) && !debugMode) {
            if (showing) {
                // Play resumed without the Play button (the older interface's countdown): hide
                // as Play does, or the menu's exit would take the Next button's way out.
                if (engine::Animator* a = buttonAnimator.get()) {
                    a->setBool("showMenu", false);
                    a->setBool("countdown", true);
                    a->setBool("reload", false);
                }
                if (engine::Animator* a = sirkelAnimator.get()) a->setBool("visSirkel", false);
                showing = false;
            }
            // A hidden menu's buttons wait for its next showing.
            clickready = false;
            // Clearing both flags lets the next stop be announced again; otherwise its title would
            // stay empty.
            gameover = false;
            victory = false;
            // The wait starts afresh with each stop of play: a pause left it at 0, which would
            // show the menu of a later death at once.
            waitedForShowing = 0.0f;
            waitTimeForShowing = kWaitAfterGameOver;
        } else if (!showing && waitedForShowing >= waitTimeForShowing) {
            // The marks are read just before the menu opens, so they include what has been saved
            // up to now.
            refreshAchievementMarks();
            if (engine::Animator* a = buttonAnimator.get()) a->setBool("showMenu", true);
            if (engine::Animator* a = sirkelAnimator.get()) a->setBool("visSirkel", true);
            showing = true;
        } else {
            // Chosen again each frame, so it follows the current reason for the stop. On the first
            // paused frame it drops to 0, and the next step then passes the test above and opens
            // the menu.
            waitTimeForShowing =
                SK::paused ? 0.0f : (SK::victory ? kWaitAfterVictory : kWaitAfterGameOver);
            waitedForShowing += dt;
        }
    }

    // 3. The title.
    if (!SK::countdown) {
        // Pause is tested first and wins over a victory or a loss. During a countdown all three
        // are skipped and the title is cleared.
        if (SK::paused) {
            showPlay = true;
            setTitle("Pause", true);
            return;
        }
        if (SK::victory) {
            if (!victory) showVictory(current);
            return;
        }
        if (SK::gameover) {
            // showGameOver advances the counter that picks the text, so calling it every frame
            // would run through the texts.
            if (!gameover) showGameOver();
            return;
        }
    }
    // 4. Running or counting down: no title.
    setTitleText("", true);
}

void GameMenuCanvas::showEndlessScore(bool shown) {
    // The two parts are switched even when hiding, so a level that is not endless clears them as
    // well.
    setShown(endlessScore.get(), shown);
    setShown(endlessNewBest.get(), shown && EndlessRun::newBest);
    if (!shown) return;
    engine::TextLabel* label = endlessScoreText.get();
    if (!label || (EndlessRun::distance == shownDistance_ && EndlessRun::best == shownBest_))
        return;
    // Keeps the stored best and not the larger value worked out below, because the test above
    // compares with the stored one.
    shownDistance_ = EndlessRun::distance;
    shownBest_ = EndlessRun::best;
    // While paused the stored best may still be below this run's distance.
    const int best = std::max(EndlessRun::best, EndlessRun::distance);
    std::string m(1, ' ');
    m += LocalizationManager::GetString("MetresUnit");
    // With a distance of 420 and a stored best of 300, both numbers read 420.
    label->text = LocalizationManager::GetString("Distance") + ": " +
                  std::to_string(EndlessRun::distance) + m + "     " +
                  LocalizationManager::GetString("Best") + ": " + std::to_string(best) + m;
}

void GameMenuCanvas::showVictory(const Level* current) {
    victory = true;
    setShown(nextButton.get(), true);
    // Completing the game outranks a record, and it takes away the next button that was just
    // shown.
    if (SK::gameCompleted) {
        setTitle("GameCompleted", false);
        setShown(nextButton.get(), false);
    } else if (SK::record) {
        setTitle("NewRecord", false);
    } else {
        // Uses the count of losses, not of wins: after four losses 4 % 3 = 1 picks "Victory1".
        setTitleText(LocalizationManager::GetString(numbered("Victory", gameovers % 3)), true);
    }
    setShown(newAchievement.get(), SK::newAchievement);
    showWorldComplete(current);
}

void GameMenuCanvas::showGameOver() {
    // A record takes the place of the usual text. The percent is rounded half to even, so 62.5
    // reads 62% and 63.5 reads 64%.
    if (SK::record) {
        // The percent reached (as the score shows it) beside it: a death's record reads as
        // progress.
        setTitleText(LocalizationManager::GetString("NewRecord") + " " +
                         std::to_string(engine::roundHalfEvenToInt(SK::percent)) + "%",
                     false);
    } else {
        // Read before the count goes up: the keys run GameOver0, GameOver1, GameOver2 and then
        // start again at 0.
        setTitleText(LocalizationManager::GetString(numbered("GameOver", gameovers % 3)), true);
    }
    // Losses with a record count too, so they also move the choice of text on.
    ++gameovers;
    gameover = true;
}

void GameMenuCanvas::showWorldComplete(const Level* current) {
    // The last level of a world that is not the game's last: the world's own moment.
    const World* w = current && !current->endless
                         ? WorldsManager::Instance().GetWorld(current->worldNumber)
                         : nullptr;
    // True on level 8 of a world with 8 levels. A null level, an endless one or an unknown world
    // leaves w null, and testing w first is what protects the use of current here.
    const bool done =
        w && !SK::gameCompleted && current->levelNumber == static_cast<int>(w->levels.size());
    setShown(worldComplete.get(), done);
    // Sounds once per victory, since step calls showVictory only while the victory flag is still
    // clear.
    if (done) SoundManager::PlayGong();
}

// Takes a localization key, while setTitleText takes text that is ready to show.
void GameMenuCanvas::setTitle(const char* key, bool withShadow) {
    setTitleText(LocalizationManager::GetString(key), withShadow);
}

// Each label is written only when its text differs. Without the shadow, the shadow label keeps
// what it had, which is empty if the running state cleared it before.
void GameMenuCanvas::setTitleText(const std::string& text, bool withShadow) {
    if (engine::TextLabel* t = title.get(); t && t->text != text) t->text = text;
    if (!withShadow) return;
    if (engine::TextLabel* t = titleShadow.get(); t && t->text != text) t->text = text;
}

void GameMenuCanvas::refreshAchievementMarks() {
    const Scorekeeping* keeper = SK::Instance();
    const Level* level = WorldsManager::Instance().GetLevelInWorld(
        keeper ? keeper->worldNumber : 1, keeper ? keeper->levelNumber : 1);
    const engine::Rgba tint = worldColor(keeper ? keeper->worldNumber : 1);
    if (engine::Image* image = newAchievementImage.get()) image->color = tint;
    if (engine::TextLabel* text = newAchievementText.get()) text->color = tint;
    // The badge colours are already set; without a level the marks stay as they are.
    if (!level) return;
    const std::array<bool, 3> saved = level->savedAchievements();
    engine::Image* marks[3] = {achievementsButtonA1.get(), achievementsButtonA2.get(),
                               achievementsButtonA3.get()};
    for (std::size_t i = 0; i < 3; ++i) {
        // An unmet achievement's mark is skipped, not switched off. Switching off is the work of
        // clearAchievementMarks, called by the clicks that leave the menu.
        if (!marks[i] || !saved[i]) continue;
        marks[i]->setEnabled(true);
        marks[i]->color = tint;
    }
}

void GameMenuCanvas::clearAchievementMarks() {
    for (engine::Image* mark :
         {achievementsButtonA1.get(), achievementsButtonA2.get(), achievementsButtonA3.get()})
        if (mark) mark->setEnabled(false);
}

void GameMenuCanvas::removeScoreAndRecord() {
    // Makes the handlers ignore further clicks once a way out has been chosen.
    clickready = false;
    if (ScoreCanvas* score = engine::findObjectOfType<ScoreCanvas>()) {
        if (engine::Animator* a = score->percent.get()) a->setBool("exit", true);
        if (engine::Animator* a = score->newRecord.get()) a->setBool("exit", true);
    }
}

// Leaves showMenu, showing and clickready alone. With countdown now set, the next step takes the
// running branch and clears them, unless debugMode is on.
void GameMenuCanvas::playClick() {
    if (!clickready) return;
    SK::countdown = true;
    clearAchievementMarks();
    SoundManager::PlaySound(Sound::Close);
    if (engine::Animator* a = sirkelAnimator.get()) a->setBool("visSirkel", false);
    if (engine::Animator* a = buttonAnimator.get()) {
        a->setBool("countdown", true);
        a->setBool("reload", false);
    }
}

void GameMenuCanvas::replayClick() {
    if (!clickready) return;
    clearAchievementMarks();
    SoundManager::PlaySound(Sound::DoubleJump);
    if (engine::Animator* a = sirkelAnimator.get()) a->setBool("visSirkel", false);
    if (engine::Animator* a = buttonAnimator.get()) {
        a->setBool("showMenu", false);
        a->setBool("countdown", true);
        // The reload flag tells the animator this is a replay; playClick sets the same countdown
        // flag with reload off.
        a->setBool("reload", true);
    }
    // Replay leaves startWithIntro and toMenu as they were; nextClick and menuClick are the ones
    // that write toMenu.
    SK::readyToRestart = true;
    removeScoreAndRecord();
    SK::showAds = false;
}

void GameMenuCanvas::nextClick() {
    if (!clickready) return;
    SoundManager::PlaySound(Sound::WorldSelect);
    SK::readyToRestart = true;
    // Set for the next level but not for a replay.
    SK::startWithIntro = true;
    clearAchievementMarks();
    if (engine::Animator* a = buttonAnimator.get()) {
        a->setBool("showMenu", false);
        a->setBool("countdown", false);
    }
    if (engine::Animator* a = sirkelAnimator.get()) a->setBool("visSirkel", false);
    removeScoreAndRecord();
    SK::toMenu = false;
    SK::showAds = false;
}

void GameMenuCanvas::menuClick() {
    if (!clickready) return;
    SoundManager::PlaySound(Sound::WorldSelect);
    clearAchievementMarks();
    // World 2 stores "W2" as the place where the main menu opens.
    PrefsManager::menuStartingPoint = numbered("W", currentWorld());
    if (engine::Animator* a = buttonAnimator.get()) {
        a->setBool("showMenu", false);
        a->setBool("countdown", false);
    }
    if (engine::Animator* a = sirkelAnimator.get()) a->setBool("visSirkel", false);
    SK::readyToRestart = true;
    removeScoreAndRecord();
    // Next and menu both ask for a restart, and this flag is what tells them apart.
    SK::toMenu = true;
    SK::showAds = false;
}

void GameMenuCanvas::achievementsClick() {
    if (!clickready) return;
    SoundManager::PlaySound(Sound::Open);
    if (AchievementsCanvas* panel = achievements.get()) {
        // Both numbers go in before showCanvas, because the panel reads them while it is being
        // shown.
        panel->worldNumber = currentWorld();
        panel->levelNumber = currentLevelNumber();
        panel->showCanvas(true);
    }
    // The badge goes with the click, even when there is no panel to open. clickready stays set, so
    // the menu's other buttons still answer.
    setShown(newAchievement.get(), false);
}
