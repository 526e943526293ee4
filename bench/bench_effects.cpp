// Costs of the effect bodies: stepping pixel particles and blood drops on a track, spawning them
// from their templates, and a whole explosion's burst from spawn to the last particle's end.
// Heap allocations are counted: a step of resting and flying particles must allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/EffectComponents.h"
#include "presentation/Pikselpartikkel.h"
#include "presentation/Spawner.h"
#include "sim/EdgeOutline.h"
#include "sim/FunGridManager.h"
#include "sim/PlatformComponent.h"
#include "sim/SimComponents.h"

namespace {

using engine::Rgba;
using engine::Vec2;
using engine::Vec3;

// A level's worth of ground: platforms of 400 units with gaps of 60, gently sloped, 40 of them.
struct EffectsLevel {
    EffectsLevel() : e(engine::ClockMode::FixedFrames) {
        auto& registry = engine::componentRegistry();
        engine::registerPlatformComponents(registry);
        registerSimComponents(registry);
        registerEffectComponents(registry);
        e.time().timeScale = 1.2f;  // frames of 0.02 s: one fixed step each
        for (int i = 0; i < 40; ++i) {
            engine::GameObject* o = engine::createObject("Ground");
            o->transform().setPosition({static_cast<float>(i) * 460.0f, 0.0f, 0.0f});
            std::vector<Vec2> points;
            for (int k = 0; k <= 8; ++k)
                points.push_back({static_cast<float>(k) * 50.0f, (k % 2) ? 6.0f : 0.0f});
            o->addComponent<EdgeOutline>()->points = points;
            o->addComponent<PlatformComponent>()->kinds = {"wood"};
        }
        engine::createObject("Registry")->addComponent<FunGridManager>();
        auto* s = engine::createObject("Spawner")->addComponent<Spawner>();
        s->pixelPrefab = {"Pixel"};
        s->bloodPrefab = {"Blood"};
        s->wood = {0.6f, 0.4f, 0.2f, 1.0f};
        e.frame();
        engine::random().seed(7);
    }

    // Debris as a landing makes it, spread along the level.
    void debris(int particles) {
        for (int i = 0; i < particles; i += 10) {
            const float x = 100.0f + static_cast<float>(i % 4000) * 4.5f;
            Spawner::pikselpartikler({x, 40.0f}, 10, std::string("wood"), {-8, -3}, {8, 9});
        }
    }

    engine::Engine e;
};

// Steady stepping of n particles, most resting or sliding on the ground, some falling through
// the gaps for good.
void BM_ParticleStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EffectsLevel level;
    level.debris(n);
    // Let them land and settle, and the registry's query buffers grow for the fallers.
    for (int i = 0; i < 600; ++i) level.e.frame();
    const long long before = benchalloc::count.load();
    for (auto _ : state) level.e.frame();
    const long long allocated = benchalloc::count.load() - before;
    const double steps = static_cast<double>(state.iterations());
    state.counters["per_particle_step"] = benchmark::Counter(
        static_cast<double>(n) * steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = static_cast<double>(allocated) / steps;
}
BENCHMARK(BM_ParticleStep)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The first steps of fresh debris: all of it flying and landing.
void BM_ParticleStepFlying(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            EffectsLevel level;
            level.debris(n);
            level.e.frame();  // starts them
            state.ResumeTiming();
            for (int i = 0; i < 10; ++i) level.e.frame();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["per_particle_step"] = benchmark::Counter(
        static_cast<double>(n) * 10.0,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleStepFlying)->Arg(500)->Unit(benchmark::kMicrosecond);

// One pixel particle from its template, created and destroyed again.
void BM_SpawnPixel(benchmark::State& state) {
    EffectsLevel level;
    for (auto _ : state) {
        Pikselpartikkel* p = Spawner::piksel({10, 200, 0}, Rgba{}, {1, 1}, 0);
        benchmark::DoNotOptimize(p);
        engine::destroy(p->gameObject());
        level.e.frame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpawnPixel)->Unit(benchmark::kMicrosecond);

// An explosion's 120 particles of life 30 from spawn to the end of the last one.
void BM_ExplosionBurst(benchmark::State& state) {
    EffectsLevel level;
    for (auto _ : state) {
        Spawner::pikselpartikler({2000, 50}, 120, Rgba{1, 0.5f, 0, 1}, {-30, -30}, {30, 30}, 30);
        for (int i = 0; i < 32; ++i) level.e.frame();
    }
    state.SetItemsProcessed(state.iterations() * 120);
}
BENCHMARK(BM_ExplosionBurst)->Unit(benchmark::kMicrosecond);

// Fifty blood drops from a hit, landing and splashing, for one second of steps.
void BM_BloodHit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            EffectsLevel level;
            state.ResumeTiming();
            Spawner::blood({2000, 60}, 50, {-5, 6}, {5, 15});
            for (int i = 0; i < 50; ++i) level.e.frame();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BloodHit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
