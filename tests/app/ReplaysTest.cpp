// Every stored replay in data/replays/ still meets the goal its name states. The replays are the
// regression test of the whole simulation: a change that moves a runner by a frame shows here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/Simulation.h"
#include "progression/AttemptOutcome.h"

namespace {

namespace fs = std::filesystem;

const std::string kData = TAMBERLO_SOURCE_DATA;

struct Replay {
    fs::path path;
    std::string level;
    std::string goal;
};

// LEVEL-GOAL.taps, e.g. LA1-stars3.taps.
std::vector<Replay> storedReplays() {
    std::vector<Replay> out;
    for (const auto& e : fs::directory_iterator(kData + "/replays")) {
        if (e.path().extension() != ".taps") continue;
        const std::string stem = e.path().stem().string();
        const auto dash = stem.rfind('-');
        out.push_back({e.path(), stem.substr(0, dash),
                       dash == std::string::npos ? "" : stem.substr(dash + 1)});
    }
    std::sort(out.begin(), out.end(),
              [](const Replay& a, const Replay& b) { return a.path < b.path; });
    return out;
}

AttemptOutcome play(const Replay& r, const fs::path& prefs) {
    engine::SimOptions options;
    options.scene = r.level;
    options.dataDir = kData;
    options.frames = 30 * 60 * 60;
    options.prefsPath = prefs.string();
    options.tapsPath = r.path.string();
    engine::Simulation sim(options);
    std::string error;
    EXPECT_TRUE(sim.load(error)) << error;
    auto watcher = std::make_shared<AttemptWatcher>();
    sim.addFrameHook([watcher](engine::Engine& engine) { watcher->afterFrame(engine); });
    sim.addStopCondition([watcher] { return watcher->outcome().transitionAsked; });
    sim.run();
    return watcher->outcome();
}

TEST(Replays, EveryStoredReplayMeetsTheGoalItsNameStates) {
    registerGameComponents();
    const std::vector<Replay> replays = storedReplays();
    ASSERT_FALSE(replays.empty());
    const fs::path prefs =
        fs::temp_directory_path() / ("tamberlo_replays_" + std::to_string(::getpid()) + ".json");
    for (const Replay& r : replays) {
        SCOPED_TRACE(r.path.filename().string());
        fs::remove(prefs);
        const AttemptOutcome o = play(r, prefs);
        EXPECT_TRUE(o.victory);
        if (r.goal == "win") continue;
        if (r.goal == "stars3" || r.goal == "best") {
            EXPECT_EQ(o.score, 400) << "three stars at the victory";
        } else if (r.goal.size() == 2 && r.goal[0] == 'a' && r.goal[1] >= '1' && r.goal[1] <= '3') {
            EXPECT_TRUE(o.achievements[static_cast<std::size_t>(r.goal[1] - '1')]);
        } else {
            ADD_FAILURE() << "the name states no goal (win, stars3, a1, a2, a3 or best)";
        }
    }
    fs::remove(prefs);
}

}  // namespace
