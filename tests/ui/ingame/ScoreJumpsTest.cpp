// The score canvas counts the jumps against the number an achievement asks for exactly, and only
// in a level that has such an achievement.
#include <gtest/gtest.h>

#include <string>

#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/interface/TextLabel.h"
#include "platform/storage/Prefs.h"
#include "progression/Level.h"
#include "progression/LevelAchievements.h"
#include "progression/LocalizationManager.h"
#include "progression/Scorekeeping.h"
#include "ui/ingame/ScoreCanvas.h"

namespace {

// Loads two real scenes one after the other, runs each for 900 frames and compares the jump
// counter with the jumps the level's achievements have counted. LA1 is played from recorded taps
// and must show its target of 6; LA3 runs without taps and must keep the counter hidden.
TEST(ScoreJumps, CountedOnlyWhereAnAchievementAsksForAnExactNumber) {
    registerGameComponents();
    const struct {
        const char* scene;
        const char* taps;
        const char* target;  // "" for no counter
    } cases[] = {{"LA1", "LA1-a1.taps", "/6"}, {"LA3", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        engine::SimOptions o;
        o.scene = c.scene;
        o.dataDir = TAMBERLO_SOURCE_DATA;
        // An empty name leaves the path empty, so the scene runs without a replay.
        o.tapsPath = *c.taps ? std::string(TAMBERLO_SOURCE_DATA "/replays/") + c.taps : "";
        engine::Simulation sim(o);
        std::string error;
        ASSERT_TRUE(sim.load(error)) << error;
        // Opened before the first frame, so the run starts on a store in memory.
        engine::prefs().openInMemory();
        for (int i = 0; i < 900; ++i) sim.engine().frame();
        auto* score = engine::findObjectOfType<ScoreCanvas>();
        ASSERT_NE(score, nullptr);
        ASSERT_TRUE(score->jumps);
        EXPECT_EQ(score->jumps->activeSelf(), *c.target != '\0');
        if (!*c.target) continue;
        const LevelAchievements& a = *Scorekeeping::currentLevel->levelAchievements;
        // Without a single jump, "0/6" would match as well and show nothing about counting.
        ASSERT_GT(a.firstNinjaJumps + a.secondNinjaJumps, 0);
        EXPECT_EQ(score->jumpsText->text,
                  LocalizationManager::GetString("Jumps") + ": " +
                      std::to_string(a.firstNinjaJumps + a.secondNinjaJumps) + c.target);
    }
}

}  // namespace
