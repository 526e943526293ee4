// The endless run's score: the distance the front runner covered, its best kept under its own
// key, raised only by a longer run.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/interface/Interface.h"
#include "platform/media/Input.h"
#include "platform/storage/Prefs.h"
#include "progression/EndlessRun.h"
#include "progression/LocalizationManager.h"
#include "progression/Scorekeeping.h"
#include "runners/NinjaKembo.h"
#include "ui/ingame/GameMenuCanvas.h"
#include "ui/ingame/ScoreCanvas.h"

namespace {

struct EndlessOutcome {
    int distance = 0;
    int best = 0;
    bool newBest = false;
    bool over = false;
    bool endless = false;
};

// Runs the endless scene; with no taps the runners fall into the first gap.
EndlessOutcome play(const std::string& prefs, int frames, float startShift = 0) {
    engine::SimOptions options;
    options.scene = "Endless";
    options.dataDir = TAMBERLO_SOURCE_DATA;
    options.frames = frames;
    options.prefsPath = prefs;
    engine::Simulation sim(options);
    std::string error;
    EXPECT_TRUE(sim.load(error)) << error;
    // Skips the intro at once; a shift moves the front runner back for a shorter run.
    bool skipped = false;
    sim.addFrameHook([&](engine::Engine&) {
        if (skipped) return;
        for (NinjaKembo* r : engine::findObjectsOfType<NinjaKembo>())
            if (r->kemboNumber == 0 && r->initialized) {
                r->jump(false, false);
                if (startShift != 0) r->platformSpeed -= startShift;
                skipped = true;
            }
    });
    sim.run();
    EndlessOutcome out{EndlessRun::distance, EndlessRun::best, EndlessRun::newBest,
                       Scorekeeping::gameover,
                       Scorekeeping::currentLevel && Scorekeeping::currentLevel->endless};
    EXPECT_TRUE(sim.finish(error)) << error;
    return out;
}

int storedBest(const std::string& prefs) {
    std::ifstream in(prefs);
    const auto j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() && j.contains(EndlessRun::BEST_PREF_KEY)
               ? j[EndlessRun::BEST_PREF_KEY].get<int>()
               : -1;
}

TEST(EndlessRun, BestDistanceIsStoredUnderItsOwnKey) {
    registerGameComponents();
    const std::string prefs = testing::TempDir() + "tamberlo_endless_run_prefs.json";
    std::remove(prefs.c_str());

    const EndlessOutcome first = play(prefs, 900);
    ASSERT_TRUE(first.over) << "the runners should have fallen into the first gap";
    EXPECT_TRUE(first.endless) << "the scorekeeper referees an endless level";
    EXPECT_GT(first.distance, 1000);
    EXPECT_TRUE(first.newBest);
    EXPECT_EQ(first.best, first.distance);
    EXPECT_EQ(storedBest(prefs), first.distance);

    // A slower start falls into the same gap having covered the same ground: no new best. A run
    // still going stores nothing.
    const EndlessOutcome again = play(prefs, 900, 2.0f);
    ASSERT_TRUE(again.over);
    EXPECT_FALSE(again.newBest);
    EXPECT_EQ(again.best, first.distance);
    EXPECT_EQ(storedBest(prefs), first.distance);
    std::remove(prefs.c_str());
}

// A death on the endless track, played through to the game menu and its replay button.
TEST(EndlessRun, ADeathStoresOnlyTheBestAndTheMenuOffersReplayAndMenu) {
    registerGameComponents();
    const std::string prefs = testing::TempDir() + "tamberlo_endless_menu_prefs.json";
    std::remove(prefs.c_str());
    engine::SimOptions options;
    options.scene = "Endless";
    options.dataDir = TAMBERLO_SOURCE_DATA;
    options.prefsPath = prefs;
    engine::Simulation sim(options);
    std::string error;
    ASSERT_TRUE(sim.load(error)) << error;
    engine::Engine& e = sim.engine();
    std::vector<std::pair<engine::Vec2, engine::TouchPhase>> pending;
    e.inputHook = [&] {
        engine::input().beginFrame();
        for (const auto& t : pending) engine::input().touch(0, t.first, t.second);
        pending.clear();
    };
    auto tap = [&](engine::Vec2 at) {
        pending.push_back({at, engine::TouchPhase::Began});
        e.frame();
        pending.push_back({at, engine::TouchPhase::Ended});
        e.frame();
    };
    auto until = [&](const std::function<bool()>& done, int limit) {
        for (int n = 0; n < limit && !done(); ++n) e.frame();
        return done();
    };
    auto menu = [] { return engine::findObjectOfType<GameMenuCanvas>(); };
    auto shown = [&](const std::string& path) {
        engine::GameObject* o = e.find(path);
        return o && o->activeInHierarchy();
    };

    tap({320, 360});  // skips the intro; with no more taps the runners fall into the first gap
    ASSERT_TRUE(until([] { return Scorekeeping::gameover; }, 1500));
    ASSERT_TRUE(until([&] { return menu() && menu()->clickready; }, 400));
    e.frame();

    // Only the best distance is stored: no level record, no achievement.
    {
        std::ifstream in(prefs);
        const auto stored = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(stored.is_object());
        for (const auto& [key, value] : stored.items()) {
            EXPECT_NE(key.rfind("record14_", 0), 0u) << key;
            EXPECT_NE(key.rfind("a14_", 0), 0u) << key;
        }
        ASSERT_TRUE(stored.contains(EndlessRun::BEST_PREF_KEY));
        EXPECT_EQ(stored[EndlessRun::BEST_PREF_KEY].get<int>(), EndlessRun::distance);
    }
    EXPECT_FALSE(Scorekeeping::record);

    // The menu: replay and menu only, the distance and the best, and the new-best mark of a first
    // run on a fresh store.
    EXPECT_TRUE(shown("GameMenuCanvas/Menu/Buttons/Replay"));
    EXPECT_TRUE(shown("GameMenuCanvas/Menu/Buttons/MainMenu"));
    EXPECT_FALSE(shown("GameMenuCanvas/Menu/Buttons/Next"));
    EXPECT_FALSE(shown("GameMenuCanvas/Menu/Buttons/Achievements"));
    EXPECT_FALSE(shown("GameMenuCanvas/Menu/Buttons/Play"));
    ASSERT_TRUE(shown("GameMenuCanvas/Menu/Top/EndlessScore"));
    const std::string d = std::to_string(EndlessRun::distance) + " m";
    EXPECT_EQ(menu()->endlessScoreText->text,
              LocalizationManager::GetString("Distance") + ": " + d + "     " +
                  LocalizationManager::GetString("Best") + ": " + d);
    EXPECT_TRUE(shown("GameMenuCanvas/Menu/Top/EndlessNewBest"));
    // The running score shows the distance, not a percentage.
    ScoreCanvas* score = engine::findObjectOfType<ScoreCanvas>();
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->distanceText->text, d);
    EXPECT_FALSE(score->scoreText->gameObject()->activeSelf());

    // Replay loads the endless scene afresh.
    Scorekeeping* before = Scorekeeping::Instance();
    engine::GameObject* replay = e.find("GameMenuCanvas/Menu/Buttons/Replay");
    engine::layoutInterface();
    tap(replay->getComponent<engine::RectTransform>()->screenBounds().center());
    EXPECT_TRUE(Scorekeeping::readyToRestart);
    ASSERT_TRUE(until(
        [&] {
            return Scorekeeping::Instance() != before && Scorekeeping::Instance() &&
                   Scorekeeping::Instance()->started();
        },
        600));
    EXPECT_EQ(e.activeScene()->name, "Endless");
    EXPECT_FALSE(Scorekeeping::gameover);
    std::remove(prefs.c_str());
}

}  // namespace
