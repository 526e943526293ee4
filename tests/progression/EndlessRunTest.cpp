// The endless run's score: the distance the front runner covered, its best kept under its own
// key, raised only by a longer run.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Simulation.h"
#include "progression/EndlessRun.h"
#include "progression/Scorekeeping.h"
#include "runners/NinjaKembo.h"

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

}  // namespace
