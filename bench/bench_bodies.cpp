// 500 pixel-particle-like bodies (falling, landing, riding, flying off ends, bouncing off walls)
// stepped on generated tracks: the cost of one fixed step, and per body.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "../tests/sim/TrackScenario.h"
#include "AllocationCounter.h"
#include "BenchMain.h"
#include "platform/core/Engine.h"

namespace {

constexpr int kBodies = 500;

double minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

struct Scene {
    std::unique_ptr<engine::Engine> engine;
    scenario::World world;
    std::vector<PlatformComponent*> moving;
    int segments = 0;
};

Scene& currentScene() {
    static Scene s;
    return s;
}

Scene& scene(int segments) {
    Scene& s = currentScene();
    if (s.segments != segments) {
        s = Scene();
        s.engine = std::make_unique<engine::Engine>();
        scenario::TrackPlan plan;
        plan.segments = segments;
        plan.seed = 3;
        s.world = scenario::buildWorld(plan, kBodies, 11);
        for (PlatformComponent* p : s.world.platforms)
            if (!(p->speed == engine::Vec2{})) s.moving.push_back(p);
        s.segments = segments;
        FunGridManager::rebuildIndex();
        // Into the steady state: bodies spread over falling, riding and flying.
        for (int i = 0; i < 200; ++i) {
            FunGridManager::syncIndex();
            for (PlatformComponent* p : s.moving) p->fixedUpdate();
            for (scenario::Particle* b : s.world.bodies) b->fixedUpdate();
        }
    }
    return s;
}

// One fixed step as the engine runs it for the track: the registry rereads every object once
// (the first query of a step does that), the moving platforms move, every body steps.
void step(Scene& s) {
    FunGridManager::syncIndex();
    for (PlatformComponent* p : s.moving) p->fixedUpdate();
    for (scenario::Particle* b : s.world.bodies) b->fixedUpdate();
}

template <bool Indexed>
void BM_BodyStep(benchmark::State& state) {
    Scene& s = scene(static_cast<int>(state.range(0)));
    FunGridManager::indexEnabled = Indexed;
    int landings = 0, flights = 0, bounces = 0;
    for (const auto* b : s.world.bodies)
        landings -= b->landings, flights -= b->flights, bounces -= b->bounces;
    long steps = 0;
    const long before = benchalloc::count.load();
    for (auto _ : state) {
        step(s);
        ++steps;
    }
    const long allocated = benchalloc::count.load() - before;
    for (const auto* b : s.world.bodies)
        landings += b->landings, flights += b->flights, bounces += b->bounces;
    FunGridManager::indexEnabled = true;
    state.SetItemsProcessed(steps * kBodies);  // items: body steps
    const double perStep = static_cast<double>(std::max(steps, 1L));
    state.counters["landings/step"] = landings / perStep;
    state.counters["flights/step"] = flights / perStep;
    state.counters["bounces/step"] = bounces / perStep;
    state.counters["allocs/step"] = static_cast<double>(allocated) / perStep;
    state.counters["ns/body"] =
        benchmark::Counter(static_cast<double>(steps * kBodies),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BodyStep<true>)
    ->Name("BM_BodyStepIndex")
    ->ComputeStatistics("min", minimum)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BodyStep<false>)
    ->Name("BM_BodyStepWalk")
    ->ComputeStatistics("min", minimum)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// The reread alone, which every step pays once.
void BM_SyncOnly(benchmark::State& state) {
    scene(static_cast<int>(state.range(0)));
    for (auto _ : state) FunGridManager::syncIndex();
}
BENCHMARK(BM_SyncOnly)
    ->ComputeStatistics("min", minimum)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, [] { currentScene() = Scene(); });
}
