// Costs of the engine layer's per-frame state: animation state machines, particles, trails, and
// a preference store save (the game saves on every settings switch and at each attempt's end).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/media/Rendering.h"
#include "platform/storage/Prefs.h"

namespace {

// A runner-like machine: a looping run, a jump left at its exit time, a trigger back.
const char* kRunner = R"({
  "parameters": [{"name": "land", "type": "trigger"}, {"name": "dead", "type": "bool"},
                 {"name": "speed", "type": "float", "default": 1}],
  "layers": [{"states": [{"name": "run", "length": 0.5, "loop": true},
                         {"name": "jump", "length": 0.4}, {"name": "crash", "length": 1}],
    "transitions": [
      {"from": "any", "to": "crash", "conditions": [{"parameter": "dead", "value": true}]},
      {"from": "run", "to": "jump", "exitTime": 0.9, "conditions": [{"parameter": "speed",
        "mode": "greater", "value": 0.5}]},
      {"from": "jump", "to": "run", "conditions": [{"parameter": "land"}]}]}]})";

void BM_AnimatorFrame(benchmark::State& state) {
    engine::Engine eng;
    std::string error;
    auto data = engine::AnimatorController::parse(kRunner, "bench", error);
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto* a = eng.createObject("Runner")->addComponent<engine::Animator>();
        a->setController(data);
        animators.push_back(a);
    }
    eng.frame();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 20 == 0)
            for (auto* a : animators) a->setTrigger("land");
        eng.frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(1000);

void BM_ParticleSystemSimulate(benchmark::State& state) {
    engine::Engine eng;
    auto* ps = eng.createObject("Sparks")->addComponent<engine::ParticleSystem>();
    ps->rateOverTime = static_cast<float>(state.range(0));  // with a 1 s lifetime: that many alive
    ps->startLifetime = 1.0f;
    ps->maxParticles = 100000;
    for (int i = 0; i < 120; ++i) ps->simulate(1.0f / 60.0f);
    for (auto _ : state) ps->simulate(1.0f / 60.0f);
    state.counters["alive"] = static_cast<double>(ps->particleCount());
}
BENCHMARK(BM_ParticleSystemSimulate)->Arg(1000)->Arg(10000);

void BM_TrailLateUpdate(benchmark::State& state) {
    engine::Engine eng;
    engine::GameObject* o = eng.createObject("Runner");
    auto* trail = o->addComponent<engine::TrailRenderer>();
    trail->time = 1.2f;  // the longest trail of a double jump
    float x = 0.0f;
    // Whole frames, so the points age as in the game; one object keeps the loop's own cost small.
    for (auto _ : state) {
        o->transform().localPosition.x = (x += 12.0f);
        eng.frame();
    }
    state.counters["points"] = static_cast<double>(trail->points().size());
}
BENCHMARK(BM_TrailLateUpdate);

void BM_PrefsSave(benchmark::State& state) {
    char dir[] = "/tmp/tamberlo-bench-prefs-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::Prefs p;
    p.open(std::string(dir) + "/prefs.json");
    // Sixteen levels with a record and three achievements each, and the four settings.
    for (int l = 0; l < 16; ++l) {
        p.setInt("record14_" + std::to_string(l), 100 + l);
        for (int a = 0; a < 3; ++a)
            p.setInt("a14_" + std::to_string(l) + "_" + std::to_string(a), 1);
    }
    int value = 0;
    for (auto _ : state) {
        p.setInt("pref_sound_enabled", ++value & 1);
        if (!p.save()) state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
