/*
 * Turns button presses and direct calls into states, and each state into a set of shown and hidden
 * elements. A handler does its own work first, through UIBridge or the elements, and then calls
 * SetUIState, which logs the change and hands it to applyState. Resuming passes through Countdown,
 * whose completion callback leads to Playing. Retry, next level and main menu run UIBridge's
 * waiting coroutines on this component. Element references may be empty and are tested before use.
 */
#include "ui/legacy/UIController.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "progression/CamTarget.h"
#include "ui/legacy/BannerBoard.h"
#include "ui/legacy/GUIElement.h"
#include "ui/legacy/GameMenu.h"
#include "ui/legacy/ResumeCountdown.h"
#include "ui/legacy/UIBridge.h"

namespace {
// The delay before a retry or the next level when the menu has to fade out first.
constexpr float kNoDelay = 0.01f;

// T needs its own Show and Hide, and its full definition has to be included here. An empty
// reference is skipped.
template <class T>
void show(const engine::Ref<T>& e, bool on) {
    if (!e) return;
    if (on) {
        e->Show();
    } else {
        e->Hide();
    }
}
}  // namespace

// The strings are the names the visitor sees, independent of the member names. currentState is
// among them, so its value need not be the default Hidden when start runs.
void UIController::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("currentState", currentState);
    v.field("scoreBoard", scoreBoard);
    v.field("scoreBoardEndless", scoreBoardEndless);
    v.field("pauseButton", pauseButton);
    v.field("currentRecord", currentRecord);
    v.field("bannerBoard", bannerBoard);
    v.field("gameMenu", gameMenu);
    v.field("resumeGameCountdown", resumeGameCountdown);
    v.field("infoText", infoText);
    v.field("leftTouchSpot", leftTouchSpot);
    v.field("rightTouchSpot", rightTouchSpot);
}

void UIController::start() {
    engine::Time& t = engine::time();
    // These go to the engine's shared time object, so they are not limited to this component.
    t.vSyncCount = 0;
    t.targetFrameRate = 60;
    // Hidden one by one because SetUIState returns early when the state is already Hidden, as it
    // is by default.
    for (GUIElement* e : gameObject()->getComponentsInChildren<GUIElement>(true)) e->Hide();
    SetUIState(UIState::Hidden);
}

// A number outside the enum gives an empty view, which SetUIState replaces with the number itself:
// 9 is logged as "9". The views point at literals, so they stay valid.
std::string_view UIController::stateName(UIState state) {
    switch (state) {
        case UIState::Hidden:
            return "Hidden";
        case UIState::Playing:
            return "Playing";
        case UIState::Paused:
            return "Paused";
        case UIState::Countdown:
            return "Countdown";
        case UIState::Done:
            return "Done";
        case UIState::DoneEndless:
            return "DoneEndless";
        case UIState::PausedEndless:
            return "PausedEndless";
    }
    return {};
}

void UIController::SetUIState(UIState state) {
    // Repeating the current state applies nothing, so elements changed in the meantime stay as
    // they are.
    if (state == currentState) return;
    const auto name = [](UIState s) {
        const std::string_view n = stateName(s);
        return n.empty() ? std::to_string(static_cast<int>(s)) : std::string(n);
    };
    // Logged before the assignment, while currentState still holds the old state.
    engine::log().message("UIController going from " + name(currentState) + " to " + name(state));
    currentState = state;
    applyState(state);
}

// States that share a case list differ by the comparisons inside it: of Hidden and Playing, only
// Playing shows the pause button and score boards. An element that a case does not mention keeps
// what the previous state left, and a value outside the enum changes nothing.
void UIController::applyState(UIState state) {
    BannerBoard* banners = bannerBoard.get();
    const auto board = [banners](bool on) {
        if (!banners) return;
        if (on) {
            banners->Show();
        } else {
            banners->Hide();
        }
    };
    switch (state) {
        // infoText is not touched here, so a text that is up stays up when play begins or the
        // interface hides.
        case UIState::Hidden:
        case UIState::Playing:
            show(pauseButton, state == UIState::Playing);
            board(false);
            show(scoreBoard, state == UIState::Playing);
            show(scoreBoardEndless, state == UIState::Playing);
            show(gameMenu, false);
            break;
        // The score boards stay up for both; the banner board and menu leave when the countdown
        // starts, clearing the view for its buttons.
        case UIState::Paused:
        case UIState::Countdown:
            show(pauseButton, false);
            board(state == UIState::Paused);
            show(scoreBoard, true);
            show(scoreBoardEndless, true);
            show(gameMenu, state == UIState::Paused);
            show(infoText, false);
            break;
        // scoreBoardEndless is left as it was; the two endless states below show it themselves.
        case UIState::Done:
            show(pauseButton, false);
            board(true);
            show(scoreBoard, true);
            show(gameMenu, true);
            show(infoText, false);
            break;
        case UIState::DoneEndless:
        case UIState::PausedEndless:
            show(pauseButton, false);
            board(true);
            show(scoreBoard, true);
            show(scoreBoardEndless, true);
            // The endless states use the menu's other way of showing, so the show helper does not
            // fit.
            if (gameMenu) gameMenu->ShowWithoutAchievements();
            show(infoText, false);
            break;
    }
}

// The state keeps its old value for the 0.3 seconds after Show is called; only then does Playing
// apply.
engine::Task UIController::showAfterDelay() {
    co_await engine::waitSeconds(0.3f);
    SetUIState(UIState::Playing);
}

void UIController::Show() {
    startCoroutine(showAfterDelay());
}
void UIController::Hide() {
    SetUIState(UIState::Hidden);
}

// Takes the record as it stands at the moment of the call, so pausing and both ways of ending a
// level call it anew.
void UIController::recordText() {
    if (currentRecord) currentRecord->SetRecord(UIBridge::GetRecordInCurrentLevel());
}

// Play stops first, and the menu is switched to its paused form before the state change puts it on
// view. It does not look at the current state; PauseIfPlaying does.
void UIController::PausePressed() {
    UIBridge::PauseGame();
    if (gameMenu) gameMenu->SetPaused();
    recordText();
    SetUIState(UIState::Paused);
}
// For callers that do not know the state: a finished level or a running countdown is not turned
// into Paused.
void UIController::PauseIfPlaying() {
    if (currentState == UIState::Playing) PausePressed();
}

void UIController::ResumePressed() {
    if (ResumeCountdown* c = resumeGameCountdown.get()) {
        // Registered under this, so a second press replaces the entry instead of adding one. The
        // callback uses this, so the controller has to outlive the registration.
        c->addCompletion(this, [this] { ResumeCountdownComplete(); });
        c->Show();
    }
    SetUIState(UIState::Countdown);
}
void UIController::ResumeIfPaused() {
    if (currentState == UIState::Paused) ResumePressed();
}
// Runs from inside the countdown's update. Removing the entry there is possible because update
// walks a copy of the list; it also stops a later countdown from calling back unless ResumePressed
// registers again.
void UIController::ResumeCountdownComplete() {
    if (resumeGameCountdown) resumeGameCountdown->removeCompletion(this);
    UIBridge::ResumeGame();
    SetUIState(UIState::Playing);
}

// Shares the Done state with LevelCompleted; the two differ in the first argument of SetDone and
// in the stars panel. The menu is filled in before Done shows it, and the panel is set after Done
// has shown the score board.
void UIController::GameOver(bool nextLevelLocked) {
    if (gameMenu) gameMenu->SetDone(false, nextLevelLocked);
    recordText();
    SetUIState(UIState::Done);
    if (scoreBoard) scoreBoard->HideStarsPanel();
}
void UIController::LevelCompleted(bool nextLevelLocked) {
    if (gameMenu) gameMenu->SetDone(true, nextLevelLocked);
    recordText();
    SetUIState(UIState::Done);
    if (scoreBoard) scoreBoard->ShowStarsPanel();
}

void UIController::SetProgressPercentage(int progressPercentage) {
    if (scoreBoard) scoreBoard->SetProgressPercentage(progressPercentage);
}
void UIController::StarCollected() {
    if (scoreBoard) scoreBoard->StarCollected();
}
void UIController::StarLost() {
    if (scoreBoard) scoreBoard->StarLost();
}
// Changes the banner without a change of state. RetryLevel puts it back to Record.
void UIController::NewAchievement() {
    if (bannerBoard) bannerBoard->SetState(BannerBoard::BannerState::NewAchievement);
}
void UIController::NewRecord() {
    if (bannerBoard) bannerBoard->SetState(BannerBoard::BannerState::NewRecord);
}
void UIController::ShowInfoText(std::string text) {
    if (infoText) infoText->ShowText(text);
}
void UIController::ShowInfoText(const std::string& text, float duration) {
    if (infoText) infoText->ShowText(text, duration);
}

void UIController::ShowLeftTouchSpot(bool show) {
    // The left spot is tied to the info text: turning it off hides the text too. The right spot
    // has no such tie.
    if (show) {
        // The object is made active before Show is called on it. On the way out nothing here
        // deactivates it.
        if (leftTouchSpot) leftTouchSpot->gameObject()->setActive(true);
    } else if (infoText) {
        infoText->Hide();
    }
    if (leftTouchSpot) leftTouchSpot->Show(show);
}
void UIController::ShowRightTouchSpot(bool show) {
    if (show && rightTouchSpot) rightTouchSpot->gameObject()->setActive(true);
    if (rightTouchSpot) rightTouchSpot->Show(show);
}
void UIController::ShowLevelInfo(World*, Level*) {}

void UIController::RetryPressed() {
    RetryLevel(true);
}
void UIController::RetryTutorial() {
    RetryLevel(true);
}
// Waits twice the menu's hide duration, so 0.25 seconds gives 0.5, and no menu gives 0; without
// delay it is 0.01. During the wait the score board is reset, the banner returns to Record and the
// state goes to Hidden, so the old level's results are off the screen before the reload.
void UIController::RetryLevel(bool withDelay) {
    const float menuTime = gameMenu ? gameMenu->MenuHideAnimationDuration : 0.0f;
    startCoroutine(UIBridge::RestartGameLevelAfterDelay(withDelay ? menuTime * 2.0f : kNoDelay));
    if (scoreBoard) scoreBoard->Reset();
    if (bannerBoard) bannerBoard->SetState(BannerBoard::BannerState::Record);
    SetUIState(UIState::Hidden);
}

void UIController::NextLevelPressed() {
    NextLevel(false);
}
void UIController::NextLevel(bool withDelay) {
    // A static flag, so it outlives this component when the scene changes. RetryLevel leaves it
    // alone.
    CamTarget::showIntro = true;
    // The short path leaves the state as it is, so the elements stay up until the next level
    // loads. NextLevelPressed takes this path.
    if (!withDelay) {
        startCoroutine(UIBridge::LoadNextLevelAfterDelay(kNoDelay));
        return;
    }
    const float menuTime = gameMenu ? gameMenu->MenuHideAnimationDuration : 0.0f;
    startCoroutine(UIBridge::LoadNextLevelAfterDelay(menuTime * 2.0f));
    SetUIState(UIState::Hidden);
}

void UIController::MainMenuPressed() {
    CamTarget::showIntro = true;
    // Even with no delay the exit goes through the coroutine, and the state does not change.
    startCoroutine(UIBridge::ExitToMainMenuAfterDelay(0.0f));
}

void UIController::AchievementsPressed() {
    // The hook is set elsewhere and may still be empty; then the press does nothing.
    if (UIBridge::showLevelAchievements)
        UIBridge::showLevelAchievements(UIBridge::GetAchievements(),
                                        UIBridge::GetAchievementAccomplishments());
}

// Binds names to methods so that they can be called by name. The strings do not follow a renamed
// method. SetUIState, RetryLevel, NextLevel, ResumeCountdownComplete and ShowLevelInfo have no
// entry and are reached from code only.
void UIController::registerOperations() {
    using U = UIController;
    engine::registerOperation<U>("Show", &U::Show);
    engine::registerOperation<U>("Hide", &U::Hide);
    engine::registerOperation<U>("PausePressed", &U::PausePressed);
    engine::registerOperation<U>("PauseIfPlaying", &U::PauseIfPlaying);
    engine::registerOperation<U>("ResumePressed", &U::ResumePressed);
    engine::registerOperation<U>("ResumeIfPaused", &U::ResumeIfPaused);
    engine::registerOperation<U>("GameOver", &U::GameOver);
    engine::registerOperation<U>("LevelCompleted", &U::LevelCompleted);
    engine::registerOperation<U>("SetProgressPercentage", &U::SetProgressPercentage);
    engine::registerOperation<U>("StarCollected", &U::StarCollected);
    engine::registerOperation<U>("StarLost", &U::StarLost);
    engine::registerOperation<U>("NewAchievement", &U::NewAchievement);
    engine::registerOperation<U>("NewRecord", &U::NewRecord);
    // The cast picks the overload with one argument, as the bare name would be ambiguous. The
    // timed overload is not registered.
    engine::registerOperation<U>("ShowInfoText",
                                 static_cast<void (U::*)(std::string)>(&U::ShowInfoText));
    engine::registerOperation<U>("ShowLeftTouchSpot", &U::ShowLeftTouchSpot);
    engine::registerOperation<U>("ShowRightTouchSpot", &U::ShowRightTouchSpot);
    engine::registerOperation<U>("RetryPressed", &U::RetryPressed);
    engine::registerOperation<U>("RetryTutorial", &U::RetryTutorial);
    engine::registerOperation<U>("NextLevelPressed", &U::NextLevelPressed);
    engine::registerOperation<U>("MainMenuPressed", &U::MainMenuPressed);
    engine::registerOperation<U>("AchievementsPressed", &U::AchievementsPressed);
}
