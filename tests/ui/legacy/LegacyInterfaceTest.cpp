// The older in-game interface, as the level frame ships it.
#include <gtest/gtest.h>

#include <string>

#include "game/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Selectable.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Prefs.h"
#include "ui/legacy/BannerBoard.h"
#include "ui/legacy/GUIElement.h"
#include "ui/legacy/GameMenu.h"
#include "ui/legacy/ResumeCountdown.h"
#include "ui/legacy/UIController.h"

using State = UIController::UIState;

namespace {

// Every test gets the whole interface instantiated from the data folder and drives it through its
// UIController. State changes show in the hidden flags at once, while countdowns, info periods and
// fades need frames, 60 to the second.
class LegacyInterfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The component types and the data folder have to be set before the instantiate call
        // below, which builds the interface from both.
        registerGameComponents();
        eng.setDataDir(TAMBERLO_SOURCE_DATA);
        engine::prefs().openInMemory();
        engine::GameObject* root = engine::instantiate("frame/LegacyInterface");
        ASSERT_NE(root, nullptr);
        ui = root->getComponent<UIController>();
        ASSERT_NE(ui, nullptr);
        // One frame lets the elements start. The log is emptied after it, so the tests can count
        // lines from zero.
        eng.frame();
        engine::log().clear();
    }

    // Six letters, one per element of the state table: S shown, H hidden.
    std::string shown() const {
        // Reads the hidden flag and not the alpha: the flag changes inside SetUIState, while the
        // visible fade takes further frames. The letters therefore need no frame between the
        // change and the check.
        const auto mark = [](const GUIElement* e) { return e->hidden ? 'H' : 'S'; };
        return {mark(ui->pauseButton.get()), mark(ui->bannerBoard->record.get()),
                mark(ui->scoreBoard.get()),  mark(ui->scoreBoardEndless.get()),
                mark(ui->gameMenu.get()),    mark(ui->infoText.get())};
    }
    // This button sits inside the game menu and has a flag of its own, which the six letters do
    // not cover.
    bool achievementsButtonShown() const { return !ui->gameMenu->achievmentsButton->hidden; }

    engine::Engine eng;
    UIController* ui = nullptr;
};

TEST_F(LegacyInterfaceTest, StartsHiddenAndTheGameNeverMovesIt) {
    EXPECT_EQ(ui->currentState, State::Hidden);
    EXPECT_EQ(shown(), "HHHHHH");
    eng.runFrames(120);
    EXPECT_EQ(ui->currentState, State::Hidden);
    EXPECT_TRUE(engine::log().lines().empty());
}

// Each row is reached from the same starting point, so a letter shows what that one state does.
// Playing leaves the info text at S, while Paused turns it to H.
TEST_F(LegacyInterfaceTest, EachStateShowsAndHidesItsSixElements) {
    // From Hidden with the info text shown, so that "unchanged" can be told from "hidden".
    struct Case {
        State state;
        const char* elements;  // pause, banners, score, endless score, menu, info
        bool achievementsButton;
    };
    const Case cases[] = {
        {State::Playing, "SHSSHS", false},     {State::Paused, "HSSSSH", true},
        {State::Countdown, "HHSSHH", false},   {State::Done, "HSSHSH", true},
        {State::DoneEndless, "HSSSSH", false}, {State::PausedEndless, "HSSSSH", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UIController::stateName(c.state));
        // Hidden resets the first five elements but does not touch the info text, which is why the
        // text is shown by hand before each case.
        ui->SetUIState(State::Hidden);
        ui->infoText->Show();
        ui->SetUIState(c.state);
        EXPECT_EQ(shown(), c.elements);
        EXPECT_EQ(achievementsButtonShown(), c.achievementsButton);
    }
    ui->SetUIState(State::Playing);
    ui->infoText->Show();
    ui->SetUIState(State::Hidden);
    EXPECT_EQ(shown(), "HHHHHS");  // Hidden leaves the info text alone

    // A value without a name is logged as its number.
    ui->SetUIState(static_cast<State>(7));  // stored and logged, nothing moves
    EXPECT_EQ(static_cast<int>(ui->currentState), 7);
    EXPECT_EQ(shown(), "HHHHHS");
    EXPECT_EQ(engine::log().lines().back().text, "UIController going from Hidden to 7");
}

// The second call asks for the state already held, so the log keeps its single line.
TEST_F(LegacyInterfaceTest, OnlyAChangeOfStateIsLogged) {
    ui->SetUIState(State::Playing);
    ui->SetUIState(State::Playing);
    EXPECT_EQ(engine::log().count("UIController going from Hidden to Playing"), 1u);
    EXPECT_EQ(engine::log().lines().size(), 1u);
}

TEST_F(LegacyInterfaceTest, TheCountdownCountsOpenHalfSecondsAndRestarts) {
    ResumeCountdown& c = *ui->resumeGameCountdown;
    // Shown directly, without a change of state, to look at the steps of the countdown on their
    // own.
    c.Show();
    EXPECT_FLOAT_EQ(c.countDownInSeconds, 2.3f);
    // One frame takes off 1/60 s. The first frame gives 2.0, on the open end of the interval, and
    // the second gives about 1.983, inside it.
    c.countDownInSeconds = 2.0f + 1.0f / 60.0f;  // the next frame lands on exactly 2.0
    eng.frame();
    EXPECT_TRUE(c.three->hidden) << "2.0 is outside (1.5, 2.0)";
    eng.frame();
    EXPECT_FALSE(c.three->hidden);
    c.three->hidden = true;  // shown again every frame of its half second
    eng.frame();
    EXPECT_FALSE(c.three->hidden);

    ui->PausePressed();
    ui->ResumePressed();
    eng.runFrames(30);
    // Half a second has gone by, so the countdown would stand near 1.8 if the second press did not
    // restart it.
    ui->ResumePressed();  // again while counting down: from the top
    EXPECT_FLOAT_EQ(c.countDownInSeconds, 2.3f);
    EXPECT_EQ(ui->currentState, State::Countdown);
    // 137 frames are 2.283 s and leave about 0.017 s of the 2.3. Frame 138 would land on zero give
    // or take rounding, so the test steps two frames and is surely past the end.
    eng.runFrames(137);  // 2.28 s
    EXPECT_EQ(ui->currentState, State::Countdown);
    EXPECT_FALSE(c.go->hidden);
    eng.runFrames(2);
    EXPECT_EQ(ui->currentState, State::Playing);
    EXPECT_TRUE(c.go->hidden);
    EXPECT_TRUE(c.done);
    // The completion callback is dropped once the countdown has finished.
    EXPECT_TRUE(c.OnCompletionDelegate.empty());
}

TEST_F(LegacyInterfaceTest, StarsStayBetweenNoneAndThree) {
    ScoreBoard& b = *ui->scoreBoard;
    ui->SetUIState(State::Playing);
    // One more than there are stars: the count stops at 3.
    for (int i = 0; i < 4; ++i) ui->StarCollected();
    EXPECT_EQ(b.numStars, 3);
    EXPECT_FALSE(b.firstStar->hidden || b.secondStar->hidden || b.thirdStar->hidden);
    EXPECT_FALSE(b.starsPanel->hidden);
    for (int i = 0; i < 3; ++i) ui->StarLost();
    EXPECT_TRUE(b.starsPanel->hidden);
    // Shown by hand while the count is 0, so the next loss has something to hide although it
    // cannot lower the count.
    b.firstStar->Show();
    ui->StarLost();  // at none: the first star hides again
    EXPECT_EQ(b.numStars, 0);
    EXPECT_TRUE(b.firstStar->hidden);
}

TEST_F(LegacyInterfaceTest, TheProgressReadOutHasTwoDigits) {
    const ScoreBoard& b = *ui->scoreBoard;
    // The first label takes the tens and the second the units: 42 gives "4" and "2". Below ten the
    // first is empty rather than "0", 100 puts "10" in it, and anything higher reads as 100.
    const std::pair<int, std::pair<const char*, const char*>> cases[] = {
        {7, {"", "7"}}, {42, {"4", "2"}}, {100, {"10", "0"}}, {120, {"10", "0"}}};
    for (const auto& [percent, labels] : cases) {
        ui->SetProgressPercentage(percent);
        EXPECT_EQ(b.centiLabel->text, labels.first) << percent;
        EXPECT_EQ(b.milliLabel->text, labels.second) << percent;
    }
}

TEST_F(LegacyInterfaceTest, ANewInfoTextRestartsItsPeriod) {
    InfoText& info = *ui->infoText;
    ui->ShowInfoText("GHOST!");
    eng.runFrames(120);  // 2 s of 3
    ui->ShowInfoText("AGAIN");
    EXPECT_EQ(info.textLabel->text, "AGAIN");
    eng.runFrames(120);  // 4 s after the first: the first period would have ended
    EXPECT_FALSE(info.hidden);
    // The second text began at 2 s and lasts until 5 s. 120 + 120 + 65 frames are about 5.08 s, a
    // few frames beyond that.
    eng.runFrames(65);
    EXPECT_TRUE(info.hidden);
}

// The same menu goes through all the outcomes without a reset, so each call has to undo the
// buttons the one before it left: pausing after a defeat must bring the resume button back.
TEST_F(LegacyInterfaceTest, TheGameMenuTellsPauseVictoryAndDefeat) {
    GameMenu& m = *ui->gameMenu;
    ui->LevelCompleted(true);
    EXPECT_EQ(m.mainTextLabel->text, "Victory!");
    EXPECT_TRUE(m.nextButton->gameObject()->activeSelf());
    EXPECT_FALSE(m.resumeButton->gameObject()->activeSelf());
    // With true the next button is visible but cannot be pressed; the call with false below
    // enables it.
    EXPECT_FALSE(m.nextButton->getComponent<engine::Button>()->interactable);
    ui->LevelCompleted(false);
    EXPECT_TRUE(m.nextButton->getComponent<engine::Button>()->interactable);
    ui->GameOver(false);
    EXPECT_EQ(m.mainTextLabel->text, "Game over");
    EXPECT_FALSE(m.nextButton->gameObject()->activeSelf());
    ui->PausePressed();
    EXPECT_EQ(m.mainTextLabel->text, "Paused");
    EXPECT_TRUE(m.resumeButton->gameObject()->activeSelf());
    EXPECT_EQ(m.currentMainButton.get(), m.resumeButton.get());
    EXPECT_EQ(ui->currentState, State::Paused);
}

TEST_F(LegacyInterfaceTest, HiddenElementsFadeOutAndLetPressesThrough) {
    ui->SetUIState(State::Paused);
    // One second is longer than the fade, which has to end on exactly 1 or 0 for these comparisons
    // to hold. Blocking of presses follows along with it.
    eng.runFrames(60);
    auto* group = ui->gameMenu->getComponent<engine::CanvasGroup>();
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->blocksRaycasts);
    ui->Hide();
    eng.runFrames(60);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
}

}  // namespace
