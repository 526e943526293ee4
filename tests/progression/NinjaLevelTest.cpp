/*
 * Drives the level frame's rules by hand: which runner leads, where the record marker stands, how
 * progress, victory and completion follow from runner positions, and what the tutorial changes. A
 * test stores any record it needs, calls build(), which runs one frame so that everything starts,
 * then releases and places the runners and calls update() itself. Results are read from static
 * score fields, the level's own statics, the recorded audio calls and the preference store. The
 * second fixture tests the marker's fading, which advances with whole engine frames instead of
 * hand calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneDir.h"
#include "game/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Audio.h"
#include "platform/media/Rendering.h"
#include "platform/storage/Prefs.h"
#include "presentation/FunCam.h"
#include "progression/CamTarget.h"
#include "progression/NinjaLevel.h"
#include "progression/RecordIndicator.h"
#include "progression/Savings.h"
#include "progression/Scorekeeping.h"
#include "runners/NinjaKembo.h"

namespace {

// A level frame over two runners, driven by hand: the runners' own steps never run (they stay
// held by the intro until a test releases them), and each test moves them where it needs them.
class NinjaLevelTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    NinjaLevel* level = nullptr;
    NinjaKembo* front = nullptr;
    NinjaKembo* rear = nullptr;
    FunCam* cam = nullptr;
    engine::GameObject* marker = nullptr;

    void SetUp() override { engine::prefs().openInMemory(); }

    // Creates the objects as world 1, level 2 and runs their first frame. A record must be stored
    // under recordKey(1, 2) before this call, because the marker is put in place during that
    // frame; one stored afterwards would not move it.
    void build(float startX, float endX, bool tutorial = false, bool withMarker = true) {
        auto* keeper = engine::createObject("Scorekeeping")->addComponent<Scorekeeping>();
        keeper->worldNumber = 1;
        keeper->levelNumber = 2;
        keeper->isTutorial = tutorial;
        level = engine::createObject("Level")->addComponent<NinjaLevel>();
        level->startX = startX;
        level->endX = endX;
        level->tutorialLevel = tutorial;
        front = engine::createObject("Ninja1")->addComponent<NinjaKembo>();
        rear = engine::createObject("Ninja2")->addComponent<NinjaKembo>();
        // The gap of 100 decides the pairing: the runner further right becomes the level's ninja1,
        // so front leads. Tests that need an exact position set it again with place() after this
        // frame.
        front->transform().setPosition({100.0f, 0.0f, 0.0f});
        rear->transform().setPosition({0.0f, 0.0f, 0.0f});
        cam = engine::createObject("Camera")->addComponent<FunCam>();
        if (withMarker) {
            marker = engine::createObject("RecordIndicator");
            // The odd y and z let a test see that placing the marker changes x alone.
            marker->transform().setPosition({0.0f, 7.0f, 3.0f});
            marker->addComponent<RecordIndicator>();
        }
        engine.frame();
        // Drops whatever sounded during the start, so played() reports just what the test itself
        // causes.
        engine::audio().recorder()->calls.clear();
    }

    static void place(NinjaKembo* runner, float x) {
        runner->transform().setPosition({x, 0.0f, 0.0f});
    }
    void release() { front->intropause = rear->intropause = false; }

    static std::vector<std::string> played() {
        std::vector<std::string> out;
        auto& calls = engine::audio().recorder()->calls;
        for (const auto& c : calls)
            if (c.op == "play") out.push_back(c.name + "@" + std::to_string(c.volume));
        calls.clear();
        return out;
    }
};

// start() is called directly, before any frame has run, so the runners still stand exactly where
// the case put them. With 5 and 5 neither is further right, and b, the second created, becomes
// ninja1.
TEST_F(NinjaLevelTest, TheRunnerFurtherRightLeadsAndATieGoesToTheSecondFound) {
    const struct {
        float firstX, secondX;
        bool firstLeads;
    } cases[] = {{10.0f, 5.0f, true}, {5.0f, 10.0f, false}, {5.0f, 5.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstX);
        auto* l = engine::createObject("Level")->addComponent<NinjaLevel>();
        l->endX = 100.0f;
        auto* a = engine::createObject("A")->addComponent<NinjaKembo>();
        auto* b = engine::createObject("B")->addComponent<NinjaKembo>();
        a->transform().setPosition({c.firstX, 0.0f, 0.0f});
        b->transform().setPosition({c.secondX, 0.0f, 0.0f});
        l->start();
        EXPECT_EQ(l->ninja1.get(), c.firstLeads ? a : b);
        EXPECT_EQ(l->ninja2.get(), c.firstLeads ? b : a);
        engine::destroy(l->gameObject());
        engine::destroy(a->gameObject());
        engine::destroy(b->gameObject());
        // The frame completes the destruction, so the next case's level finds its own two runners
        // and not these.
        engine.frame();
    }
}

// The front runner comes first in the file, so it has taken its start place (left of where the
// rear one still stands) by the time the level frame, placed between the two, starts. The frame
// and the camera target must still pair them as the runners do.
TEST_F(NinjaLevelTest, AFrameBetweenTheRunnersInTheFilePairsThemAsTheRunnersDo) {
    // The scene names its components by type, so the types have to be registered before it is
    // loaded.
    registerGameComponents();
    SceneDir dir;
    dir.addScene("Between", R"({"objects": [
        {"name": "Front", "position": [100, 0, 0], "components": [{"type": "NinjaKembo"}]},
        {"name": "Level", "components": [{"type": "NinjaLevel", "startX": -5150, "endX": 1000}]},
        {"name": "CamTarget", "components": [{"type": "CamTarget"}]},
        {"name": "Rear", "position": [0, 0, 0], "components": [{"type": "NinjaKembo"}]}]})");
    engine.setDataDir(dir.path());
    std::string error;
    ASSERT_TRUE(engine.loadSceneNow("Between", engine::LoadSceneMode::Single, &error)) << error;
    engine.frame();

    auto* front = engine.find("Front")->getComponent<NinjaKembo>();
    auto* rear = engine.find("Rear")->getComponent<NinjaKembo>();
    // The numbers are the runners' own view of who leads, 0 for the leader. If they were
    // different, the comparisons below would check the wrong pairing, hence the asserts.
    ASSERT_EQ(front->kemboNumber, 0);
    ASSERT_EQ(rear->kemboNumber, 1);
    const auto* l = engine.find("Level")->getComponent<NinjaLevel>();
    EXPECT_EQ(l->ninja1.get(), front);
    EXPECT_EQ(l->ninja2.get(), rear);
    const auto* target = engine.find("CamTarget")->getComponent<CamTarget>();
    EXPECT_EQ(target->ninja1.get(), front);
    EXPECT_EQ(target->ninja2.get(), rear);
}

// A record from 1 to 99 is a percentage of the span: 50 in 0..1000 gives x = 0 + 50 * 1000 / 100 =
// 500. No record, 0, and anything from 100 up (a completed level) park the marker at -10000. The
// last case works out to about -1449.74; since positions are compared exactly, changing the order
// of the float operations can make it fail.
TEST_F(NinjaLevelTest, TheMarkerStandsAtTheStoredRecord) {
    const struct {
        int record;  // -1: none stored
        float startX, endX;
        float x;
    } cases[] = {
        {-1, 0.0f, 1000.0f, -10000.0f},
        {0, 0.0f, 1000.0f, -10000.0f},
        {50, 0.0f, 1000.0f, 500.0f},
        {99, 0.0f, 1000.0f, 990.0f},
        {100, 0.0f, 1000.0f, -10000.0f},
        {250, 0.0f, 1000.0f, -10000.0f},
        // Multiplied before dividing, in single precision.
        {37, -5150.0f, 4850.7f, -5150.0f + 37.0f * (4850.7f - -5150.0f) / 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        engine::prefs().deleteAll();
        // Must come before build(), which reads it. For -1 the key stays absent, which is not the
        // same as a stored 0.
        if (c.record >= 0) engine::prefs().setInt(Savings::recordKey(1, 2), c.record);
        build(c.startX, c.endX);
        EXPECT_EQ(level->rekordIndikator.get(), marker);
        EXPECT_EQ(marker->transform().position(), (engine::Vec3{c.x, 7.0f, 3.0f}));
        // The static function has to agree with the placed marker, and it takes -1 for a missing
        // record.
        EXPECT_EQ(NinjaLevel::recordMarkerX(c.startX, c.endX, c.record), c.x);
        for (auto* o : {level->gameObject(), front->gameObject(), rear->gameObject(),
                        cam->gameObject(), marker})
            engine::destroy(o);
        engine.frame();
    }
}

// Outside the tutorial this record would put the marker at 500; here it keeps the x of 0 that
// build() gave it.
TEST_F(NinjaLevelTest, TheTutorialLeavesTheMarkerAlone) {
    engine::prefs().setInt(Savings::recordKey(1, 2), 50);
    build(0.0f, 1000.0f, true);
    EXPECT_EQ(marker->transform().position().x, 0.0f);
}

// Percent is (x - startX) / (endX - startX) * 100, clamped to 0..100: at x = 300 that is 500 /
// 1000, or 50. The step from 300 back to 0 shows that it follows the leader down again, to 20, and
// is no high-water mark. The 100 % case comes last because it brings victory, which would affect
// any case after it.
TEST_F(NinjaLevelTest, ProgressIsTheLeadersShareOfTheSpan) {
    build(-200.0f, 800.0f);
    const int startsBefore = NinjaLevel::restarts;
    const struct {
        float x;
        float percent;
    } cases[] = {
        {-500.0f, 0.0f}, {-200.0f, 0.0f}, {300.0f, 50.0f}, {0.0f, 20.0f}, {2000.0f, 100.0f}};
    release();
    for (const auto& c : cases) {
        place(front, c.x);
        level->update();
        EXPECT_FLOAT_EQ(Scorekeeping::percent, c.percent) << c.x;
    }
    EXPECT_TRUE(Scorekeeping::victory);  // measured on the leader alone
    EXPECT_EQ(NinjaLevel::restarts, startsBefore);
}

// Both runners must be free and alive for progress to count. The leader stands at 500 throughout,
// so the final 50 shows that the holding and the death were all that kept the value at 0.
TEST_F(NinjaLevelTest, NoProgressWhileARunnerIsHeldOrDead) {
    build(0.0f, 1000.0f);
    place(front, 500.0f);
    level->update();  // both still held by the intro
    EXPECT_EQ(Scorekeeping::percent, 0.0f);
    release();
    rear->dead = true;
    level->update();
    EXPECT_EQ(Scorekeeping::percent, 0.0f);
    rear->dead = false;
    level->update();
    EXPECT_EQ(Scorekeeping::percent, 50.0f);
}

// The rounded percentage must be strictly above the record. At 506 the 50.6 % rounds to 51, which
// beats 50, so the marker is taken and the sound plays. The further update at 700 is also past the
// record but must add no second sound, which is why played() is read only after it.
TEST_F(NinjaLevelTest, PassingTheRecordTakesTheMarkerOnce) {
    engine::prefs().setInt(Savings::recordKey(1, 2), 50);
    build(0.0f, 1000.0f);
    auto* indicator = marker->getComponent<RecordIndicator>();
    release();
    place(front, 505.0f);  // 50.5 % rounds to 50: not past the record
    level->update();
    EXPECT_FALSE(indicator->taken);
    EXPECT_TRUE(played().empty());
    place(front, 506.0f);
    level->update();
    EXPECT_TRUE(indicator->taken);
    place(front, 700.0f);
    level->update();
    EXPECT_EQ(played(), std::vector<std::string>{"star3@" + std::to_string(0.4f)});
}

// A missing record counts as 0 here, so the first rounded percent, reached at x = 6 (0.6 rounds to
// 1), takes the marker. The sound is kept for beating a record that exists.
TEST_F(NinjaLevelTest, WithoutARecordTheMarkerIsTakenSilently) {
    build(0.0f, 1000.0f);
    release();
    place(front, 4.0f);  // 0.4 % rounds to 0
    level->update();
    EXPECT_FALSE(marker->getComponent<RecordIndicator>()->taken);
    place(front, 6.0f);
    level->update();
    EXPECT_TRUE(marker->getComponent<RecordIndicator>()->taken);
    EXPECT_TRUE(played().empty());
}

// The marker is optional: a scene without one must still get through start and update, and 600 of
// 1000 still gives 60.
TEST_F(NinjaLevelTest, ProgressWorksWithoutAMarker) {
    build(0.0f, 1000.0f, false, false);
    release();
    place(front, 600.0f);
    level->update();
    EXPECT_EQ(Scorekeeping::percent, 60.0f);
}

// Equal ends would make the percentage a division by zero. The level reports this once at its
// start and measures nothing afterwards, so even a leader beyond both ends neither scores nor
// wins.
TEST_F(NinjaLevelTest, ALevelWithoutASpanIsNeverWon) {
    build(500.0f, 500.0f);
    EXPECT_EQ(engine::log().count(
                  "NinjaLevel: startX and endX are both 500.000000; the level has no span and its "
                  "progress is not measured"),
              1u);
    release();
    place(front, 600.0f);
    level->update();
    EXPECT_FALSE(Scorekeeping::victory);
    EXPECT_EQ(Scorekeeping::percent, 0.0f);
}

// Victory and completion are separate steps. The leader at 1300 is past the end and wins at once,
// but the runners complete only when the rear one is more than 400 beyond endX: 1400 is not
// enough, 1400.5 is. The rear runner is the one paired as such at the start, even though it now
// stands further right than the front one.
TEST_F(NinjaLevelTest, RunnersCompleteOnceTheRearOneIsWellPastTheEnd) {
    build(0.0f, 1000.0f);
    release();
    place(front, 1300.0f);
    place(rear, 1400.0f);
    level->update();
    EXPECT_TRUE(Scorekeeping::victory);
    EXPECT_FALSE(front->levelIsCompleted || rear->levelIsCompleted);
    place(rear, 1400.5f);
    level->update();
    EXPECT_TRUE(front->levelIsCompleted);
    EXPECT_TRUE(rear->levelIsCompleted);
    // Completion also stops the runner.
    EXPECT_EQ(front->speed, (engine::Vec2{0.0f, 0.0f}));
}

// Both bounds are exclusive: 92 % wins, while exactly 90 and 95 do not. A leader that jumps over
// the window can therefore complete the tutorial without a victory, as in the second case. The
// first case wins without completing, so neither result implies the other.
TEST_F(NinjaLevelTest, TutorialWinsBetween90And95PercentAndStoresNothing) {
    const struct {
        std::vector<float> xs;  // leader per frame, in a span of 0..1000
        bool victory;
        bool completed;
    } cases[] = {
        {{500.0f, 920.0f}, true, false},
        {{900.0f, 950.0f, 1000.0f}, false, true},  // 90 % then 95 %: no victory on the way
        {{920.0f, 1000.0f}, true, true},
    };
    for (const auto& c : cases) {
        engine::prefs().deleteAll();
        build(0.0f, 1000.0f, true);
        release();
        for (float x : c.xs) {
            place(front, x);
            level->update();
        }
        EXPECT_EQ(Scorekeeping::victory, c.victory);
        EXPECT_EQ(front->levelIsCompleted && rear->levelIsCompleted, c.completed);
        if (c.victory) {
            // The win was at 92 %, yet the percentage is raised to full.
            EXPECT_EQ(Scorekeeping::percent, 100.0f);
        }
        EXPECT_EQ(Scorekeeping::score, 0);
        EXPECT_TRUE(engine::prefs().values().empty());
        EXPECT_EQ(cam->maxSpeed, 30.0f);
        for (auto* o : {level->gameObject(), front->gameObject(), rear->gameObject(),
                        cam->gameObject(), marker, Scorekeeping::Instance()->gameObject()})
            engine::destroy(o);
        engine.frame();
    }
}

// While both runners are held, the camera position must not be stored. Releasing the front one
// alone is enough to start storing it. lastCam is static, so it is cleared first to make the
// unchanged value recognisable.
TEST_F(NinjaLevelTest, TheCameraIsRememberedOnceTheIntroIsOver) {
    NinjaLevel::lastCam = {};
    build(0.0f, 1000.0f);
    cam->transform().setPosition({10.0f, 20.0f, -1200.0f});
    level->update();
    EXPECT_EQ(NinjaLevel::lastCam, (engine::Vec3{}));
    front->intropause = false;
    level->update();
    EXPECT_EQ(NinjaLevel::lastCam, (engine::Vec3{10.0f, 20.0f, -1200.0f}));
    EXPECT_EQ(cam->maxSpeed, 200.0f);  // only the tutorial slows the camera
}

// The count is static and grows by one for each level component that starts, not for each update.
// Expecting exactly 1 after build() relies on the new engine of each test resetting the statics.
TEST_F(NinjaLevelTest, EveryFrameStartCounts) {
    build(0.0f, 1000.0f);
    EXPECT_EQ(NinjaLevel::restarts, 1);
    engine::createObject("Level2")->addComponent<NinjaLevel>()->endX = 10.0f;
    engine.frame();
    EXPECT_EQ(NinjaLevel::restarts, 2);
}

// A marker with three child sprites and no level around it. The sprite fields are filled before
// the first frame, as the marker writes its alpha into them, and the move before that frame makes
// each test begin fully transparent.
class RecordIndicatorTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    RecordIndicator* marker = nullptr;
    std::vector<engine::SpriteRenderer*> sprites;

    void SetUp() override {
        engine::prefs().openInMemory();
        auto* o = engine::createObject("RecordIndicator");
        marker = o->addComponent<RecordIndicator>();
        for (auto* sr : {&marker->sr1, &marker->sr2, &marker->sr3}) {
            auto* s = engine::createObject("Sprite", &o->transform())
                          ->addComponent<engine::SpriteRenderer>();
            *sr = s;
            sprites.push_back(s);
        }
        o->transform().setPosition({500.0f, 0.0f, 0.0f});
        engine.frame();  // moved since construction: transparent
    }

    // The alpha is a sum of small float steps, so it is compared with a tolerance. The sprites are
    // compared exactly with the marker's own value, because they must carry that same number, on
    // black.
    void expectAlpha(float a) const {
        EXPECT_NEAR(marker->a, a, 1e-5f);
        for (auto* s : sprites) EXPECT_EQ(s->color, (engine::Rgba{0.0f, 0.0f, 0.0f, marker->a}));
    }
};

// Each frame without movement adds 0.01, so 20 frames give 0.2 and 40 reach the top of 0.4. Any
// change of position puts it back to 0, so the marker fades in afresh at its new place.
TEST_F(RecordIndicatorTest, FadesInWhileStillAndRestartsWhenMoved) {
    expectAlpha(0.0f);
    engine.runFrames(20);
    expectAlpha(0.2f);
    engine.runFrames(20);  // 40 still frames
    expectAlpha(0.4f);
    engine.runFrames(5);
    EXPECT_EQ(marker->a, 0.4f);  // held at the top

    marker->transform().setPosition({600.0f, 0.0f, 0.0f});
    engine.frame();
    expectAlpha(0.0f);
}

// Fading out takes 0.02 a frame, twice the speed of fading in: from 0.4, one frame leaves 0.38 and
// 20 frames leave 0. The three extra frames check that it stops there and does not go negative.
// recordNew() clears the taken state, after which ten frames bring back 0.1.
TEST_F(RecordIndicatorTest, FadesOutOnceTakenAndANewRecordStartsItAgain) {
    engine.runFrames(40);
    marker->recordTaken();
    engine.frame();
    expectAlpha(0.38f);
    engine.runFrames(19);
    expectAlpha(0.0f);
    engine.runFrames(3);
    expectAlpha(0.0f);

    marker->recordNew();
    EXPECT_FALSE(marker->taken);
    engine.runFrames(10);
    expectAlpha(0.1f);
}

// The marker looks up the record of the level named by the score keeper, so the keeper's numbers
// and the stored key must match (2 and 5). The first call plays the sound; the second finds the
// marker already taken and stays silent.
TEST_F(RecordIndicatorTest, TheSoundNeedsARecordToPass) {
    auto* keeper = engine::createObject("Scorekeeping")->addComponent<Scorekeeping>();
    keeper->worldNumber = 2;
    keeper->levelNumber = 5;
    engine::prefs().setInt(Savings::recordKey(2, 5), 30);
    engine.frame();
    // Start-up sounds must not be counted below.
    engine::audio().recorder()->calls.clear();
    marker->recordTaken();
    marker->recordTaken();
    int stars = 0;
    for (const auto& c : engine::audio().recorder()->calls)
        if (c.op == "play" && c.name == "star3") {
            ++stars;
            EXPECT_FLOAT_EQ(c.volume, 0.4f);
        }
    EXPECT_EQ(stars, 1);
}

}  // namespace
