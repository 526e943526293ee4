// A whole attempt at the fixture level with its winning tap file, in the simulator's fixed 1/60 s
// frames: how many game seconds run per wall second, and what one fixed step of the level costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/Simulation.h"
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

// LA1 with its shipped winning taps.
engine::SimOptions la1Options(const std::string& prefsPath) {
    engine::SimOptions options;
    options.scene = "LA1";
    options.dataDir = TAMBERLO_SOURCE_DATA;
    options.frames = 20000;
    options.tapsPath = TAMBERLO_SOURCE_DATA "/replays/LA1-stars3.taps";
    options.prefsPath = prefsPath;
    return options;
}

std::string prefsFile() {
    return (fs::temp_directory_path() / "tamberlo_bench_attempt.json").string();
}

// Load, every frame to the end (victory, then the game menu's 1.5 s), and the record's save.
// game_s_per_wall_s is how many times real time the attempt runs.
void wholeAttempt(benchmark::State& state,
                  engine::SimOptions (*options)(const std::string& prefsPath)) {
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
            state.SkipWithError("the winning taps did not win");
            return;
        }
        gameSeconds += sim.engine().gameClock();
        fixedSteps += static_cast<double>(sim.engine().time().fixedStepCount);
    }
    fs::remove(prefs);
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["fixed_steps"] =
        benchmark::Counter(fixedSteps, benchmark::Counter::kAvgIterations);
}
void BM_WholeAttempt(benchmark::State& state) {
    wholeAttempt(state, attemptOptions);
}
BENCHMARK(BM_WholeAttempt)->Unit(benchmark::kMillisecond);

void BM_WholeAttemptLA1(benchmark::State& state) {
    wholeAttempt(state, la1Options);
}
BENCHMARK(BM_WholeAttemptLA1)->Unit(benchmark::kMillisecond);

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

BENCHMARK_MAIN();
