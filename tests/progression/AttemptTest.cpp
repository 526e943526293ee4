// Whole attempts at the fixture level, run headless the way tamberlo-sim runs them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "SceneDir.h"
#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/storage/Prefs.h"
#include "progression/AttemptOutcome.h"
#include "progression/Scorekeeping.h"
#include "ui/ingame/GameMenuCanvas.h"
#include "ui/ingame/PauseCanvas.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Plays whole attempts through the simulation and checks the outcome that the attempt watch adds
// to its report, together with the preferences left on disk. The fixture's run method loads the
// level, attaches the watch and a hashing hook, plays until the game menu shows, and returns
// report and hash. Runs within one test share a preferences file, so a record set by the first is
// seen by the second unless the file is removed in between. The last tests skip the simulation and
// call the watcher by hand after engine frames, setting the static score state themselves.
const std::string kLevelDir = TAMBERLO_FIXTURES "/levels";

class AttemptTest : public ::testing::Test {
  protected:
    fs::path prefsPath;

    // Done once for the suite, before its first test. The tests outside this fixture register for
    // themselves.
    static void SetUpTestSuite() { registerGameComponents(); }

    void SetUp() override {
        // Naming the file after the test keeps tests that run side by side from reading each
        // other's records.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        prefsPath =
            fs::temp_directory_path() / ("tamberlo_attempt_" + std::string(info->name()) + ".json");
        // A file left by a run that broke off would bring in an old record and spoil the newRecord
        // checks.
        fs::remove(prefsPath);
    }
    void TearDown() override { fs::remove(prefsPath); }

    struct RunResult {
        json report;
        std::uint64_t hash = 0;  // of every object's position, frame after frame
    };

    RunResult run(const std::string& taps, std::uint64_t seed = 1) {
        engine::SimOptions options;
        options.scene = "FixtureLevel";
        options.dataDir = kLevelDir;
        // An upper limit only. The watch, attached below with true, ends the run earlier, when the
        // game menu comes up.
        options.frames = 3000;
        options.seed = seed;
        options.prefsPath = prefsPath.string();
        if (!taps.empty()) options.tapsPath = kLevelDir + "/taps/" + taps;
        engine::Simulation sim(options);
        std::string error;
        EXPECT_TRUE(sim.load(error)) << error;
        watchAttempt(sim, true);
        RunResult out;
        sim.addFrameHook([&out](engine::Engine& e) {
            for (const auto& o : e.objects()) {
                const engine::Vec3 p = o->transform().position();
                for (float f : {p.x, p.y, p.z}) {
                    std::uint32_t bits;
                    // Copies the float's bits, so two runs agree only if each coordinate is bit
                    // for bit the same. The multiplication after each value makes the order of
                    // objects and frames count as well.
                    std::memcpy(&bits, &f, sizeof bits);
                    out.hash = (out.hash ^ bits) * 1099511628211ull;  // FNV-1a step
                }
            }
        });
        sim.run();
        EXPECT_TRUE(sim.finish(error)) << error;
        out.report = sim.report();
        return out;
    }

    json storedPrefs() const {
        // Exceptions are turned off, so a missing or broken file gives a discarded value instead
        // of throwing here.
        std::ifstream in(prefsPath);
        return json::parse(in, nullptr, false);
    }
    static bool logged(const json& attempt, const std::string& prefix) {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        for (const auto& line : attempt["log"])
            if (line.get<std::string>().rfind(prefix, 0) == 0) return true;
        return false;
    }
};

TEST_F(AttemptTest, TheWinningTapsWinWithEveryStar) {
    // A copy, not a reference: run returns a temporary, and a reference into its report would
    // dangle after this line.
    const json attempt = run("win.taps").report["attempt"];
    EXPECT_EQ(attempt["result"], "victory");
    EXPECT_EQ(attempt["gameOver"], false);
    EXPECT_EQ(attempt["percent"], 100.0);
    EXPECT_EQ(attempt["stars"], 3);
    // The percentage plus 100 for each star: 100 + 300 = 400.
    EXPECT_EQ(attempt["score"], 100 + 100 * 3);
    EXPECT_EQ(attempt["record"], 400);
    EXPECT_EQ(attempt["newRecord"], true);
    EXPECT_EQ(attempt["achievements"], json::parse("[true, false, false]"));
    EXPECT_GT(attempt["endFrame"], 0);
    EXPECT_EQ(attempt["transitionAsked"], true);
    EXPECT_EQ(attempt["log"][0], "nextLevel er ikke null...");
    EXPECT_EQ(attempt["log"][1], "nextLevel er ikke låst...");
    EXPECT_TRUE(logged(attempt,
                       "analytics victory world=1 level=1 score=400 stars=3 newAchievements=1 "
                       "record=1"));

    const json stored = storedPrefs();
    // The default of -1 is no possible score, so a key that was never written fails the check.
    EXPECT_EQ(stored.value("record14_1_1", -1), 400);
    EXPECT_EQ(stored.value("a14_0_1_1", -1), 1);
}

TEST_F(AttemptTest, RunningWithoutTapsEndsInTheFirstGap) {
    const RunResult first = run("");
    const json& attempt = first.report["attempt"];
    EXPECT_EQ(attempt["result"], "gameOver");
    const float percent = attempt["percent"].get<float>();
    EXPECT_GT(percent, 10.0f);
    EXPECT_LT(percent, 30.0f);
    // The score is the rounded percentage with nothing added, as no star was earned. On fresh
    // preferences it is also the record.
    EXPECT_EQ(attempt["score"], static_cast<int>(std::nearbyint(percent)));
    EXPECT_EQ(attempt["stars"], 0);
    EXPECT_EQ(attempt["record"], attempt["score"]);
    EXPECT_TRUE(logged(attempt, "analytics gameOver world=1 level=1 score="));
    EXPECT_EQ(storedPrefs().value("record14_1_1", -1), attempt["score"]);
    // Nothing but the record: no achievement is met without the level completed.
    EXPECT_FALSE(storedPrefs().contains("a14_0_1_1"));
    // The run stops once the game menu is up: it shows in the frame after 2 s have passed.
    EXPECT_EQ(first.report["frames"], attempt["endFrame"].get<int>() + 121);
}

// The run ends when the game menu is really up, not after a fixed time: a pause earlier in the
// attempt must change neither.
TEST_F(AttemptTest, TheEndIsWhereTheGameMenuComesUpEvenAfterAPause) {
    engine::SimOptions options;
    options.scene = "FixtureLevel";
    options.dataDir = kLevelDir;
    options.frames = 3000;
    options.prefsPath = prefsPath.string();
    engine::Simulation sim(options);
    std::string error;
    ASSERT_TRUE(sim.load(error)) << error;
    std::uint64_t menuFrame = 0;
    sim.addFrameHook([&menuFrame](engine::Engine& e) {
        const std::uint64_t frame = e.time().frameCount;
        if (frame == 300) PauseCanvas::pauseRunningLevel();
        GameMenuCanvas* menu = engine::findObjectOfType<GameMenuCanvas>();
        if (!menu) return;
        // Play on the pause menu, as a player resumes.
        if (Scorekeeping::paused && !Scorekeeping::countdown && menu->clickready) menu->playClick();
        // The same menu object also serves the pause, so showing alone is not enough; gameover
        // tells the two apart. Only the first such frame is kept, with 0 meaning none yet.
        if (!menuFrame && menu->showing && Scorekeeping::gameover) menuFrame = frame;
    });
    watchAttempt(sim, true);
    sim.run();
    const json report = sim.report();
    const json& attempt = report["attempt"];
    ASSERT_EQ(attempt["result"], "gameOver");
    EXPECT_EQ(report["frames"], menuFrame) << report.dump();
    EXPECT_EQ(menuFrame, attempt["endFrame"].get<std::uint64_t>() + 121);
}

TEST_F(AttemptTest, AWorseRunLeavesTheRecord) {
    const json better = run("first-gap.taps").report["attempt"];
    ASSERT_EQ(better["result"], "gameOver");
    const int record = better["score"];
    EXPECT_EQ(record, 37);

    // The file is kept from the run before, so this run starts with 37 as the record to beat.
    const json worse = run("").report["attempt"];
    ASSERT_EQ(worse["result"], "gameOver");
    EXPECT_LT(worse["score"], record);
    EXPECT_EQ(worse["newRecord"], false);
    EXPECT_EQ(worse["record"], record);
    EXPECT_EQ(storedPrefs().value("record14_1_1", -1), record);
}

TEST_F(AttemptTest, TheSameInputsAndSeedGiveTheSameRun) {
    const RunResult a = run("win.taps", 7);
    // Without this the second run would start with the first one's record and achievement stored,
    // and the reports could differ for that reason alone.
    fs::remove(prefsPath);
    const RunResult b = run("win.taps", 7);
    EXPECT_EQ(a.report, b.report);
    EXPECT_EQ(a.hash, b.hash);
    // The hash starts at 0, so a hook that never ran would give two equal hashes and prove
    // nothing.
    EXPECT_NE(a.hash, 0u);
}

TEST_F(AttemptTest, TheSimulatorPrintsTheOutcomeAndStopsAtTheEnd) {
    const fs::path out = prefsPath.string() + ".out";
    const std::string cmd = std::string("'") + TAMBERLO_SIM_EXE + "' --data '" + kLevelDir +
                            "' --scene FixtureLevel --until-end --taps '" + kLevelDir +
                            "/taps/win.taps' --prefs '" + prefsPath.string() + "' >'" +
                            out.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out);
    const json report = json::parse(in, nullptr, false);
    // Removed before the assertions, so that a failing one leaves no file behind.
    fs::remove(out);
    ASSERT_TRUE(report.contains("attempt")) << report.dump();
    const json& attempt = report["attempt"];
    EXPECT_EQ(attempt["result"], "victory");
    EXPECT_EQ(attempt["score"], 400);
    // The game menu comes up in the frame after 1.5 s have passed; the run ends there.
    EXPECT_EQ(report["frames"], attempt["endFrame"].get<int>() + 91);
    EXPECT_EQ(storedPrefs().value("record14_1_1", -1), 400);
}

// A level without a game menu never shows one: the watch goes on until something else follows.
TEST(AttemptWatcher, NoGameMenuNoTransition) {
    SceneDir dir;
    dir.addScene("LA1", R"({"objects": [{"name": "Keeper", "components": [
        {"type": "Scorekeeping", "worldNumber": 1, "levelNumber": 1}]}]})");
    engine::Engine e;
    registerGameComponents();
    engine::prefs().openInMemory();
    e.setDataDir(dir.path());
    ASSERT_TRUE(e.loadSceneNow("LA1", engine::LoadSceneMode::Single, nullptr));
    AttemptWatcher watcher;
    e.frame();
    watcher.afterFrame(e);
    Scorekeeping::gameover = true;
    // Far more than the 121 frames a menu takes after a death, so a watch working by elapsed time
    // would have ended by now.
    for (int i = 0; i < 300; ++i) {
        e.frame();
        watcher.afterFrame(e);
    }
    EXPECT_TRUE(watcher.outcome().gameover);
    EXPECT_FALSE(watcher.outcome().transitionAsked);
}

// The watcher on its own, over a level scene that reloads itself.
TEST(AttemptWatcher, AReloadEndsTheWatchWithTheOutcomeAsItWas) {
    SceneDir dir;
    dir.addScene("LA1", R"({"objects": [{"name": "Keeper", "components": [
        {"type": "Scorekeeping", "worldNumber": 1, "levelNumber": 1}]}]})");
    // The reload is asked for once through the scorekeeper with a delay of 0.1 and once directly
    // from the engine. The watcher must notice both in the very next frame.
    for (bool throughTheScorekeeper : {true, false}) {
        SCOPED_TRACE(throughTheScorekeeper);
        engine::Engine e;
        registerGameComponents();
        engine::prefs().openInMemory();
        e.setDataDir(dir.path());
        ASSERT_TRUE(e.loadSceneNow("LA1", engine::LoadSceneMode::Single, nullptr));
        AttemptWatcher watcher;
        e.frame();
        watcher.afterFrame(e);
        EXPECT_TRUE(watcher.attemptSeen());

        // A tutorial death: the flag is set directly and the level reloads.
        Scorekeeping::percent = 41.0f;
        Scorekeeping::gameover = true;
        if (throughTheScorekeeper) {
            Scorekeeping::Instance()->reload(0.1f);
        } else {
            e.loadScene("LA1");
        }
        e.frame();
        watcher.afterFrame(e);
        EXPECT_TRUE(watcher.outcome().transitionAsked);
        // One frame ran before the death and one after it, so the end falls on frame 2.
        EXPECT_EQ(watcher.outcome().endFrame, 2u);
        e.runFrames(10);  // the new attempt starts and resets the statics
        watcher.afterFrame(e);
        EXPECT_FALSE(Scorekeeping::gameover);
        // The static flag is already false for the new attempt, while the watcher keeps its own
        // copy of the old outcome, 41 percent included.
        EXPECT_TRUE(watcher.outcome().gameover);
        EXPECT_EQ(watcher.outcome().percent, 41.0f);
    }
}

}  // namespace
