// LA1, the first level of world 1, played headless from its shipped tap file and from variants
// of it, the way tamberlo-sim plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "presentation/FunCam.h"
#include "progression/AttemptOutcome.h"
#include "progression/CamTarget.h"
#include "progression/Level.h"
#include "progression/LevelAchievements.h"
#include "progression/LevelRunner.h"
#include "progression/Scorekeeping.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

const std::string kData = TAMBERLO_SOURCE_DATA;
const std::string kSixJumps = kData + "/replays/LA1-stars3.taps";

// What the rule set counted, read before the next attempt resets it.
struct Counters {
    int firstJumps = 0;
    int secondJumps = 0;
    int firstStars = 0;
    int secondStars = 0;
    bool landedOnABox = false;
};

struct Played {
    json attempt;
    Counters counters;
};

// The shipped taps: the intro skip, then one began/ended pair per jump.
std::vector<engine::TapEvent> shippedTaps() {
    std::vector<engine::TapEvent> taps;
    std::string error;
    EXPECT_TRUE(engine::loadTaps(kSixJumps, taps, error)) << error;
    return taps;
}

void writeTaps(const std::vector<engine::TapEvent>& taps, const fs::path& path) {
    std::ofstream out(path);
    for (const engine::TapEvent& t : taps) {
        ASSERT_TRUE(t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Ended);
        out << t.frame << ' ' << t.fingerId << ' ' << t.position.x << ' ' << t.position.y << ' '
            << (t.phase == engine::TouchPhase::Began ? "began" : "ended") << '\n';
    }
}

// Jump n of the shipped file (0 is the first after the intro skip) is its events 2n+2, 2n+3.
void shiftJump(std::vector<engine::TapEvent>& taps, int n, int frames) {
    for (int i : {2 * n + 2, 2 * n + 3}) taps[static_cast<std::size_t>(i)].frame += frames;
}
void dropJump(std::vector<engine::TapEvent>& taps, int n) {
    taps.erase(taps.begin() + 2 * n + 2, taps.begin() + 2 * n + 4);
}

class LA1Test : public ::testing::Test {
  protected:
    fs::path scratch;

    static void SetUpTestSuite() { registerGameComponents(); }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        scratch = fs::temp_directory_path() / ("tamberlo_la1_" + std::string(info->name()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }

    // With no taps the intro plays out before the runners set off.
    Played play(const std::vector<engine::TapEvent>* taps) {
        engine::SimOptions options;
        options.scene = "LA1";
        options.dataDir = kData;
        options.frames = 4000;
        options.prefsPath = (scratch / "prefs.json").string();
        if (taps) {
            options.tapsPath = (scratch / "run.taps").string();
            writeTaps(*taps, options.tapsPath);
        }
        engine::Simulation sim(options);
        std::string error;
        EXPECT_TRUE(sim.load(error)) << error;
        watchAttempt(sim, true);
        sim.run();
        EXPECT_TRUE(sim.finish(error)) << error;
        Played out;
        out.attempt = sim.report()["attempt"];
        if (Scorekeeping::currentLevel && Scorekeeping::currentLevel->levelAchievements) {
            const LevelAchievements& a = *Scorekeeping::currentLevel->levelAchievements;
            out.counters = {a.firstNinjaJumps, a.secondNinjaJumps, a.firstNinjaStars,
                            a.secondNinjaStars, a.landedOnABox};
        }
        return out;
    }
};

TEST_F(LA1Test, TheShippedTapsWinWithSixJumpsAndEveryStarToTheRearRunner) {
    const std::vector<engine::TapEvent> taps = shippedTaps();
    ASSERT_EQ(taps.size(), 14u);
    const Played run = play(&taps);
    EXPECT_EQ(run.attempt["result"], "victory");
    EXPECT_EQ(run.attempt["percent"], 100.0);
    EXPECT_EQ(run.attempt["stars"], 3);
    EXPECT_EQ(run.attempt["score"], 400);
    EXPECT_EQ(run.attempt["achievements"], json::parse("[true, true, true]"));
    EXPECT_EQ(run.counters.firstJumps, 3);
    EXPECT_EQ(run.counters.secondJumps, 3);
    EXPECT_EQ(run.counters.firstStars, 0);
    EXPECT_EQ(run.counters.secondStars, 3);
    EXPECT_FALSE(run.counters.landedOnABox);
    // Roughly a minute with the intro: about 45 s of running once it is skipped.
    EXPECT_GT(run.attempt["endFrame"], 40 * 60);
    EXPECT_LT(run.attempt["endFrame"], 55 * 60);
}

// The level's choices, each away from the winning line in one place.
TEST_F(LA1Test, EachChoiceCostsItsAchievement) {
    struct Case {
        const char* what;
        std::function<void(std::vector<engine::TapEvent>&)> change;
        const char* achievements;
        Counters counters;
    };
    const Case cases[] = {
        {"both leap the first pit early and land on the crate beyond it",
         [](auto& t) {
             shiftJump(t, 0, -10);
             shiftJump(t, 1, -10);
         },
         "[true, false, true]",
         {3, 3, 0, 3, true}},
        {"the front runner stays low at the first fork and takes the star there",
         [](auto& t) { dropJump(t, 2); },
         "[false, true, false]",
         {2, 3, 1, 2, false}},
        {"the rear runner follows the front one up at the first fork",
         [](auto& t) {
             // the same tap on the left half, as the rear runner reaches the same spot
             for (int i : {6, 7}) {
                 engine::TapEvent e = t[static_cast<std::size_t>(i)];
                 e.frame += 30;
                 e.fingerId = 1;
                 e.position.x = 320;
                 t.push_back(e);
             }
         },
         "[false, true, false]",
         {3, 4, 0, 2, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::TapEvent> taps = shippedTaps();
        c.change(taps);
        const Played run = play(&taps);
        EXPECT_EQ(run.attempt["result"], "victory");
        EXPECT_EQ(run.attempt["achievements"], json::parse(c.achievements));
        EXPECT_EQ(run.counters.firstJumps, c.counters.firstJumps);
        EXPECT_EQ(run.counters.secondJumps, c.counters.secondJumps);
        EXPECT_EQ(run.counters.firstStars, c.counters.firstStars);
        EXPECT_EQ(run.counters.secondStars, c.counters.secondStars);
        EXPECT_EQ(run.counters.landedOnABox, c.counters.landedOnABox);
    }
}

TEST_F(LA1Test, RunningWithoutTapsEndsInTheFirstPit) {
    const Played run = play(nullptr);
    EXPECT_EQ(run.attempt["result"], "gameOver");
    const float percent = run.attempt["percent"].get<float>();
    EXPECT_GT(percent, 5.0f);
    EXPECT_LT(percent, 12.0f);  // the pit is a tenth of the way in
    EXPECT_EQ(run.attempt["stars"], 0);
    EXPECT_EQ(run.attempt["achievements"], json::parse("[false, false, false]"));
    EXPECT_EQ(run.counters.firstJumps + run.counters.secondJumps, 0);
}

}  // namespace

namespace {

// Opened directly, as a designer opens a level: after a retry the one camera still follows.
TEST(LA1Reload, ARetryKeepsOneCameraAndItFollowsTheRunners) {
    registerGameComponents();
    const fs::path prefs = fs::temp_directory_path() / "tamberlo_la1_reload.json";
    fs::remove(prefs);
    engine::SimOptions options;
    options.scene = "LA1";
    options.dataDir = kData;
    options.prefsPath = prefs.string();
    engine::Simulation sim(options);
    std::string error;
    ASSERT_TRUE(sim.load(error)) << error;
    engine::Engine& e = sim.engine();
    for (int i = 0; i < 4000 && !Scorekeeping::gameover; ++i) e.frame();
    ASSERT_TRUE(Scorekeeping::gameover);
    Scorekeeping* first = Scorekeeping::Instance();
    first->reload(0.0f);
    for (int i = 0; i < 60 && Scorekeeping::Instance() == first; ++i) e.frame();
    e.runFrames(30);
    ASSERT_NE(Scorekeeping::Instance(), first);
    const auto cams = e.findObjectsOfType<FunCam>(true);
    ASSERT_EQ(cams.size(), 1u);
    const CamTarget* target = e.findObjectOfType<CamTarget>();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->funCam.get(), cams.front());
    const float before = cams.front()->transform().position().x;
    e.runFrames(120);
    EXPECT_GT(cams.front()->transform().position().x, before + 100.0f);
    fs::remove(prefs);
}

}  // namespace

namespace {

// LA3 untouched: the front runner runs into a pit. The view may follow the body only a little
// way down, so the game menu shows the level's ground, not the pit's walls.
TEST(PitDeath, TheViewKeepsTheGroundWhileTheBodyFalls) {
    registerGameComponents();
    const fs::path prefs = fs::temp_directory_path() / "tamberlo_pit_death.json";
    fs::remove(prefs);
    engine::SimOptions options;
    options.scene = "LA3";
    options.dataDir = kData;
    options.prefsPath = prefs.string();
    engine::Simulation sim(options);
    std::string error;
    ASSERT_TRUE(sim.load(error)) << error;
    engine::Engine& e = sim.engine();
    const CamTarget* target = nullptr;
    float aliveY = 0.0f, lowestView = 1e9f, lowestBody = 1e9f;
    for (int i = 0; i < 1200; ++i) {
        e.frame();
        if (!target) target = e.findObjectOfType<CamTarget>();
        if (!target || !target->ninja1 || !target->ninja2) continue;
        const bool dead = target->ninja1->dead || target->ninja2->dead;
        const float y = target->transform().position().y;
        if (!dead) {
            aliveY = y;
            continue;
        }
        lowestView = std::min(lowestView, y);
        lowestBody = std::min({lowestBody, target->ninja1->transform().position().y,
                               target->ninja2->transform().position().y});
    }
    ASSERT_TRUE(Scorekeeping::gameover);
    EXPECT_LT(lowestBody, aliveY - 600.0f) << "a fall into a pit";
    // The depth it may follow, and the dead view's sway of 11.
    EXPECT_GE(lowestView, aliveY - CamTarget::kDeadFollowDepth - 12.0f);
    fs::remove(prefs);
}

}  // namespace
