// The in-game canvases read the scorekeeper's state each frame; these build them in code over a
// started level and drive that state directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CanvasTestSupport.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Selectable.h"
#include "progression/Savings.h"
#include "progression/WorldsManager.h"
#include "sim/FunGridManager.h"
#include "ui/ingame/CompleteCanvas.h"
#include "ui/ingame/CountdownCanvas.h"
#include "ui/ingame/PauseCanvas.h"
#include "ui/ingame/RecordDisplay.h"

using canvas_test::child;
using canvas_test::makeCanvas;
using SK = Scorekeeping;

namespace {

class InGameCanvasesTest : public ::testing::Test {
  protected:
    engine::Engine e;
    void SetUp() override { engine::prefs().openInMemory(); }
};

TEST_F(InGameCanvasesTest, CountdownShowsNoDigitForAThirdOfASecondThenThreeTwoOneGo) {
    canvas_test::startLevel(e, 1, 2);
    auto* countdown = makeCanvas<CountdownCanvas>("Countdown");
    countdown->countDownText = child<engine::TextLabel>(countdown, "Text");
    SK::pause();
    e.frame();
    EXPECT_EQ(countdown->countDownText->text, "");

    SK::countdown = true;  // the play button of the game menu
    std::vector<std::string> shown;  // the texts in the order they appeared
    int frames = 0;
    int firstDigitFrame = 0;
    while (SK::paused && frames < 600) {
        e.frame();
        ++frames;
        const std::string& t = countdown->countDownText->text;
        if (!t.empty() && (shown.empty() || shown.back() != t)) {
            if (shown.empty()) firstDigitFrame = frames;
            shown.push_back(t);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "Go!"}));
    // 2.3 s after the press the level runs again (within the frame the sum of frame times
    // crosses it), released by the canvas itself.
    EXPECT_GE(frames, canvas_test::framesFor(2.3f));
    EXPECT_LE(frames, canvas_test::framesFor(2.3f) + 1);
    EXPECT_GT(firstDigitFrame, canvas_test::framesFor(0.3f));
    EXPECT_FALSE(SK::countdown);
    EXPECT_FALSE(FunGridManager::paused);
    EXPECT_EQ(countdown->countDownText->text, "");
    EXPECT_TRUE(countdown->done);
}

TEST_F(InGameCanvasesTest, StoredRecordShowsAPercentageOrStars) {
    struct Case {
        int record;
        const char* text;
        bool stars[3];
    };
    const Case cases[] = {
        {0, "0%", {false, false, false}},     {37, "37%", {false, false, false}},
        {100, "100%", {false, false, false}}, {200, "", {true, false, false}},
        {300, "", {true, true, false}},       {400, "", {true, true, true}},
    };
    canvas_test::startLevel(e, 1, 3);
    auto* pause = makeCanvas<PauseCanvas>("Pause");
    pause->recordValue = child<engine::TextLabel>(pause, "Value");
    pause->star1 = child<engine::Image>(pause, "Star1");
    pause->star2 = child<engine::Image>(pause, "Star2");
    pause->star3 = child<engine::Image>(pause, "Star3");
    pause->showCanvas(false);
    SK::pause();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        engine::prefs().deleteAll();
        if (c.record > 0) Savings::saveRecord(1, 3, c.record);
        e.frame();
        EXPECT_EQ(pause->recordScore, c.record);
        EXPECT_EQ(pause->recordValue->text, c.text);
        EXPECT_EQ(pause->star1->enabled(), c.stars[0]);
        EXPECT_EQ(pause->star2->enabled(), c.stars[1]);
        EXPECT_EQ(pause->star3->enabled(), c.stars[2]);
    }
}

TEST_F(InGameCanvasesTest, PauseButtonHidesDuringTheIntroAndPausesOnlyARunningLevel) {
    canvas_test::startLevel(e, 1, 2);
    auto* pause = makeCanvas<PauseCanvas>("Pause");
    std::string error;
    auto* animator = pause->gameObject()->addComponent<engine::Animator>();
    animator->setController(engine::AnimatorController::parse(
        R"({"parameters": [{"name": "visPause", "type": "bool"},
                            {"name": "visRekord", "type": "bool"}],
            "layers": [{"name": "Base", "states": [{"name": "idle"}]}]})",
        "pause.json", error));
    pause->animator = animator;
    pause->showCanvas(false);

    SK::introPlaying = true;
    e.frame();
    EXPECT_FALSE(animator->getBool("visPause"));
    SK::introPlaying = false;
    e.frame();
    EXPECT_TRUE(animator->getBool("visPause"));

    pause->pauseClick();
    EXPECT_TRUE(SK::paused);
    EXPECT_TRUE(FunGridManager::paused);
    e.frame();
    EXPECT_FALSE(animator->getBool("visPause"));
    EXPECT_TRUE(animator->getBool("visRekord"));

    // Over: a press does nothing.
    SK::resume();
    SK::gameover = true;
    pause->pauseClick();
    EXPECT_FALSE(SK::paused);
}

TEST_F(InGameCanvasesTest, CompletionCountsStarsOnlyForRecordsOfTwoThreeAndFourHundred) {
    struct Case {
        int record;
        int stars;
    };
    const Case cases[] = {{0, 0}, {99, 0}, {100, 0}, {150, 0}, {200, 1},
                          {250, 0}, {300, 2}, {400, 3}, {500, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        engine::prefs().deleteAll();
        Savings::saveRecord(2, 5, c.record);
        Savings::saveRecord(1, 1, 300);
        EXPECT_EQ(CompleteCanvas::countProgress().stars, c.stars + 2);
    }
    Savings::saveAchievement(1, 8, 0);
    Savings::saveAchievement(2, 8, 2);
    Savings::saveAchievement(2, 8, 1);
    EXPECT_EQ(CompleteCanvas::countProgress().achievements, 3);
}

TEST_F(InGameCanvasesTest, TheCompletionCanvasIsWhatTheScorekeeperShowsAtTheEnd) {
    canvas_test::startLevel(e, 2, 8);
    auto* complete = makeCanvas<CompleteCanvas>("Complete");
    complete->message = child<engine::TextLabel>(complete, "Message");
    complete->totalStars = child<engine::TextLabel>(complete, "Total");
    e.frame();
    EXPECT_FALSE(complete->canvasEnabled());
    SK::setPercent(100.0f);
    EXPECT_TRUE(SK::gameCompleted);
    EXPECT_TRUE(complete->show);
    EXPECT_TRUE(complete->canvasEnabled());
    EXPECT_TRUE(SK::showingCompleteScreen);
    EXPECT_EQ(complete->totalStars->text, "48");
    complete->hideComplete();
    EXPECT_FALSE(SK::showingCompleteScreen);
}

}  // namespace
