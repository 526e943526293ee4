// The hazards fixture level run headless, as tamberlo-sim runs it. With the intro skipped the
// runners bounce over a wall on a springboard, take a ghost each and pass a wall, a TNT and a
// mine, run under a ledge where a thrown star set off TNT, and the first runner dies at an ice
// wall. With two more taps both jump the ice wall and one TNT further on kills them both.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "progression/AttemptOutcome.h"
#include "runners/NinjaKembo.h"
#include "runners/Ninjastjerne.h"
#include "runners/Sword.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;
using json = nlohmann::ordered_json;

const std::string kLevelDir = TAMBERLO_FIXTURES "/levels";

class HazardLevel : public ::testing::Test {
  protected:
    fs::path prefsPath;
    std::unique_ptr<engine::Simulation> sim;
    json attempt;

    static void SetUpTestSuite() { registerGameComponents(); }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        prefsPath = fs::temp_directory_path() / ("tamberlo_hazards_" + std::string(info->name()) +
                                                 "_" + std::to_string(::getpid()) + ".json");
        fs::remove(prefsPath);
    }
    void TearDown() override {
        sim.reset();
        fs::remove(prefsPath);
    }

    void run(const std::string& taps) {
        engine::SimOptions options;
        options.scene = "HazardLevel";
        options.dataDir = kLevelDir;
        options.frames = 3000;
        options.prefsPath = prefsPath.string();
        options.tapsPath = kLevelDir + "/taps/" + taps;
        sim = std::make_unique<engine::Simulation>(options);
        std::string error;
        ASSERT_TRUE(sim->load(error)) << error;
        watchAttempt(*sim, true);
        sim->run();
        ASSERT_TRUE(sim->finish(error)) << error;
        attempt = sim->report()["attempt"];
    }

    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = sim->engine().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    float y(const std::string& path) { return object(path).transform().position().y; }
    NinjaKembo& runner(int kemboNumber) {
        for (const char* name : {"Ninja1", "Ninja2"}) {
            NinjaKembo* r = object(name).getComponent<NinjaKembo>();
            if (r->kemboNumber == kemboNumber) return *r;
        }
        return *object("Ninja1").getComponent<NinjaKembo>();
    }

    // The result was stored once, as the score.
    void expectOneStoredGameOver() {
        EXPECT_EQ(attempt["result"], "gameOver");
        int gameOvers = 0;
        for (const auto& line : attempt["log"])
            if (line.get<std::string>().rfind("analytics gameOver", 0) == 0) ++gameOvers;
        EXPECT_EQ(gameOvers, 1);
        std::ifstream in(prefsPath);
        const json stored = json::parse(in, nullptr, false);
        EXPECT_EQ(stored.value("record14_1_2", -1), attempt["score"].get<int>());
        EXPECT_GT(attempt["score"].get<int>(), 0);
    }
};

TEST_F(HazardLevel, RunnersMeetEveryHazardAndTheFirstDiesAtTheIceWall) {
    run("hazards.taps");
    NinjaKembo& first = runner(0);
    NinjaKembo& survivor = runner(1);

    // Over the wall behind the springboard, through the ghost section unharmed.
    for (const NinjaKembo* r : {&first, &survivor}) EXPECT_GT(r->transform().position().x, -1000);
    EXPECT_EQ(y("Track/GhostForFirst"), -1000.0f);
    EXPECT_EQ(y("Track/GhostForSecond"), -1000.0f);
    EXPECT_EQ(y("Track/TntInGhost"), 25.0f);
    EXPECT_EQ(y("Track/MineInGhost"), 25.0f);

    // The thrown star flew through one TNT and set off the one it came to lie in.
    EXPECT_EQ(y("Track/TntInStarFlight"), 350.0f);
    EXPECT_EQ(y("Track/TntUnderStar"), -10000.0f);
    const auto stars = sim->engine().findObjectsOfType<Ninjastjerne>();
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0]->transform().position(), (Vec3{-2600, 208, 0}));

    // The ice wall broke under the crash; the survivor stopped short and watches the sword.
    EXPECT_TRUE(first.dead);
    EXPECT_EQ(object("IceWall").transform().position(), (Vec3{-10000, 0, 0}));
    EXPECT_FALSE(survivor.dead);
    EXPECT_TRUE(survivor.isBrotherDead());
    EXPECT_LT(survivor.platformSpeed, 0.1f);
    EXPECT_LT(survivor.transform().position().x, -500);
    EXPECT_TRUE(survivor.animator->isInState("followSword"));
    EXPECT_EQ(sim->engine().findObjectsOfType<Sword>().size(), 1u);
    expectOneStoredGameOver();
}

TEST_F(HazardLevel, OneExplosiveKillsBothRunnersWithinItsReach) {
    run("hazards-jump.taps");
    EXPECT_EQ(object("IceWall").transform().position(), (Vec3{-300, 0, 0}));
    EXPECT_EQ(y("Track/BothInReach"), -10000.0f);
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(runner(k).dead);
        EXPECT_GT(runner(k).transform().position().x, 0);
    }
    expectOneStoredGameOver();
}

}  // namespace
