// Whole attempts at the fixture level with its canvases, tapped the way a player taps: on the
// pause button, the game menu's buttons and the track. The level is the fixture level under the
// name of the catalogue's first level, so that replay and next find their scenes; LA2 and the
// main menu are marker scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/interface/Interface.h"
#include "platform/media/Input.h"
#include "platform/storage/Prefs.h"
#include "progression/Level.h"
#include "progression/LevelAchievements.h"
#include "progression/LocalizationManager.h"
#include "progression/PrefsManager.h"
#include "progression/Scorekeeping.h"
#include "runners/NinjaKembo.h"
#include "sim/FunGridManager.h"
#include "ui/ingame/CountdownCanvas.h"
#include "ui/ingame/GameMenuCanvas.h"

namespace fs = std::filesystem;
using SK = Scorekeeping;

namespace {

const fs::path kFixtures = TAMBERLO_FIXTURES "/levels";

// A data folder with the fixture level as LA1, spawning the game's canvases.
class FlowData {
  public:
    FlowData() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("tamberlo_flow_" + std::string(info->name()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
        for (const char* shared :
             {"animators", "templates", "sprites", "audio.json", "localisation", "shapes.json"})
            fs::create_symlink(fs::canonical(kFixtures / shared), root_ / shared);
        std::ifstream in(kFixtures / "scenes/FixtureLevel.json");
        nlohmann::ordered_json level = nlohmann::ordered_json::parse(in);
        for (auto& object : level["objects"]) {
            if (!object.contains("components")) continue;
            for (auto& c : object["components"])
                if (c["type"] == "Spawner") {
                    c["canvases"] = {"AchievementsCanvas", "CountdownCanvas", "GameMenuCanvas",
                                     "IntroCanvas",        "PauseCanvas",     "ScoreCanvas"};
                }
        }
        std::ofstream(root_ / "scenes/LA1.json") << level.dump(1);
        for (const char* marker : {"LA2", "MenuNewUI"})
            std::ofstream(root_ / "scenes" / (std::string(marker) + ".json"))
                << R"({"objects": [{"name": "Scene)" << marker << R"("}]})";
    }
    ~FlowData() { fs::remove_all(root_); }
    std::string path() const { return root_.string(); }

  private:
    fs::path root_;
};

class GameMenuFlowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerGameComponents(); }

    void SetUp() override {
        engine::SimOptions options;
        options.scene = "LA1";
        options.dataDir = data.path();
        options.prefsPath = data.path() + "/prefs.json";
        sim = std::make_unique<engine::Simulation>(options);
        std::string error;
        ASSERT_TRUE(sim->load(error)) << error;
        engine::prefs().openInMemory();
        sim->engine().inputHook = [this] {
            engine::input().beginFrame();
            const std::uint64_t frame = e().time().frameCount;
            while (nextScripted < scripted.size() && scripted[nextScripted].frame <= frame) {
                const engine::TapEvent& t = scripted[nextScripted++];
                engine::input().touch(t.fingerId, t.position, t.phase);
            }
            for (const auto& t : pending) engine::input().touch(0, t.first, t.second);
            pending.clear();
            for (const auto& [k, down] : pendingKeys)
                down ? engine::input().keyDown(k) : engine::input().keyUp(k);
            pendingKeys.clear();
        };
    }

    engine::Engine& e() { return sim->engine(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e().frame();
    }
    // Runs frames until done() holds, at most limit; the number of frames run.
    int until(const std::function<bool()>& done, int limit = 1200) {
        int n = 0;
        while (!done() && n < limit) {
            e().frame();
            ++n;
        }
        return n;
    }
    // A finger down in one frame and up in the next, at a screen point (pixels, y up).
    void tap(engine::Vec2 at) {
        pending.push_back({at, engine::TouchPhase::Began});
        e().frame();
        pending.push_back({at, engine::TouchPhase::Ended});
        e().frame();
    }
    // The centre of an object of the running scene's canvases, as laid out now.
    engine::Vec2 centreOf(const std::string& path) {
        engine::GameObject* o = e().find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {};
        engine::layoutInterface();
        return o->getComponent<engine::RectTransform>()->screenBounds().center();
    }
    void skipIntro() { tap({320, 360}); }  // the left half: the rear runner stands still
    int jumps() const {
        const LevelAchievements& a = *SK::currentLevel->levelAchievements;
        return a.firstNinjaJumps + a.secondNinjaJumps;
    }
    float frontX() const {
        float x = -1e9f;
        for (NinjaKembo* k : engine::findObjectsOfType<NinjaKembo>())
            x = std::max(x, k->transform().position().x);
        return x;
    }
    GameMenuCanvas* menu() { return engine::findObjectOfType<GameMenuCanvas>(); }
    std::string sceneName() { return e().activeScene() ? e().activeScene()->name : ""; }

    // The fixture's taps, fed in their frames.
    void script(const std::string& tapsFile) {
        std::string error;
        ASSERT_TRUE(engine::loadTaps((kFixtures / "taps" / tapsFile).string(), scripted, error))
            << error;
    }
    // Wins the fixture level and waits for the game menu's buttons to answer.
    void winAndWaitForTheMenu() {
        script("win.taps");
        until([] { return SK::victory; }, 3000);
        ASSERT_TRUE(SK::victory);
        const std::uint64_t won = e().time().frameCount;
        until([&] { return menu()->showing; });
        EXPECT_NEAR(static_cast<double>(e().time().frameCount - won), 90.0, 2.0);  // 1.5 s
        until([&] { return menu()->clickready; });
        ASSERT_TRUE(menu()->clickready);
    }

    FlowData data;
    std::unique_ptr<engine::Simulation> sim;
    std::vector<engine::TapEvent> scripted;
    std::size_t nextScripted = 0;
    std::vector<std::pair<engine::Vec2, engine::TouchPhase>> pending;
    std::vector<std::pair<engine::Key, bool>> pendingKeys;
    void press(engine::Key k) {
        pendingKeys.push_back({k, true});
        e().frame();
        pendingKeys.push_back({k, false});
        e().frame();
    }
};

TEST_F(GameMenuFlowTest, PauseStopsAtOnceAndPlayResumesAfterTheCountdown) {
    skipIntro();
    frames(30);
    const int jumpsBefore = jumps();
    tap(centreOf("PauseCanvas/PauseButton"));
    EXPECT_TRUE(SK::paused);
    EXPECT_TRUE(FunGridManager::paused);
    EXPECT_EQ(menu()->title->text, LocalizationManager::GetString("Pause"));
    const float stoppedAt = frontX();
    frames(30);
    EXPECT_EQ(frontX(), stoppedAt);
    ASSERT_TRUE(menu()->clickready);
    ASSERT_NE(e().find("GameMenuCanvas/Menu/Buttons/Play"), nullptr);

    // Play: the countdown shows nothing for 0.3 s, then 3, 2, 1 and "Go", and the level runs
    // again 2.3 s after the press.
    const engine::Vec2 play = centreOf("GameMenuCanvas/Menu/Buttons/Play");
    pending.push_back({play, engine::TouchPhase::Began});
    e().frame();
    pending.push_back({play, engine::TouchPhase::Ended});
    e().frame();  // the click
    ASSERT_TRUE(SK::countdown);
    auto* countdown = engine::findObjectOfType<CountdownCanvas>();
    std::vector<std::string> shown;
    std::uint64_t firstDigit = 0;
    const std::uint64_t clicked = e().time().frameCount;
    const int ran = until([&] {
        const std::string& t = countdown->countDownText->text;
        if (!t.empty() && (shown.empty() || shown.back() != t)) {
            if (shown.empty()) firstDigit = e().time().frameCount;
            shown.push_back(t);
        }
        return !SK::paused;
    });
    EXPECT_EQ(shown,
              (std::vector<std::string>{"3", "2", "1", LocalizationManager::GetString("Go")}));
    EXPECT_GE(ran + 1, 138);  // counted from the frame of the click
    EXPECT_LE(ran + 1, 139);
    EXPECT_FALSE(FunGridManager::paused);
    EXPECT_EQ(frontX(), stoppedAt);
    frames(5);
    EXPECT_GT(frontX(), stoppedAt);
    EXPECT_EQ(jumps(), jumpsBefore);  // neither tap made a runner jump
    EXPECT_EQ(menu()->title->text, "");
    // Nothing in the first 0.3 s: the click's frame is the countdown's first.
    EXPECT_GT(static_cast<double>(firstDigit - clicked + 1) / 60.0, 0.3);
}

TEST_F(GameMenuFlowTest, ADeathShowsTheMenuTwoSecondsLaterAndReplayReloadsTheLevel) {
    skipIntro();
    until([] { return SK::gameover; }, 3000);
    ASSERT_TRUE(SK::gameover);
    const std::uint64_t deathFrame = e().time().frameCount;
    until([&] { return menu()->showing; });
    EXPECT_NEAR(static_cast<double>(e().time().frameCount - deathFrame), 120.0, 2.0);
    // The first attempt on a fresh store sets a record, shown with the percent it reached.
    ASSERT_TRUE(SK::record);
    EXPECT_EQ(menu()->title->text, LocalizationManager::GetString("NewRecord") + " " +
                                       std::to_string(engine::roundHalfEvenToInt(SK::percent)) +
                                       "%");

    // Pressed before the showing animation is half done: nothing.
    frames(2);
    EXPECT_FALSE(menu()->clickready);
    tap(centreOf("GameMenuCanvas/Menu/Buttons/Replay"));
    EXPECT_FALSE(SK::readyToRestart);
    until([&] { return menu()->clickready; });
    // Another try is where the keyboard starts after a loss, shown at the first arrow.
    EXPECT_EQ(engine::eventSystem().selected(), menu()->replayButton.get());
    EXPECT_FALSE(engine::eventSystem().focusVisible());
    Scorekeeping* before = SK::Instance();
    tap(centreOf("GameMenuCanvas/Menu/Buttons/Replay"));
    EXPECT_TRUE(SK::readyToRestart);
    until([&] { return SK::Instance() != before && SK::Instance() && SK::Instance()->started(); });
    EXPECT_EQ(sceneName(), "LA1");
    EXPECT_FALSE(SK::gameover);
}

TEST_F(GameMenuFlowTest, RRestartsARunningLevelAndSpaceDoesNot) {
    skipIntro();
    frames(30);
    Scorekeeping* first = SK::Instance();
    press(engine::Key::Space);
    frames(60);
    EXPECT_EQ(SK::Instance(), first) << "Space is pressed to jump, never to restart";
    EXPECT_FALSE(SK::gameover);
    press(engine::Key::R);
    until([&] { return SK::Instance() != first && SK::Instance() && SK::Instance()->started(); },
          600);
    EXPECT_NE(SK::Instance(), first);
    EXPECT_EQ(sceneName(), "LA1");
}

// A pause shows the menu at once; the wait after a later death must not keep that.
TEST_F(GameMenuFlowTest, ADeathAfterAPauseStillWaitsTwoSecondsForTheMenu) {
    skipIntro();
    frames(30);
    tap(centreOf("PauseCanvas/PauseButton"));
    ASSERT_TRUE(SK::paused);
    until([&] { return menu()->clickready; });
    tap(centreOf("GameMenuCanvas/Menu/Buttons/Play"));
    until([] { return !SK::paused; });
    ASSERT_FALSE(SK::paused);
    until([] { return SK::gameover; }, 3000);
    ASSERT_TRUE(SK::gameover);
    const std::uint64_t deathFrame = e().time().frameCount;
    frames(20);
    EXPECT_FALSE(menu()->showing);
    EXPECT_FALSE(menu()->clickready);
    until([&] { return menu()->showing; });
    EXPECT_NEAR(static_cast<double>(e().time().frameCount - deathFrame), 120.0, 2.0);
}

TEST_F(GameMenuFlowTest, AfterAVictoryNextLoadsTheCatalogsNextLevel) {
    winAndWaitForTheMenu();
    EXPECT_EQ(menu()->title->text, LocalizationManager::GetString("NewRecord"));
    tap(centreOf("GameMenuCanvas/Menu/Buttons/Next"));
    EXPECT_FALSE(SK::toMenu);
    EXPECT_TRUE(SK::startWithIntro);
    until([&] { return e().find("SceneLA2") != nullptr; }, 120);
    EXPECT_EQ(sceneName(), "LA2");
}

TEST_F(GameMenuFlowTest, MenuAsksForTheMainMenuOnTheLevelsWorld) {
    winAndWaitForTheMenu();
    tap(centreOf("GameMenuCanvas/Menu/Buttons/MainMenu"));
    EXPECT_TRUE(SK::toMenu);
    EXPECT_EQ(PrefsManager::menuStartingPoint, "W1");
    until([&] { return e().find("SceneMenuNewUI") != nullptr; }, 120);
    EXPECT_EQ(sceneName(), "MenuNewUI");
}

}  // namespace
