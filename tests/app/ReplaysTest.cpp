// Every stored replay in data/replays/ still meets the goal its name states. The replays are the
// regression test of the whole simulation: a change that moves a runner by a frame shows here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/Solver.h"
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

void PrintTo(const Replay& r, std::ostream* out) {
    *out << r.path.filename().string();
}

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

// One test per replay, so that they run side by side and a failure names its file.
class Replays : public ::testing::TestWithParam<Replay> {
  protected:
    static void SetUpTestSuite() { registerGameComponents(); }
};

TEST_P(Replays, MeetsTheGoalItsNameStates) {
    const Replay& r = GetParam();
    const solver::Goal* goal = solver::findGoal(r.goal);
    ASSERT_NE(goal, nullptr) << "the name states no goal the solver knows";
    const fs::path prefs =
        fs::temp_directory_path() /
        ("tamberlo_replay_" + r.path.stem().string() + "_" + std::to_string(::getpid()) + ".json");
    fs::remove(prefs);
    const AttemptOutcome o = play(r, prefs);
    fs::remove(prefs);
    EXPECT_TRUE(solver::goalMet(*goal, o))
        << "victory " << o.victory << ", score " << o.score << ", achievements "
        << o.achievements[0] << o.achievements[1] << o.achievements[2];
}

INSTANTIATE_TEST_SUITE_P(Stored, Replays, ::testing::ValuesIn(storedReplays()),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                             std::string name = info.param.path.stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The folder holds at least the first level's, so an empty or misplaced folder does not pass
// by running nothing.
TEST(ReplayFolder, HoldsTheFirstLevelsThreeStarReplay) {
    const auto replays = storedReplays();
    EXPECT_TRUE(std::any_of(replays.begin(), replays.end(), [](const Replay& r) {
        return r.level == "LA1" && r.goal == "stars3";
    }));
}

}  // namespace
