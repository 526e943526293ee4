/*
 * Plays short attempts against the static scorekeeper and checks what they leave behind: score,
 * record, achievements, analytics events, sounds and scene loads. An attempt begins in
 * startLevel(), which gives a new keeper its level and runs one frame, and ends when a test calls
 * setPercent(100) or gameOver(). The results are read back from static fields, from Savings and
 * from the recorded events, so state outlives a keeper and loops over cases clear what the next
 * case must not see. The transition tests add a folder of marker scenes, by which they tell what a
 * load has brought up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/media/Audio.h"
#include "platform/media/AudioController.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Prefs.h"
#include "progression/CamTarget.h"
#include "progression/LoadMenu.h"
#include "progression/Savings.h"
#include "progression/Scorekeeping.h"
#include "progression/WorldsManager.h"
#include "sim/FunGridManager.h"

namespace {

class ScorekeepingTest : public ::testing::Test {
  protected:
    // A member, so it exists before SetUp() reaches the prefs and creates objects, and each test
    // gets its own.
    engine::Engine engine;

    void SetUp() override {
        engine::prefs().openInMemory();
        // The gong and the music need the scene's audio controller.
        engine::createObject("Audio")->addComponent<engine::AudioController>();
    }

    // The numbers must be set before the frame runs, because the attempt starts inside it: the
    // level is looked up, the saved achievements are noted and the gong sounds. A test that wants
    // its own flags in place of the reset ones sets them after this call.
    Scorekeeping* startLevel(int world, int level, bool tutorial = false) {
        auto* keeper = engine::createObject("Scorekeeping")->addComponent<Scorekeeping>();
        keeper->worldNumber = world;
        keeper->levelNumber = level;
        keeper->isTutorial = tutorial;
        engine.frame();
        return keeper;
    }

    // Names of the sound items played since the last call.
    static std::vector<std::string> played() {
        std::vector<std::string> out;
        // Taken by reference, so that the clear below empties the recorder itself. With a copy,
        // the next call would report the same sounds again.
        auto& calls = engine::audio().recorder()->calls;
        for (const auto& c : calls)
            if (c.op == "play") out.push_back(c.name);
        calls.clear();
        return out;
    }

    // Picks alternate between 0 and 1, so win(3) gives 0, 1, 0 and neither number gets three
    // stars. Reaching 100 percent then decides the victory at once, without a frame.
    static void win(int stars) {
        for (int i = 0; i < stars; ++i) Scorekeeping::starpick(i % 2);
        Scorekeeping::setPercent(100.0f);
    }
};

TEST_F(ScorekeepingTest, VictoryScoresAHundredPlusAHundredPerStar) {
    const struct {
        int stars;
        int score;
        std::vector<std::string> sounds;
    } cases[] = {
        {0, 100, {}},
        {3, 400, {"star1", "star2", "star3"}},
        {4, 500, {"star1", "star2", "star3", "poenglyd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        // Without this the case would be measured against the record of the one before. With an
        // empty store, record is true for the case's own score.
        engine::prefs().deleteAll();
        startLevel(1, 2);
        // Throws away the gong of the attempt's start, so the next call returns the star sounds
        // alone.
        played();
        for (int i = 0; i < c.stars; ++i) Scorekeeping::starpick(i % 2);
        EXPECT_EQ(played(), c.sounds);
        // Just short of the goal is no victory: 99.9 is not rounded up to 100.
        Scorekeeping::setPercent(99.9f);
        EXPECT_FALSE(Scorekeeping::victory);
        Scorekeeping::setPercent(100.0f);
        EXPECT_TRUE(Scorekeeping::victory);
        EXPECT_EQ(Scorekeeping::score, c.score);
        EXPECT_TRUE(Scorekeeping::record);
        EXPECT_EQ(Savings::getRecord(1, 2), c.score);
        EXPECT_EQ(Savings::getStars(1, 2), c.stars);
        const auto* event = engine::analytics().last("victory");
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->entry("score"), c.score);
        EXPECT_EQ(event->entry("stars"), c.stars);
    }
}

TEST_F(ScorekeepingTest, VictoryIsDecidedOnceAndSendsEveryEntry) {
    startLevel(1, 3);  // its first rule (no double jumps) holds
    win(2);
    // Compared as a list, so the order of the entries counts as well as their values. The score is
    // 100 for arriving plus 2 * 100 for the stars.
    const std::vector<std::pair<std::string, int>> expected = {
        {"world", 1},           {"level", 3},  {"score", 300},          {"stars", 2},
        {"newAchievements", 1}, {"record", 1}, {"newLevelUnlocked", 0}, {"newWorldUnlocked", 0},
        {"gameCompleted", 0}};
    ASSERT_EQ(engine::analytics().events().size(), 1u);
    EXPECT_EQ(engine::analytics().events()[0].entries, expected);
    EXPECT_TRUE(engine::log().contains(
        "analytics victory world=1 level=3 score=300 stars=2 newAchievements=1 record=1 "
        "newLevelUnlocked=0 newWorldUnlocked=0 gameCompleted=0"));

    Scorekeeping::starpick(0);
    Scorekeeping::setPercent(100.0f);  // a second arrival changes nothing
    // The late star would have made it 400 if the second arrival had been scored again.
    EXPECT_EQ(Scorekeeping::score, 300);
    EXPECT_EQ(engine::analytics().events().size(), 1u);
}

// After level 8 of world 1 comes world 2, so the log says that the next level is not null and not
// locked. After level 8 of world 2 there is none, and the log says the game is completed.
TEST_F(ScorekeepingTest, LastLevelOfEachWorld) {
    const struct {
        int world;
        std::vector<std::string> lines;
        bool completed;
    } cases[] = {
        {1, {"nextLevel er ikke null...", "nextLevel er ikke låst..."}, false},
        {2, {"nextLevel er null, spillet er fullført..."}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        engine::resetStatics();
        engine::prefs().openInMemory();
        int shown = 0;
        // The hook refers to this pass's own counter, so it has to be set anew in each pass. It
        // returns true whenever it is called, and the counter shows that a completed game calls it
        // exactly once.
        Scorekeeping::showCompleteCanvas = [&] { return ++shown > 0; };
        startLevel(c.world, 8);
        win(1);
        auto lines = c.lines;
        // The analytics line is expected last, after the lines about the next level.
        lines.push_back(engine::analytics().last("victory")->line());
        EXPECT_EQ(Scorekeeping::logLines(), lines);
        EXPECT_EQ(Scorekeeping::gameCompleted, c.completed);
        EXPECT_EQ(shown, c.completed ? 1 : 0);
        EXPECT_EQ(engine::analytics().last("victory")->entry("gameCompleted"), c.completed);
    }
}

// A tie goes to the even neighbour: 36.5 gives 36 but 37.5 gives 38, and both 49.5 and 50.5 give
// 50. Rounding halves up would give 37 and 51 instead.
TEST_F(ScorekeepingTest, GameOverScoresTheRoundedPercentHalvesToEven) {
    const struct {
        float percent;
        int score;
    } cases[] = {{36.5f, 36}, {37.5f, 38}, {49.5f, 50}, {50.5f, 50}, {99.5f, 100}, {0.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        // Needed for the record entry to be 1 in each case: 50.5 scores the same 50 as the case
        // before it and would not beat it. With nothing stored, even a score of 0 counts as a
        // record.
        engine::prefs().deleteAll();
        startLevel(1, 1);
        Scorekeeping::setPercent(c.percent);
        Scorekeeping::gameOver();
        EXPECT_TRUE(Scorekeeping::gameover);
        EXPECT_EQ(Scorekeeping::score, c.score);
        EXPECT_EQ(Savings::getRecord(1, 1), c.score);
        const auto* event = engine::analytics().last("gameOver");
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->entries,
                  (std::vector<std::pair<std::string, int>>{
                      {"world", 1}, {"level", 1}, {"score", c.score}, {"record", 1}}));
    }
}

// 40.2 rounds to 40, which equals the stored record. A record must be beaten, not just reached, so
// the flag stays false.
TEST_F(ScorekeepingTest, AWorseGameOverLeavesTheStoreAlone) {
    engine::prefs().setInt(Savings::recordKey(1, 1), 40);
    startLevel(1, 1);
    Scorekeeping::setPercent(40.2f);
    Scorekeeping::gameOver();
    EXPECT_FALSE(Scorekeeping::record);
    EXPECT_EQ(Savings::getRecord(1, 1), 40);
    EXPECT_EQ(engine::analytics().last("gameOver")->entry("record"), 0);

    Scorekeeping::setPercent(90.0f);
    Scorekeeping::gameOver();  // only the first game over counts
    EXPECT_EQ(Scorekeeping::score, 40);
}

TEST_F(ScorekeepingTest, GameOverAfterVictoryStoresNothingNew) {
    startLevel(1, 4);
    win(2);
    ASSERT_EQ(Savings::getRecord(1, 4), 300);
    // A copy of the whole store, so that a change to any key by the game over below would show,
    // not just one to the record.
    const auto stored = engine::prefs().values();

    Scorekeeping::gameOver();
    EXPECT_TRUE(Scorekeeping::victory);
    EXPECT_TRUE(Scorekeeping::gameover);
    // The game over scores again, from the percent alone: 100 without the stars. That is below the
    // 300 stored by the victory, so the record stays.
    EXPECT_EQ(Scorekeeping::score, 100);
    EXPECT_TRUE(Scorekeeping::record);  // still the victory's
    EXPECT_EQ(engine::prefs().values(), stored);
}

TEST_F(ScorekeepingTest, AchievementsMetAreSavedAndCountedOnlyWhenNew) {
    // World 1, level 1: six jumps, no box landing, three stars for the second runner.
    engine::prefs().setInt(Savings::achievementKey(1, 1, 1), 1);
    // The store is filled before this call, because the achievements held at the start are noted
    // here and new ones are counted against them.
    startLevel(1, 1);
    EXPECT_EQ(Scorekeeping::achievementsAtStart, (std::array<bool, 3>{false, true, false}));
    Level* level = Scorekeeping::currentLevel;
    // The counter is set by hand instead of jumping six times. The rules read it when the victory
    // comes, so it must be set before win().
    level->levelAchievements->firstNinjaJumps = 6;
    win(0);
    EXPECT_EQ(Scorekeeping::newAchievements, 1);  // the jumps; the box rule was saved before
    EXPECT_TRUE(Scorekeeping::newAchievement);
    EXPECT_EQ(Savings::getAchievements(1, 1), (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(Scorekeeping::achievementAccomplishments(), (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(Scorekeeping::numberAchievementsAccomplished(), 2);
}

TEST_F(ScorekeepingTest, NoRuleHoldsNothingIsWritten) {
    startLevel(1, 1);
    // Breaks the box rule, which would otherwise hold from the start, since it asks for something
    // not to happen.
    Scorekeeping::currentLevel->levelAchievements->landedOnABox = true;
    Scorekeeping::setPercent(20.0f);
    Scorekeeping::gameOver();  // no rule holds without the level completed
    EXPECT_EQ(Scorekeeping::newAchievements, 0);
    EXPECT_FALSE(Scorekeeping::newAchievement);
    // Asks for the keys themselves: a rule saved as 0 would also read as not met, but would still
    // be a write.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(engine::prefs().hasKey(Savings::achievementKey(1, 1, i)));
}

TEST_F(ScorekeepingTest, AttemptStartResetsTheAttemptAndTheRuleSet) {
    startLevel(1, 1);
    win(3);
    Scorekeeping::paused = true;
    Scorekeeping::countdown = true;  // not the attempt's: kept
    Scorekeeping::currentLevel->levelAchievements->firstNinjaJumps = 9;
    // The static fields outlive the keeper, so the zeros below come from the new attempt's start
    // and not from this.
    engine::destroy(Scorekeeping::Instance()->gameObject());
    played();
    startLevel(1, 1);
    EXPECT_EQ(Scorekeeping::stars, 0);
    EXPECT_EQ(Scorekeeping::score, 0);
    EXPECT_EQ(Scorekeeping::percent, 0.0f);
    EXPECT_FALSE(Scorekeeping::victory || Scorekeeping::paused || Scorekeeping::record);
    EXPECT_TRUE(Scorekeeping::countdown);
    // The level and its rule set belong to the catalogue and serve each attempt again, so the
    // jumps counted before must be wiped at the start.
    EXPECT_EQ(Scorekeeping::currentLevel->levelAchievements->firstNinjaJumps, 0);
    // The first attempt saved the box rule, as no box was landed on. The nine jumps were entered
    // after its victory, too late to be saved, and the three stars were shared between both
    // numbers.
    EXPECT_EQ(Scorekeeping::achievementsAtStart, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(played(), std::vector<std::string>{"gong"});
}

TEST_F(ScorekeepingTest, InstructionFlagsFollowTheTutorialCount) {
    // Indexed by the count: true means the instructions are taken as shown already. They are given
    // at counts 1, 4 and 5.
    const bool skipped[] = {true, false, true, true, false, false};
    for (int count = 0; count < 6; ++count) {
        SCOPED_TRACE(count);
        Scorekeeping::tutorialCount = count;
        Scorekeeping::reset();
        EXPECT_EQ(Scorekeeping::firstRightJump, skipped[count]);
        EXPECT_EQ(Scorekeeping::firstLeftJump, skipped[count]);
        EXPECT_EQ(Scorekeeping::firstInstructionShown, skipped[count]);
        EXPECT_EQ(Scorekeeping::secondInstructionShown, skipped[count]);
    }
}

TEST_F(ScorekeepingTest, TutorialHoldsTheTrackAtSteps135And161) {
    Scorekeeping::tutorialCount = 1;
    auto* keeper = startLevel(1, 1, true);
    // Set after the first frame. Steps are not counted while the intro runs, nor while the track
    // is held, so both flags must be off before the loop.
    CamTarget::showIntro = false;
    FunGridManager::paused = false;
    // The frame in startLevel() may already have counted steps. Starting the loop from there makes
    // the call after it number 135 in either case.
    const int counted = Scorekeeping::fixedUpdateCount;
    for (int i = counted; i < 134; ++i) keeper->fixedUpdate();
    EXPECT_FALSE(FunGridManager::paused);
    keeper->fixedUpdate();
    EXPECT_EQ(Scorekeeping::fixedUpdateCount, 135);
    EXPECT_TRUE(FunGridManager::paused);
    EXPECT_TRUE(Scorekeeping::firstInstruction);

    keeper->fixedUpdate();  // held steps are not counted
    EXPECT_EQ(Scorekeeping::fixedUpdateCount, 135);
    Scorekeeping::rightTouchSpotPressed();
    EXPECT_FALSE(FunGridManager::paused);

    Scorekeeping::rightJump();
    // 26 more steps, from 135 to 161. They count again because pressing the touch spot has
    // released the track.
    for (int i = 135; i < 161; ++i) keeper->fixedUpdate();
    EXPECT_TRUE(FunGridManager::paused);
    EXPECT_TRUE(Scorekeeping::secondInstruction);
}

TEST_F(ScorekeepingTest, TutorialStepsPassWhenTheInstructionsAreSkippedOrTheIntroRuns) {
    Scorekeeping::tutorialCount = 2;
    auto* keeper = startLevel(1, 1, true);
    CamTarget::showIntro = false;
    // 200 steps go past both 135 and 161, so an instruction that was not skipped would have held
    // the track.
    for (int i = 0; i < 200; ++i) keeper->fixedUpdate();
    EXPECT_FALSE(FunGridManager::paused);
    EXPECT_FALSE(Scorekeeping::firstInstruction || Scorekeeping::secondInstruction);

    Scorekeeping::tutorialCount = 1;
    // Changing the count alone does nothing; reset() works the flags out from it. With count 1 the
    // instructions are due again, and the intro is what holds them back.
    Scorekeeping::reset();
    CamTarget::showIntro = true;
    for (int i = 0; i < 200; ++i) keeper->fixedUpdate();
    EXPECT_EQ(Scorekeeping::fixedUpdateCount, 0);
}

TEST_F(ScorekeepingTest, ApplicationPausePausesOnlyARunningLevel) {
    const struct {
        const char* name;
        bool tutorial;
        bool countdown;
        bool gameover;
        bool pauses;
    } cases[] = {
        {"running", false, false, false, true},
        {"counting down", false, true, false, false},
        {"lost", false, false, true, false},
        {"tutorial", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* keeper = startLevel(1, 1, c.tutorial);
        FunGridManager::paused = false;
        // Set in each case, since the start of an attempt leaves the countdown as it was.
        Scorekeeping::countdown = c.countdown;
        Scorekeeping::gameover = c.gameover;
        // The application coming back must not pause, even in the case where going away does.
        keeper->onApplicationPause(false);
        EXPECT_FALSE(Scorekeeping::paused);
        keeper->onApplicationPause(true);
        EXPECT_EQ(Scorekeeping::paused, c.pauses);
        EXPECT_EQ(FunGridManager::paused, c.pauses);
        engine::destroy(keeper->gameObject());
        engine.frame();
    }
    Scorekeeping::countdown = true;
    Scorekeeping::resume();
    // resume() ends the countdown too, unlike the start of an attempt.
    EXPECT_FALSE(Scorekeeping::paused || Scorekeeping::countdown || FunGridManager::paused);
}

TEST_F(ScorekeepingTest, ALevelOutsideTheCatalogueIsPlayedButNothingIsStored) {
    startLevel(3, 1);
    EXPECT_TRUE(engine::log().contains("Scorekeeping: no level 1 in world 3 in the catalogue"));
    // With no level to hang results on, the calls below must cope with null: the attempt is still
    // scored, but nothing reaches the store or the analytics.
    EXPECT_EQ(Scorekeeping::currentLevel, nullptr);
    Scorekeeping::starpick(1);
    Scorekeeping::landedOnABox();
    win(0);
    Scorekeeping::gameOver();
    EXPECT_TRUE(Scorekeeping::victory);
    EXPECT_EQ(Scorekeeping::score, 100);
    EXPECT_FALSE(Scorekeeping::record);
    EXPECT_TRUE(engine::prefs().values().empty());
    EXPECT_TRUE(engine::analytics().events().empty());
    EXPECT_EQ(Scorekeeping::getRecordString(), "Record: 0%");
}

// Up to 100 the record reads as a percent, so a win without stars shows 100%. Anything higher
// includes stars, and 400 becomes three asterisks.
TEST_F(ScorekeepingTest, RecordText) {
    const struct {
        int stored;  // -1: none
        std::string text;
    } cases[] = {
        {-1, "Record: 0%"}, {37, "Record: 37%"}, {100, "Record: 100%"}, {400, "Record: ***"}};
    for (const auto& c : cases) {
        engine::prefs().deleteAll();
        if (c.stored >= 0) engine::prefs().setInt(Savings::recordKey(2, 3), c.stored);
        startLevel(2, 3);
        EXPECT_EQ(Scorekeeping::getRecordString(), c.text);
    }
    Scorekeeping::currentLevel = nullptr;
    EXPECT_EQ(Scorekeeping::getRecordInt(), 0);
}

// Adds a data folder holding the scenes that the loads below end in. Each has a marker object, so
// finding the marker shows that the scene is up.
class ScorekeepingTransitionTest : public ScorekeepingTest {
  protected:
    SceneDir dir;
    void SetUp() override {
        ScorekeepingTest::SetUp();
        for (const char* name : {"LA0", "LA3", "LA4", "LB1", "MenuNewUI"}) dir.addMarkerScene(name);
        engine.setDataDir(dir.path());
    }
    bool showing(const std::string& scene) const { return engine.find("Scene" + scene) != nullptr; }
};

TEST_F(ScorekeepingTransitionTest, TimedLoadsWaitThenReplaceTheScene) {
    // The operations share one signature, so a member pointer picks the one to call. A tutorial
    // reloads LA0 whatever its level number says, and level 8 of world 1 goes on to LB1.
    const struct {
        const char* name;
        int world, level;
        bool tutorial;
        void (Scorekeeping::*op)(float);
        const char* target;
    } cases[] = {
        {"reload", 1, 3, false, &Scorekeeping::reload, "LA3"},
        {"reload tutorial", 1, 3, true, &Scorekeeping::reload, "LA0"},
        {"next", 1, 3, false, &Scorekeeping::nextLevel, "LA4"},
        {"next over a world's end", 1, 8, false, &Scorekeeping::nextLevel, "LB1"},
        {"menu", 1, 3, false, &Scorekeeping::menu, "MenuNewUI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* keeper = startLevel(c.world, c.level, c.tutorial);
        (keeper->*c.op)(0.5f);
        engine.runFrames(29);  // 0.483 s
        EXPECT_FALSE(showing(c.target));
        // 31 frames make 0.517 s, past the half second asked for.
        engine.runFrames(2);
        EXPECT_TRUE(showing(c.target));
        EXPECT_EQ(engine.activeScene()->name, c.target);
    }
}

TEST_F(ScorekeepingTransitionTest, AfterTheMenusAnimation) {
    auto* keeper = startLevel(1, 3);
    Scorekeeping::toMenu = false;
    keeper->menuAfterTransition();
    engine.frame();
    EXPECT_TRUE(showing("LA4"));

    // The load has taken the old keeper away with its scene, so the next part needs a new one.
    keeper = startLevel(1, 3);
    Scorekeeping::toMenu = true;
    keeper->menuAfterTransition();
    engine.frame();
    EXPECT_TRUE(showing("MenuNewUI"));

    keeper = startLevel(1, 3);
    keeper->reloadAfterTransition();
    engine.frame();
    EXPECT_TRUE(showing("LA3"));
}

TEST_F(ScorekeepingTransitionTest, NoNextLevelAfterTheLastLoadsNothing) {
    auto* keeper = startLevel(2, 8);
    Scorekeeping::toMenu = false;
    keeper->menuAfterTransition();
    keeper->nextLevel(0.0f);
    engine.runFrames(3);
    // A load would have replaced the scene and the keeper with it, so finding it shows that
    // neither call loaded anything.
    EXPECT_NE(engine.find("Scorekeeping"), nullptr);
    EXPECT_EQ(engine::log().count("nextLevel er null, spillet er fullført..."), 0u);
}

}  // namespace
