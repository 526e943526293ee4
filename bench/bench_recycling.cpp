// The endless track's recycling per fixed step: 8 and 64 pieces (each a parent with a ground, a
// wall, a crate and a star) behind a runner-like body moving 12 units a step, as the endless
// scene's runners do. Compare with bench_bodies' BM_BodyStepIndex (the bodies' step).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "../tests/sim/TrackScenario.h"
#include "AllocationCounter.h"
#include "BenchMain.h"
#include "platform/core/Engine.h"
#include "sim/EndlessComponent.h"
#include "sim/EndlessController.h"

namespace {

double minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

struct Track {
    std::unique_ptr<engine::Engine> engine;
    std::vector<EndlessComponent*> pieces;
    EndlessController* controller = nullptr;
    PhysicsComponent* runner = nullptr;
};

Track& track() {
    static Track t;
    return t;
}

Track& build(int pieces) {
    Track& t = track();
    if (static_cast<int>(t.pieces.size()) == pieces) return t;
    t = Track();
    t.engine = std::make_unique<engine::Engine>();
    std::vector<EndlessComponent*> made;
    for (int i = 0; i < pieces; ++i) {
        engine::GameObject* o = engine::createObject("Piece");
        o->transform().localPosition = {static_cast<float>(i) * 1150.0f, 100.0f, 0.0f};
        auto* piece = o->addComponent<EndlessComponent>();
        piece->width = 1000.0f;
        scenario::addEdge<PlatformComponent>(
            "Ground", {0, 0}, {{0, 0}, {300, 0}, {600, 40}, {1000, 0}}, &o->transform());
        scenario::addEdge<ObstacleComponent>("Wall", {950, 0}, {{0, 0}, {0, 60}}, &o->transform());
        engine::GameObject* crate = engine::createObject("Crate", &o->transform());
        crate->transform().localPosition = {400, 0, 0};
        scenario::addEdge<ObstacleComponent>(
            "Body", {0, 0}, {{0, 0}, {110, 0}, {110, 48}, {0, 48}, {0, 0}}, &crate->transform());
        scenario::addEdge<PlatformComponent>("Top", {0, 50}, {{0, 0}, {110, 0}},
                                             &crate->transform());
        auto* star = scenario::addEdge<ZoneComponent>(
            "Star", {455, 190}, {{-40, -40}, {40, -40}, {40, 40}, {-40, 40}}, &o->transform());
        piece->toggle1 = crate;
        piece->toggle2 = star->gameObject();
        made.push_back(piece);
    }
    scenario::addRegistry();
    t.runner = scenario::addBody({-500, 300}, {0, 0}, "Runner");
    t.runner->collisionSettings = PhysicsComponent::CollisionSettings::NoCollisions;
    t.controller = engine::createObject("Controller")->addComponent<EndlessController>();
    t.controller->lastComponent = made.back();
    t.controller->lastNinja = t.runner;
    t.engine->frame();  // starts
    FunGridManager::syncIndex();
    t.pieces = std::move(made);
    return t;
}

// Back to the start, so that a long benchmark keeps the coordinates of a real run (a float x
// far out would round the runner's steps away).
void rewind(Track& t) {
    for (std::size_t i = 0; i < t.pieces.size(); ++i) {
        t.pieces[i]->transform().localPosition = {static_cast<float>(i) * 1150.0f, 100.0f, 0.0f};
        t.pieces[i]->free = false;
        FunGridManager::trackMoved(t.pieces[i]->transform());
    }
    t.controller->lastComponent = t.pieces.back();
    t.runner->transform().setPosition({-500, 300, 0});
    FunGridManager::syncIndex();
}

// One step of recycling: the runner moves on, the controller frees and moves pieces (moving one
// re-files its track in the registry's index at once).
void BM_RecycleStep(benchmark::State& state) {
    Track& t = build(static_cast<int>(state.range(0)));
    const int before = EndlessController::repositions;
    const long long allocs = benchalloc::count.load();
    long steps = 0;
    for (auto _ : state) {
        if (t.runner->transform().position().x > 500000.0f) {
            state.PauseTiming();
            rewind(t);
            state.ResumeTiming();
        }
        const engine::Vec3 p = t.runner->transform().position();
        t.runner->transform().setPosition({p.x + 12.0f, p.y, p.z});
        t.controller->recycle();
        ++steps;
    }
    const double n = static_cast<double>(std::max(steps, 1L));
    state.counters["moves/step"] = (EndlessController::repositions - before) / n;
    state.counters["allocs/step"] = static_cast<double>(benchalloc::count.load() - allocs) / n;
}
BENCHMARK(BM_RecycleStep)->ComputeStatistics("min", minimum)->Arg(8)->Arg(64);

// What the registry's reread at the first query of a step costs on this track (every edge is a
// child of its piece), for comparison: the step pays it whether or not anything moved.
void BM_SyncOnlyStep(benchmark::State& state) {
    Track& t = build(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const engine::Vec3 p = t.runner->transform().position();
        t.runner->transform().setPosition({p.x > 500000.0f ? -500.0f : p.x + 12.0f, p.y, p.z});
        FunGridManager::syncIndex();
    }
}
BENCHMARK(BM_SyncOnlyStep)->ComputeStatistics("min", minimum)->Arg(8)->Arg(64);

// The scan alone, with nothing left behind (a step in which no piece moves).
void BM_RecycleScan(benchmark::State& state) {
    Track& t = build(static_cast<int>(state.range(0)));
    const engine::Vec3 keep = t.runner->transform().position();
    t.runner->transform().setPosition({-1e6f, keep.y, keep.z});
    for (auto _ : state) t.controller->recycle();
    t.runner->transform().setPosition(keep);
}
BENCHMARK(BM_RecycleScan)->ComputeStatistics("min", minimum)->Arg(8)->Arg(64);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, [] { track() = Track(); });
}
