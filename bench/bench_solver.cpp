// What the solver pays to branch, beside what it would pay to replay: a whole attempt at LA1
// with its three-star replay, and a save state of the running attempt taken and restored (a
// keeper forked, a copy of it forked, woken and answering), side by side in one run; and a
// level's goals solved, in whole attempts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/SaveState.h"
#include "game/Solver.h"

namespace {

const std::string kData = TAMBERLO_SOURCE_DATA;

bool loadReplay(solver::LevelRun& run, std::vector<solver::Tap>& taps, std::string& error) {
    return solver::loadTapSchedule(kData + "/replays/LA1-stars3.taps", taps, error) &&
           run.load(kData, "LA1", error);
}

// Load, every frame to the end, as the replay test plays it.
void BM_SolverWholeAttempt(benchmark::State& state) {
    registerGameComponents();
    for (auto _ : state) {
        solver::LevelRun run;
        std::vector<solver::Tap> taps;
        std::string error;
        if (!loadReplay(run, taps, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (const solver::Tap& t : taps) run.addTap(t);
        run.runUntil(100000, true);
        if (!run.features().victory) {
            state.SkipWithError("the replay did not win");
            return;
        }
    }
}
BENCHMARK(BM_SolverWholeAttempt)->Unit(benchmark::kMillisecond);

// The replay's attempt run to frame 1400, halfway; false (and the benchmark skipped) if the
// replay cannot be read.
bool halfway(solver::LevelRun& run, benchmark::State& state) {
    registerGameComponents();
    std::vector<solver::Tap> taps;
    std::string error;
    if (!loadReplay(run, taps, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    for (const solver::Tap& t : taps) run.addTap(t);
    run.runUntil(1400, true);
    return true;
}

// Halfway through the attempt: take a save state, restore it once (the copy answers at once),
// drop it.
void BM_SnapshotAndRestore(benchmark::State& state) {
    solver::LevelRun run;
    if (!halfway(run, state)) return;
    savestate::Hub hub;
    for (auto _ : state) {
        std::uint64_t saved = 0;
        if (auto request = hub.take(saved)) savestate::finish(std::to_string(run.frame()));
        hub.restore(saved, "");
        const savestate::Reply reply = hub.wait();
        if (reply.lost) {
            state.SkipWithError("the copy was lost");
            return;
        }
        hub.drop(saved);
    }
}
BENCHMARK(BM_SnapshotAndRestore)->Unit(benchmark::kMillisecond);

// What a branch of the search costs: restore a save state and run a layer of the search (12
// frames) in the copy, which pays for the pages it writes on the way (copy-on-write).
void BM_RestoreAndRunALayer(benchmark::State& state) {
    solver::LevelRun run;
    if (!halfway(run, state)) return;
    savestate::Hub hub;
    std::uint64_t saved = 0;
    if (auto request = hub.take(saved)) {
        run.runUntil(run.frame() + 12, true);
        savestate::finish(std::to_string(run.frame()));
    }
    for (auto _ : state) {
        hub.restore(saved, "");
        if (hub.wait().lost) {
            state.SkipWithError("the copy was lost");
            return;
        }
    }
}
BENCHMARK(BM_RestoreAndRunALayer)->Unit(benchmark::kMillisecond);

// A level's goals solved as tamberlo-solve --all solves them (one search serving every goal it
// meets), in seconds and in whole attempts of the same run, so the figure holds across machines.
void BM_SolveLevelGoals(benchmark::State& state) {
    registerGameComponents();
    solver::Options options;
    options.dataDir = kData;
    options.level = "LA1";
    options.jobs = 4;
    const std::vector<std::string> goals = {"win", "stars3", "a1"};
    std::uint64_t restores = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        std::vector<solver::Result> results;
        std::string error;
        const auto t0 = std::chrono::steady_clock::now();
        if (!solver::solveGoals(options, goals, results, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        for (const solver::Result& r : results) {
            if (!r.found) {
                state.SkipWithError("a goal was not met");
                return;
            }
            restores += r.restores;
        }
    }
    // One whole attempt, timed in the same run.
    const auto t0 = std::chrono::steady_clock::now();
    solver::LevelRun run;
    std::vector<solver::Tap> taps;
    std::string error;
    if (!loadReplay(run, taps, error)) return state.SkipWithError(error.c_str());
    for (const solver::Tap& t : taps) run.addTap(t);
    run.runUntil(100000, true);
    const double attempt =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const auto n = static_cast<double>(state.iterations());
    state.counters["restores"] = static_cast<double>(restores) / n;
    state.counters["attempt_equivalents"] = seconds / n / attempt;
}
BENCHMARK(BM_SolveLevelGoals)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
