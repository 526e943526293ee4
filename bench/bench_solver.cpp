// What the solver pays to branch, beside what it would pay to replay: a whole attempt at LA1
// with its three-star replay, and a save state of the running attempt taken and restored (a
// keeper forked, a copy of it forked, woken and answering), side by side in one run.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
