// The shipped splash and track-built menu scenes, run as the simulator runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/interface/EventSystem.h"
#include "platform/media/Input.h"
#include "progression/Scorekeeping.h"

namespace {

namespace fs = std::filesystem;

// Keeps the preference file and any tap file of a test in a directory of its own, emptied before
// and removed after. Most tests go through run(), which carries one launch from load to finish and
// returns plain copies of what the report says.
class SplashRun : public ::testing::Test {
  protected:
    fs::path dir;

    static void SetUpTestSuite() { registerGameComponents(); }
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("tamberlo_splashrun_" + std::string(info->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // `taps` is the text of the tap script, not a file name. It is written into the test's
    // directory, and with an empty text tapsPath keeps its default.
    engine::SimOptions options(const std::string& scene, int frames, const std::string& taps) {
        engine::SimOptions o;
        o.scene = scene;
        o.dataDir = TAMBERLO_SOURCE_DATA;
        o.frames = frames;
        o.prefsPath = (dir / "prefs.json").string();
        if (!taps.empty()) {
            o.tapsPath = (dir / "run.taps").string();
            // The stream is a temporary, so the file is closed and complete when this statement
            // ends, before a simulation can open it.
            std::ofstream(o.tapsPath) << taps;
        }
        return o;
    }
    // The scenes entered, and the frame in which each load after the first was asked for.
    struct Run {
        std::vector<std::string> scenes;
        std::vector<int> requestFrames;
    };
    Run run(const engine::SimOptions& o) {
        engine::Simulation sim(o);
        std::string error;
        // Fatal assertions need a function that returns void. This one returns a value, so a
        // failed load is recorded and the run carries on.
        EXPECT_TRUE(sim.load(error)) << error;
        sim.run();
        Run r;
        const nlohmann::ordered_json report = sim.report();
        for (const auto& s : report["scenes"]) r.scenes.push_back(s.get<std::string>());
        for (const auto& q : report["sceneRequests"]) r.requestFrames.push_back(q["frame"]);
        EXPECT_TRUE(sim.finish(error)) << error;
        return r;
    }
};

TEST_F(SplashRun, TheSplashHandsOverToTheStartUpSceneAfterItsTime) {
    // 9.8 s at 1.2 times the pace: 490 frames of 1/60 s.
    const Run r = run(options("Splash", 485, ""));
    EXPECT_EQ(r.scenes, (std::vector<std::string>{"Splash"}));
    // The two runs bracket the hand-over: 485 frames make 9.7 s of scaled time and 495 make 9.9 s,
    // either side of 9.8.
    const Run full = run(options("Splash", 495, ""));
    // At least two, not exactly two, because the start-up scene may already have moved on in the
    // frames that remain.
    ASSERT_GE(full.scenes.size(), 2u);
    EXPECT_EQ(full.scenes[0], "Splash");
    EXPECT_EQ(full.scenes[1], "StartupSettings");
}

TEST_F(SplashRun, ATapOnTheFirstFramesSkipsIt) {
    const Run r = run(options("Splash", 20, "2 0 640 360 began\n4 0 640 360 ended\n"));
    // Twenty frames are far short of the 490 the splash takes by itself, so only the tap can have
    // brought the next scene.
    ASSERT_GE(r.scenes.size(), 2u);
    EXPECT_EQ(r.scenes[1], "StartupSettings");
}

// Escape presses the splash's cancel button: it skips, and is not left unanswered (which the
// desktop would take as a request to quit).
TEST_F(SplashRun, EscapeSkipsIt) {
    engine::Simulation sim(options("Splash", 10, ""));
    std::string error;
    ASSERT_TRUE(sim.load(error)) << error;
    // Taken after load and called first in the replacement, so the simulator's own input feed
    // keeps working and the Escape key is added on top of it.
    auto feed = sim.engine().inputHook;
    engine::CancelResult cancel = engine::CancelResult::NoPress;
    sim.engine().inputHook = [&] {
        feed();
        if (sim.engine().time().frameCount == 3) engine::input().keyDown(engine::Key::Escape);
        if (sim.engine().time().frameCount == 4) engine::input().keyUp(engine::Key::Escape);
    };
    sim.addFrameHook([&](engine::Engine&) {
        // Keeps the last result other than NoPress, since frames without a press would otherwise
        // wipe it. An unanswered cancel after the answered one would replace it and fail the test.
        if (engine::eventSystem().lastCancel() != engine::CancelResult::NoPress)
            cancel = engine::eventSystem().lastCancel();
    });
    sim.run();
    EXPECT_EQ(cancel, engine::CancelResult::Pressed);
    const std::vector<std::string> scenes = sim.engine().scenesEntered();
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[1], "StartupSettings");
    ASSERT_TRUE(sim.finish(error)) << error;
}

TEST_F(SplashRun, ALevelZoneOfTheTrackMenuStartsItsLevel) {
    // The first level zone stands at the top left of the opening view.
    const Run r = run(options("MainMenuTrack", 120, "60 0 222 510 began\n62 0 222 510 ended\n"));
    // The tap comes at frames 60 to 62 of 120, which leaves 58 frames for the level to open.
    ASSERT_GE(r.scenes.size(), 2u);
    EXPECT_EQ(r.scenes[0], "MainMenuTrack");
    EXPECT_EQ(r.scenes[1], "LA1");
}

// Until the classic menu's scene ships, --classic must say so and stop, not play into nothing.
TEST_F(SplashRun, ClassicWithoutTheClassicMenuFailsClearly) {
    // This data directory receives the splash scene and nothing else, so the classic menu is
    // missing here whatever the source data holds.
    const fs::path data = dir / "data";
    fs::create_directories(data / "scenes");
    fs::copy_file(fs::path(TAMBERLO_SOURCE_DATA) / "scenes" / "Splash.json",
                  data / "scenes" / "Splash.json");
    const fs::path err = dir / "err.txt";
    // The paths are quoted so that spaces in them survive the shell. Error output goes to a file
    // the test reads back, and standard output is dropped.
    const std::string command = std::string("'") + TAMBERLO_SIM_EXE + "' --data '" + data.string() +
                                "' --scene Splash --classic --frames 1 2>'" + err.string() +
                                "' >/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. The code can be extracted only if the
    // process ended normally, so that is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    // The exact code matters: a shell that can't find the program exits with 127, which a check
    // for any failure would accept.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(err);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The message has to name both the option and the scene it lacks. The whole text is printed if
    // either is absent.
    EXPECT_NE(text.find("--classic"), std::string::npos) << text;
    EXPECT_NE(text.find("GUI_MainMenuAnimated"), std::string::npos) << text;
}

}  // namespace
