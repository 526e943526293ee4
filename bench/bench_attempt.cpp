// A whole attempt at every level with its three-star replay, and at the fixture level with its
// winning tap file, in the simulator's fixed 1/60 s frames: how many times real time an attempt
// runs, and what one fixed step of the fixture level costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "progression/AttemptOutcome.h"
#include "progression/Scorekeeping.h"

namespace {

namespace fs = std::filesystem;

const std::string kLevelDir = TAMBERLO_SOURCE_DATA "/../tests/fixtures/levels";

void registerAll() {
    registerGameComponents();
}

engine::SimOptions attemptOptions(const std::string& prefsPath) {
    engine::SimOptions options;
    options.scene = "FixtureLevel";
    options.dataDir = kLevelDir;
    options.frames = 3000;
    options.tapsPath = kLevelDir + "/taps/win.taps";
    options.prefsPath = prefsPath;
    return options;
}

const char* const kLevels[] = {"LA1", "LA2", "LA3", "LA4", "LA5", "LA6", "LA7", "LA8",
                               "LB1", "LB2", "LB3", "LB4", "LB5", "LB6", "LB7", "LB8"};

// A shipped level with its three-star replay.
engine::SimOptions levelOptions(const std::string& level, const std::string& prefsPath) {
    engine::SimOptions options;
    options.scene = level;
    options.dataDir = TAMBERLO_SOURCE_DATA;
    options.frames = 30 * 60 * 60;
    options.tapsPath = TAMBERLO_SOURCE_DATA "/replays/" + level + "-stars3.taps";
    options.prefsPath = prefsPath;
    return options;
}

// The record's save ends in an fsync, which on a real disk costs about as much wall time as the
// simulation of a whole attempt and varies with whatever else the disk is doing. The store lives
// in memory (/dev/shm, when there is one) so that the figure is the game's own work; the save
// itself, writing and renaming included, is still part of every attempt.
std::string prefsFile() {
    std::error_code ec;
    const fs::path dir =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return (dir / "tamberlo_bench_attempt.json").string();
}

// Load, every frame to the end (victory, then the game menu's 1.5 s), and the record's save.
// x_real_time is how many times real time the attempt runs (game seconds per wall second).
template <class Options>
void wholeAttempt(benchmark::State& state, Options options) {
    registerAll();
    const std::string prefs = prefsFile();
    double gameSeconds = 0.0;
    double fixedSteps = 0.0;
    for (auto _ : state) {
        fs::remove(prefs);
        engine::Simulation sim(options(prefs));
        std::string error;
        if (!sim.load(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        watchAttempt(sim, true);
        sim.run();
        sim.finish(error);
        if (!Scorekeeping::victory) {
            state.SkipWithError("the replay did not win");
            return;
        }
        gameSeconds += sim.engine().gameClock();
        fixedSteps += static_cast<double>(sim.engine().time().fixedStepCount);
    }
    fs::remove(prefs);
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["fixed_steps"] =
        benchmark::Counter(fixedSteps, benchmark::Counter::kAvgIterations);
}
void BM_WholeAttempt(benchmark::State& state) {
    wholeAttempt(state, attemptOptions);
}
BENCHMARK(BM_WholeAttempt)->Unit(benchmark::kMillisecond);

// BM_WholeAttemptLevel/LA1 … /LB8, side by side in one run.
const bool kLevelsRegistered = [] {
    for (const char* level : kLevels) {
        const std::string name = level;
        benchmark::RegisterBenchmark(("BM_WholeAttemptLevel/" + name).c_str(),
                                     [name](benchmark::State& state) {
                                         wholeAttempt(state, [&name](const std::string& prefs) {
                                             return levelOptions(name, prefs);
                                         });
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// Frames of the running attempt (the intro skipped, particles flying), timed one by one; a
// finished attempt is loaded again outside the clock. Reported per fixed step, the frame work
// around it included, since a headless frame holds at most one step.
void BM_AttemptFixedStep(benchmark::State& state) {
    registerAll();
    const std::string prefs = prefsFile();
    auto start = [&] {
        auto sim = std::make_unique<engine::Simulation>(attemptOptions(prefs));
        std::string error;
        if (!sim->load(error)) return std::unique_ptr<engine::Simulation>();
        return sim;
    };
    std::unique_ptr<engine::Simulation> sim = start();
    if (!sim) {
        state.SkipWithError("the fixture level did not load");
        return;
    }
    // One fixed frame at a time through the simulator, so its taps arrive on time.
    sim->addStopCondition([] { return true; });
    std::uint64_t steps = 0;
    for (auto _ : state) {
        const std::uint64_t before = sim->engine().time().fixedStepCount;
        sim->run();
        steps += sim->engine().time().fixedStepCount - before;
        if (Scorekeeping::victory || Scorekeeping::gameover) {
            state.PauseTiming();
            sim.reset();
            sim = start();
            sim->addStopCondition([] { return true; });
            state.ResumeTiming();
        }
    }
    fs::remove(prefs);
    state.counters["us_per_fixed_step"] =
        benchmark::Counter(static_cast<double>(steps) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AttemptFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace

// A level loaded again in the same run, as a retry does: the scene and its templates come from
// what the first load parsed.
void BM_LevelReload(benchmark::State& state) {
    const std::string level = kLevels[state.range(0)];
    registerAll();
    engine::Simulation sim(levelOptions(level, prefsFile()));
    std::string error;
    if (!sim.load(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
        if (!sim.engine().loadSceneNow(level, engine::LoadSceneMode::Single, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    state.SetLabel(level);
}
BENCHMARK(BM_LevelReload)->Arg(0)->Arg(15)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
