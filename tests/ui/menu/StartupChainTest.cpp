// Launches of the game as the simulator runs them: one process, the start-up scene, the tutorial,
// the menu, its buttons pressed by a tap file, on a preference file that lasts from one launch to
// the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/interface/Canvas.h"
#include "platform/storage/Prefs.h"
#include "progression/PrefsManager.h"
#include "progression/Scorekeeping.h"
#include "ui/menu/NewUIMenuController.h"

namespace {

namespace fs = std::filesystem;
using State = NewUIMenuController::MenuState;

// Every launch built within one test points at the same prefs.json, which is how a second launch
// finds what the first one left behind. The directory carries the test's name, so two tests of
// this suite don't share a store.
class StartupChain : public ::testing::Test {
  protected:
    fs::path dir;

    static void SetUpTestSuite() { registerGameComponents(); }
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("tamberlo_chain_" + std::string(info->name()));
        // Clears whatever an interrupted run left under the same name. A leftover prefs.json would
        // turn the first launch into a later one.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // `taps` is a file name inside the taps folder of the source data. When it is empty, tapsPath
    // keeps its default. The scene defaults to the head of the start-up chain, and a test can pass
    // another to begin further along.
    engine::SimOptions launch(int frames, const std::string& taps = "",
                              const std::string& scene = "StartupSettings") {
        engine::SimOptions o;
        o.scene = scene;
        o.dataDir = TAMBERLO_SOURCE_DATA;
        o.frames = frames;
        o.prefsPath = (dir / "prefs.json").string();
        if (!taps.empty()) o.tapsPath = std::string(TAMBERLO_SOURCE_DATA) + "/taps/" + taps;
        return o;
    }
};

// Matches a substring, and only on lines logged as errors, so ordinary lines that mention the same
// scene don't count.
bool errorNaming(const std::string& text) {
    for (const auto& line : engine::log().lines())
        if (line.level == engine::LogLevel::Error && line.text.find(text) != std::string::npos)
            return true;
    return false;
}

TEST_F(StartupChain, FirstLaunchTeachesThenTheMenuChoosesALevel) {
    engine::Simulation sim(launch(1500, "Startup-tutorial-then-LB3.taps"));
    std::string error;
    ASSERT_TRUE(sim.load(error)) << error;
    // What the menu records in the frame it comes up.
    bool tutorialSeen = false;
    int menuFrame = 0;
    State stateAtMenu = State::NoState;
    // -1 is also the fallback handed to getInt below, so a flag that was never stored can't be
    // mistaken for the stored 0 the test expects.
    int tutorialFlagAtMenu = -1;
    // The hook has to sample while the run is going on: by the end the taps have moved the menu on
    // to the level list and the menu object is gone. It writes to locals by reference, so they
    // must outlive the run.
    sim.addFrameHook([&](engine::Engine& e) {
        if (e.find("TutorialCanvas")) tutorialSeen = true;
        // A menuFrame of 0 means the menu hasn't been seen. Once it is set, this test stays false,
        // and the values from the menu's first frame are kept.
        if (!menuFrame && e.find("NewUIMenu")) {
            menuFrame = sim.framesRun();
            stateAtMenu = NewUIMenuController::menuState;
            tutorialFlagAtMenu = engine::prefs().getInt(PrefsManager::SHOW_TUTORIAL_PREF_KEY, -1);
        }
    });
    sim.run();
    EXPECT_TRUE(tutorialSeen);
    EXPECT_TRUE(engine::log().contains("Whiteout finitos"));
    ASSERT_GT(menuFrame, 0) << "the tutorial never opened the menu";
    EXPECT_LT(menuFrame, 60 * 60) << "the tutorial takes a minute or more";
    EXPECT_EQ(stateAtMenu, State::MainMenu);
    EXPECT_EQ(tutorialFlagAtMenu, 0);
    // Play, world 2, the third sword: the circle, then LB3.
    EXPECT_TRUE(engine::log().contains("Play 3"));
    EXPECT_TRUE(engine::log().contains("loadLevelToLoad LB3"));
    EXPECT_FALSE(errorNaming("LB3"));
    EXPECT_EQ(sim.engine().find("NewUIMenu"), nullptr);
    const Scorekeeping* keeper = Scorekeeping::Instance();
    ASSERT_NE(keeper, nullptr) << "LB3 did not open";
    EXPECT_EQ(keeper->worldNumber, 2);
    EXPECT_EQ(keeper->levelNumber, 3);
    // menuState is static, so it can still be read after the menu object has gone.
    EXPECT_EQ(NewUIMenuController::menuState, State::LevelSelect);
    ASSERT_TRUE(sim.finish(error)) << error;

    // The next launch on the same store goes to the menu, through the audio scene.
    engine::Simulation again(launch(45));
    ASSERT_TRUE(again.load(error)) << error;
    again.run();
    EXPECT_NE(again.engine().find("NewUIMenu"), nullptr);
    EXPECT_EQ(again.engine().find("TutorialCanvas"), nullptr);
    EXPECT_EQ(NewUIMenuController::menuState, State::MainMenu);
    const std::vector<std::string> scenes{"StartupSettings", "AudioScene", "MenuNewUI"};
    // The lookups above see only the last frame. The list of scenes covers the whole launch and
    // shows that nothing else was entered on the way.
    EXPECT_EQ(again.engine().scenesEntered(), scenes);
}

TEST_F(StartupChain, TheGameMenusMenuButtonComesBackToTheLevelList) {
    engine::Simulation sim(launch(700, "MenuNewUI-LA1-and-back-to-the-list.taps", "MenuNewUI"));
    std::string error;
    ASSERT_TRUE(sim.load(error)) << error;
    // This marker tells a hook that never fired apart from a starting point that was really empty.
    std::string startingPoint = "<not asked>";
    sim.addFrameHook([&](engine::Engine& e) {
        // The first request is for LA1 and the second for the menu. The value is copied in the
        // first frame the hook sees both, and later changes to the static are ignored because the
        // marker is gone by then.
        if (e.sceneRequests().size() == 2 && startingPoint == "<not asked>")
            startingPoint = PrefsManager::menuStartingPoint;
    });
    sim.run();
    const std::vector<std::string> scenes{"MenuNewUI", "LA1", "MenuNewUI"};
    EXPECT_EQ(sim.engine().scenesEntered(), scenes);
    // The opening scene isn't a request, so three scenes entered go with two requests. This must
    // hold before element 1 is read.
    ASSERT_EQ(sim.engine().sceneRequests().size(), 2u);
    EXPECT_EQ(sim.engine().sceneRequests()[1].button, "GameMenuCanvas/Menu/Buttons/MainMenu");
    EXPECT_EQ(startingPoint, "W1");
    EXPECT_EQ(NewUIMenuController::menuState, State::LevelSelect);
    EXPECT_NE(sim.engine().find("LevelSelect/List/Content/World1/Level1"), nullptr);
    // A missing object, a missing canvas and an inactive canvas all come out as false.
    auto canvasOn = [&](const char* page) {
        engine::GameObject* o = sim.engine().find(page);
        auto* c = o ? o->getComponent<engine::Canvas>() : nullptr;
        return c && c->isActiveAndEnabled();
    };
    EXPECT_TRUE(canvasOn("LevelSelect"));
    EXPECT_FALSE(canvasOn("MainPage"));
}

}  // namespace
