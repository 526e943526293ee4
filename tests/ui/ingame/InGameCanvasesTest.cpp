// The in-game canvases read the scorekeeper's state each frame; these build them in code over a
// started level and drive that state directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CanvasTestSupport.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/interface/Selectable.h"
#include "progression/LocalizationManager.h"
#include "progression/Savings.h"
#include "progression/WorldsManager.h"
#include "sim/FunGridManager.h"
#include "ui/ingame/AchievementsCanvas.h"
#include "ui/ingame/AchievementsCurtain.h"
#include "ui/ingame/CompleteCanvas.h"
#include "ui/ingame/CountdownCanvas.h"
#include "ui/ingame/GameMenuCanvas.h"
#include "ui/ingame/IntroCanvas.h"
#include "ui/ingame/PauseCanvas.h"
#include "ui/ingame/RecordDisplay.h"
#include "ui/ingame/ScoreCanvas.h"

using canvas_test::child;
using canvas_test::makeCanvas;
using SK = Scorekeeping;

namespace {

// Each test gets its own engine and a preference store held in memory, starts a level or fills the
// store, builds one canvas in code and wires its labels, images and animators by hand. It then
// writes the static Scorekeeping fields or calls the canvas directly, steps single frames and
// reads the widgets back. What is checked before the next frame is what a call must do at once;
// what is checked after it is what the canvas picks up in its frame update.
class InGameCanvasesTest : public ::testing::Test {
  protected:
    engine::Engine e;
    void SetUp() override { engine::prefs().openInMemory(); }
};

// The loop plays the player's wait: it steps frames until the canvas itself lifts the pause,
// noting every new text on the way, so both the order of the texts and their timing come from one
// run.
TEST_F(InGameCanvasesTest, CountdownShowsNoDigitForAThirdOfASecondThenThreeTwoOneGo) {
    canvas_test::startLevel(e, 1, 2);
    auto* countdown = makeCanvas<CountdownCanvas>("Countdown");
    countdown->countDownText = child<engine::TextLabel>(countdown, "Text");
    // The pause must come first, because the loop below runs only while the level is paused.
    SK::pause();
    e.frame();
    EXPECT_EQ(countdown->countDownText->text, "");

    SK::countdown = true;            // the play button of the game menu
    std::vector<std::string> shown;  // the texts in the order they appeared
    int frames = 0;
    int firstDigitFrame = 0;
    // The limit of 600 frames turns a countdown that never releases the level into a failed check
    // instead of an endless loop.
    while (SK::paused && frames < 600) {
        e.frame();
        ++frames;
        const std::string& t = countdown->countDownText->text;
        // Empty texts are skipped and a text that stays for many frames is stored once, so the
        // blank lead-in and the final clearing leave no entry in the list.
        if (!t.empty() && (shown.empty() || shown.back() != t)) {
            // Tested before the push, so only the first text sets it; if no text ever appears it
            // stays 0 and the lower bound below fails.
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
    // The end of the loop proves only that the scorekeeper is running again; the grid has a pause
    // flag of its own that must be released with it.
    EXPECT_FALSE(FunGridManager::paused);
    // No frame runs between the end of the loop and this check, so "Go!" has to be gone in the
    // very frame that releases the level.
    EXPECT_EQ(countdown->countDownText->text, "");
    EXPECT_TRUE(countdown->done);
}

// One number holds both kinds of record: 0 to 100 is shown as a percentage, while 200, 300 and 400
// stand for one, two and three stars and leave the text empty.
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
    // World and level must match those passed to saveRecord below, since the canvas looks up the
    // record of the running level.
    canvas_test::startLevel(e, 1, 3);
    auto* pause = makeCanvas<PauseCanvas>("Pause");
    pause->recordValue = child<engine::TextLabel>(pause, "Value");
    pause->star1 = child<engine::Image>(pause, "Star1");
    pause->star2 = child<engine::Image>(pause, "Star2");
    pause->star3 = child<engine::Image>(pause, "Star3");
    pause->showCanvas(false);
    // Paused once for all cases: the canvas has to read the record again in a frame during the
    // pause, not just when the pause begins.
    SK::pause();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Empties the store so that a case sees its own record and nothing from the case before.
        engine::prefs().deleteAll();
        // For 0 nothing is written, so the first case covers a level without a stored record,
        // which must read as 0 and show "0%".
        if (c.record > 0) Savings::saveRecord(1, 3, c.record);
        e.frame();
        EXPECT_EQ(pause->recordScore, c.record);
        EXPECT_EQ(pause->recordValue->text, c.text);
        EXPECT_EQ(pause->star1->enabled(), c.stars[0]);
        EXPECT_EQ(pause->star2->enabled(), c.stars[1]);
        EXPECT_EQ(pause->star3->enabled(), c.stars[2]);
    }
}

// Follows the two flags the canvas sets on its animator through intro, play and pause, then tries
// the button once the level is over.
TEST_F(InGameCanvasesTest, PauseButtonHidesDuringTheIntroAndPausesOnlyARunningLevel) {
    canvas_test::startLevel(e, 1, 2);
    auto* pause = makeCanvas<PauseCanvas>("Pause");
    std::string error;
    auto* animator = pause->gameObject()->addComponent<engine::Animator>();
    // The controller declares both flags and has a single idle state without transitions, so the
    // flags are all there is to observe.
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

    // The click pauses scorekeeper and grid at once; the animator flags follow in the next frame,
    // when the button goes and the record comes.
    pause->pauseClick();
    EXPECT_TRUE(SK::paused);
    EXPECT_TRUE(FunGridManager::paused);
    e.frame();
    EXPECT_FALSE(animator->getBool("visPause"));
    EXPECT_TRUE(animator->getBool("visRekord"));

    // Over: a press does nothing.
    SK::resume();
    // The level was resumed first, so the pause flag is false before the press and only the
    // game-over flag can keep it that way.
    SK::gameover = true;
    pause->pauseClick();
    EXPECT_FALSE(SK::paused);
}

// Stars come from exact values, not from ranges: 200 gives 1, 300 gives 2 and 400 gives 3, while
// 250 and 500 give none although they lie above a star value.
TEST_F(InGameCanvasesTest, CompletionCountsStarsOnlyForRecordsOfTwoThreeAndFourHundred) {
    struct Case {
        int record;
        int stars;
    };
    const Case cases[] = {{0, 0},   {99, 0},  {100, 0}, {150, 0}, {200, 1},
                          {250, 0}, {300, 2}, {400, 3}, {500, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        engine::prefs().deleteAll();
        Savings::saveRecord(2, 5, c.record);
        // A second level with a fixed 2 stars shows that the count is a sum over levels: a record
        // of 400 gives 3 + 2 = 5, one of 250 gives 0 + 2 = 2.
        Savings::saveRecord(1, 1, 300);
        EXPECT_EQ(CompleteCanvas::countProgress().stars, c.stars + 2);
    }
    // Three marks on two levels, saved out of index order; the store was emptied in the last pass
    // of the loop, so exactly these are counted.
    Savings::saveAchievement(1, 8, 0);
    Savings::saveAchievement(2, 8, 2);
    Savings::saveAchievement(2, 8, 1);
    EXPECT_EQ(CompleteCanvas::countProgress().achievements, 3);
}

// Uses level 8 of world 2, the last of the game, because finishing any other level must not bring
// up this canvas.
TEST_F(InGameCanvasesTest, TheCompletionCanvasIsWhatTheScorekeeperShowsAtTheEnd) {
    canvas_test::startLevel(e, 2, 8);
    auto* complete = makeCanvas<CompleteCanvas>("Complete");
    complete->message = child<engine::TextLabel>(complete, "Message");
    complete->totalStars = child<engine::TextLabel>(complete, "Total");
    e.frame();
    EXPECT_FALSE(complete->canvasEnabled());
    // No frame follows before the checks, so the scorekeeper has to open the canvas from within
    // setPercent.
    SK::setPercent(100.0f);
    EXPECT_TRUE(SK::gameCompleted);
    EXPECT_TRUE(complete->show);
    EXPECT_TRUE(complete->canvasEnabled());
    EXPECT_TRUE(SK::showingCompleteScreen);
    // The total is the number of stars that can be won: 2 worlds of 8 levels with 3 stars each
    // make 48.
    EXPECT_EQ(complete->totalStars->text, "48");
    // Closing the canvas also clears the scorekeeper's flag, which would otherwise still report
    // the screen as showing.
    complete->hideComplete();
    EXPECT_FALSE(SK::showingCompleteScreen);
}

}  // namespace

namespace {

// A game menu with its title, buttons and marks, without animations.
struct MenuParts {
    GameMenuCanvas* menu = nullptr;
    // The object that carries the medal image; the menu's newAchievement refers to the same one,
    // so a test can see whether the menu switches it on.
    engine::GameObject* achievementHolder = nullptr;
};
// Call it with an engine alive and, for tests that depend on a level, after startLevel. The menu
// comes back closed and with its marks off, so whatever is visible later was switched on by the
// menu itself.
MenuParts makeMenu() {
    MenuParts parts;
    auto* m = makeCanvas<GameMenuCanvas>("GameMenu");
    m->title = child<engine::TextLabel>(m, "Title");
    m->titleShadow = child<engine::TextLabel>(m, "TitleShadow");
    m->playButton = child<engine::Button>(m, "Play");
    m->nextButton = child<engine::Button>(m, "Next");
    m->replayButton = child<engine::Button>(m, "Replay");
    m->achievementsButtonA1 = child<engine::Image>(m, "A1");
    m->achievementsButtonA2 = child<engine::Image>(m, "A2");
    m->achievementsButtonA3 = child<engine::Image>(m, "A3");
    for (engine::Image* mark : {m->achievementsButtonA1.get(), m->achievementsButtonA2.get(),
                                m->achievementsButtonA3.get()})
        mark->setEnabled(false);  // as the scene places them
    m->newAchievementImage = child<engine::Image>(m, "Medal");
    parts.achievementHolder = m->newAchievementImage->gameObject();
    m->newAchievement = parts.achievementHolder;
    m->worldComplete = child<engine::Image>(m, "WorldComplete")->gameObject();
    // Indexed by world number minus one: world 1 is red and world 2 green.
    m->worldColors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    m->showCanvas(false);
    parts.menu = m;
    return parts;
}

}  // namespace

// Each case wins a level with 100 % and checks what the menu prepares in the next frame, then
// counts the frames until it shows itself.
TEST_F(InGameCanvasesTest, VictoryTitleAndNextButtonByLevelAndRecord) {
    struct Case {
        const char* what;
        int world, level;
        int storedRecord;  // before the attempt
        const char* title;
        bool shadowed;  // the shadow copy holds the title too
        bool next;
        bool worldBanner;  // "World complete" under the title
    };
    // A stored 400 is the three-star record, so a win cannot improve on it and the title is the
    // plain victory. At the end of the game the title is the same with or without a record, there
    // is no next level to offer, and the world banner stays off.
    const Case cases[] = {
        {"a new record", 1, 3, 0, "NewRecord", false, true, false},
        {"no new record", 1, 3, 400, "Victory0", true, true, false},
        {"the last level of world 1", 1, 8, 0, "NewRecord", false, true, true},
        {"the last level of the game, a new record", 2, 8, 0, "GameCompleted", false, false, false},
        {"the last level of the game, no record", 2, 8, 400, "GameCompleted", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so that no level, menu or victory of the case before is
        // still around; the fixture's own engine is not stepped here.
        engine::Engine fresh;
        engine::prefs().openInMemory();
        // Saved before the level starts, so that it counts as the earlier best when the win is
        // judged; for 0 the level has no stored record.
        if (c.storedRecord) Savings::saveRecord(c.world, c.level, c.storedRecord);
        canvas_test::startLevel(fresh, c.world, c.level);
        MenuParts parts = makeMenu();
        GameMenuCanvas* m = parts.menu;
        fresh.frame();
        SK::setPercent(100.0f);
        // Title, buttons and banner are ready one frame after the win, well before the menu opens.
        fresh.frame();
        EXPECT_EQ(m->title->text, LocalizationManager::GetString(c.title));
        EXPECT_EQ(m->titleShadow->text, c.shadowed ? m->title->text : "");
        EXPECT_EQ(m->nextButton->gameObject()->activeSelf(), c.next);
        EXPECT_EQ(m->worldComplete->activeSelf(), c.worldBanner);
        EXPECT_FALSE(m->playButton->gameObject()->activeSelf());
        // The menu comes 1.5 s after the victory.
        int frames = 0;
        while (!m->showing && frames < 300) {
            fresh.frame();
            ++frames;
        }
        // 1.5 s at 60 frames per second are 90 frames; the tolerance covers the frame already
        // spent above and rounding in the summed frame times.
        EXPECT_NEAR(frames, 90, 2);
    }
}

// Takes the menu from running level to pause and back through its play button, with the second
// achievement of the level already saved.
TEST_F(InGameCanvasesTest, PauseShowsPlayAndHidesNextAndMarksTakeTheWorldColour) {
    canvas_test::startLevel(e, 2, 4);
    // Index 1 is the second achievement, so A2 is the one mark that may light up.
    Savings::saveAchievement(2, 4, 1);
    MenuParts parts = makeMenu();
    GameMenuCanvas* m = parts.menu;
    e.frame();
    // While the level runs the medal is off: an achievement saved beforehand is not a new one.
    EXPECT_FALSE(parts.achievementHolder->activeSelf());
    EXPECT_EQ(m->title->text, "");
    SK::pause();
    e.frame();
    e.frame();
    EXPECT_TRUE(m->showing);
    EXPECT_EQ(m->title->text, LocalizationManager::GetString("Pause"));
    EXPECT_EQ(m->titleShadow->text, m->title->text);
    EXPECT_TRUE(m->playButton->gameObject()->activeSelf());
    EXPECT_FALSE(m->nextButton->gameObject()->activeSelf());
    EXPECT_FALSE(m->achievementsButtonA1->enabled());
    EXPECT_TRUE(m->achievementsButtonA2->enabled());
    // World 2 takes the second entry of worldColors, green.
    EXPECT_EQ(m->achievementsButtonA2->color, (engine::Rgba{0, 1, 0, 1}));
    EXPECT_FALSE(m->achievementsButtonA3->enabled());

    // Not armed yet: play does nothing; armed, it starts the countdown and clears the marks.
    m->playClick();
    EXPECT_FALSE(SK::countdown);
    // Set by hand here; until it is true the menu ignores its buttons, as the press above shows.
    m->clickready = true;
    m->playClick();
    EXPECT_TRUE(SK::countdown);
    // playClick clears the marks itself, before any frame; the title and the showing flag wait for
    // the next frame.
    EXPECT_FALSE(m->achievementsButtonA2->enabled());
    e.frame();
    EXPECT_FALSE(m->showing);
    EXPECT_EQ(m->title->text, "");
}

// No level is started: the panel works from its own world and level numbers and the store.
// Achievements 0 and 2 are saved, so the middle row is the grey one.
TEST_F(InGameCanvasesTest, AchievementsPanelTintsWhatIsSavedAndGreysTheRest) {
    Savings::saveAchievement(1, 2, 0);
    Savings::saveAchievement(1, 2, 2);
    auto* panel = makeCanvas<AchievementsCanvas>("Achievements");
    panel->achievementSuperTitleText = child<engine::TextLabel>(panel, "Title");
    panel->titleBG = child<engine::Image>(panel, "TitleBG");
    engine::TextLabel* texts[3];
    engine::Image* images[3];
    for (int i = 0; i < 3; ++i) {
        texts[i] = child<engine::TextLabel>(panel, "Text" + std::to_string(i));
        images[i] = child<engine::Image>(panel, "Image" + std::to_string(i));
    }
    panel->achievement1Text = texts[0];
    panel->achievement2Text = texts[1];
    panel->achievement3Text = texts[2];
    panel->achievement1Image = images[0];
    panel->achievement2Image = images[1];
    panel->achievement3Image = images[2];
    panel->inactiveColor = {1, 1, 1, 0.25f};
    panel->inactiveTextColor = {1, 1, 1, 0.45f};
    // One colour is enough, as world 1 uses index 0.
    panel->worldColors = {{0.9f, 0.5f, 0.1f, 1}};
    // Both numbers must be set before showCanvas(true), which fills in texts and colours at once
    // without waiting for a frame.
    panel->worldNumber = 1;
    panel->levelNumber = 2;
    EXPECT_FALSE(panel->canvasEnabled());
    panel->showCanvas(true);
    EXPECT_TRUE(panel->canvasEnabled());
    EXPECT_EQ(panel->achievementSuperTitleText->text,
              LocalizationManager::GetString("World1") + " " +
                  LocalizationManager::GetString("Level") + " 2");
    const auto& rules = WorldsManager::Instance().GetLevelInWorld(1, 2)->levelAchievements;
    const engine::Rgba tint{0.9f, 0.5f, 0.1f, 1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i]->text, rules->GetAchievementTexts()[static_cast<std::size_t>(i)]);
        // Matches the two saves at the top: 0 and 2 take the world colour, 1 keeps the inactive
        // ones, which differ for text and image.
        const bool saved = i != 1;
        EXPECT_EQ(texts[i]->color, saved ? tint : panel->inactiveTextColor);
        EXPECT_EQ(images[i]->color, saved ? tint : panel->inactiveColor);
    }
    EXPECT_EQ(panel->titleBG->color, tint);
}

// The curtain gets its texts and flags directly and needs neither level nor store. An achievement
// not met keeps its text and is only dimmed, to an alpha of 0.3.
TEST_F(InGameCanvasesTest, CurtainFadesTheAchievementsNotYetMet) {
    auto* curtain = engine::createObject("Curtain")->addComponent<AchievementsCurtain>();
    curtain->firstText = child<engine::TextLabel>(curtain, "T1");
    curtain->secondText = child<engine::TextLabel>(curtain, "T2");
    curtain->thirdText = child<engine::TextLabel>(curtain, "T3");
    curtain->firstContainer = child<engine::CanvasGroup>(curtain, "C1");
    curtain->secondContainer = child<engine::CanvasGroup>(curtain, "C2");
    curtain->thirdContainer = child<engine::CanvasGroup>(curtain, "C3");
    curtain->SetAchievements({"a", "b", "c"}, {true, false, true});
    EXPECT_EQ(curtain->secondText->text, "b");
    EXPECT_FLOAT_EQ(curtain->firstContainer->alpha, 1.0f);
    EXPECT_FLOAT_EQ(curtain->secondContainer->alpha, 0.3f);
    EXPECT_FLOAT_EQ(curtain->thirdContainer->alpha, 1.0f);
}

namespace {
// Puts an animator on a new child of the given component. The parameters string is pasted into a
// JSON array as it is, so it must be a comma-separated list of JSON objects.
engine::Animator* animatorWith(engine::Component* parent, const std::string& name,
                               const std::string& parameters) {
    std::string error;
    auto* a = engine::createObject(name, &parent->transform())->addComponent<engine::Animator>();
    a->setController(engine::AnimatorController::parse(
        R"({"parameters": [)" + parameters +
            R"(], "layers": [{"name": "Base", "states": [{"name": "idle"}]}]})",
        name + ".json", error));
    // Reports a typing error in the parameters where it happens; the test goes on, since EXPECT
    // does not stop it.
    EXPECT_EQ(error, "");
    return a;
}
}  // namespace

// Walks the canvas through three stages, a running score, a death and the way out of the scene,
// and reads the values it hands to its animators after one frame each.
TEST_F(InGameCanvasesTest, ScoreDrivesItsAnimationsUntilTheMenuLeads) {
    canvas_test::startLevel(e, 1, 2);
    auto* score = makeCanvas<ScoreCanvas>("Score");
    score->scoreText = child<engine::TextLabel>(score, "Text");
    score->percent =
        animatorWith(score, "Percent",
                     R"({"name": "score", "type": "int"}, {"name": "stars", "type": "int"},
                                     {"name": "dead", "type": "bool"}, {"name": "victory", "type": "bool"})");
    // NewRecord starts as true, so that the false expected at the end can only come from the
    // canvas.
    score->newRecord = animatorWith(score, "NewRecord",
                                    R"({"name": "NewRecord", "type": "bool", "default": true},
                                       {"name": "Score", "type": "int"})");
    engine::Animator* stars[3];
    for (int i = 0; i < 3; ++i)
        stars[i] =
            animatorWith(score, "Star" + std::to_string(i), R"({"name": "star", "type": "bool"})");
    score->star1 = stars[0];
    score->star2 = stars[1];
    score->star3 = stars[2];
    score->showCanvas(false);

    SK::setPercent(36.5f);  // rounded half to even: 36
    SK::stars = 2;
    e.frame();
    EXPECT_EQ(score->scoreText->text, "36%");
    EXPECT_EQ(score->percent->getInteger("score"), 36);
    EXPECT_EQ(score->percent->getInteger("stars"), 2);
    // The new-record animator gets percentage and stars in one number: 36 + 2 = 38.
    EXPECT_EQ(score->newRecord->getInteger("Score"), 38);
    EXPECT_TRUE(stars[0]->getBool("star"));
    EXPECT_TRUE(stars[1]->getBool("star"));
    EXPECT_FALSE(stars[2]->getBool("star"));

    SK::gameOver();
    e.frame();
    EXPECT_TRUE(score->percent->getBool("dead"));
    EXPECT_FALSE(stars[0]->getBool("star"));  // a death takes the stars away

    // From here on the canvas stops passing on the real score and sets the animators back to zero,
    // although the level has not been restarted.
    SK::readyToRestart = true;  // a menu button leads out of the scene
    e.frame();
    EXPECT_EQ(score->percent->getInteger("score"), 0);
    EXPECT_EQ(score->percent->getInteger("stars"), 0);
    EXPECT_FALSE(score->newRecord->getBool("NewRecord"));
}

// The title is put together from the world and level of the running game, here 2 and 5, and the
// animator flag has to follow the camera intro both ways, one frame after each change.
TEST_F(InGameCanvasesTest, IntroNamesTheLevelAndFollowsTheCameraIntro) {
    canvas_test::startLevel(e, 2, 5);
    auto* intro = makeCanvas<IntroCanvas>("Intro");
    intro->introText = child<engine::TextLabel>(intro, "Text");
    intro->introTextShadow = child<engine::TextLabel>(intro, "Shadow");
    intro->skipText = child<engine::TextLabel>(intro, "Skip");
    intro->animator = animatorWith(intro, "Anim", R"({"name": "intro", "type": "bool"})");
    SK::introPlaying = true;
    e.frame();
    const std::string title = LocalizationManager::GetString("World2") + " " +
                              LocalizationManager::GetString("Level") + " 5";
    EXPECT_EQ(intro->introText->text, title);
    EXPECT_EQ(intro->introTextShadow->text, title);
    EXPECT_EQ(intro->skipText->text, LocalizationManager::GetString("TapToSkip"));
    EXPECT_TRUE(intro->animator->getBool("intro"));
    SK::introPlaying = false;
    e.frame();
    EXPECT_FALSE(intro->animator->getBool("intro"));
}
