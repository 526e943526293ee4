// The tween library's cost per running tween per frame, with 1,000 tweens of every kind on a few
// hundred objects, and its heap allocations in steady running and while tweens end and restart.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/animation/Tween.h"
#include "platform/core/Engine.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/RectTransform.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct TweenScene {
    explicit TweenScene(int n) {
        for (int i = 0; i < n / 4; ++i) {
            engine::GameObject* o = e.createObject("Thing" + std::to_string(i));
            if (i % 2) {
                o->addComponent<engine::RectTransform>();
                o->addComponent<engine::Image>();
            }
            objects.push_back(o);
        }
    }
    engine::Engine e;
    std::vector<engine::GameObject*> objects;
    float sink = 0.0f;
};

const engine::Ease kCurves[] = {engine::Ease::Linear, engine::Ease::InOutQuint,
                                engine::Ease::OutBack, engine::Ease::OutBounce,
                                engine::Ease::InOutElastic};

// One tween of kind i % 4 on object i / 4, eased along one of a few curves.
void start(TweenScene& s, int i, float duration) {
    engine::Tweens& tw = engine::tweens();
    engine::GameObject* o = s.objects[static_cast<std::size_t>(i / 4) % s.objects.size()];
    const engine::Ease curve = kCurves[i % 5];
    switch (i % 4) {
        case 0:
            tw.moveTo(o, {10.0f, 5.0f, 0.0f}, duration).ease(curve).name("move");
            break;
        case 1:
            tw.scaleTo(o, {2.0f, 2.0f, 1.0f}, duration).ease(curve).unscaled();
            break;
        case 2:
            tw.fadeTo(o, 0.0f, duration).ease(curve);
            break;
        default:
            tw.value(
                  0.0f, 1.0f, duration, [&s](float v) { s.sink += v; }, o)
                .ease(curve);
            break;
    }
}

void report(benchmark::State& state, int n, long long allocated) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["per_tween_frame"] = benchmark::Counter(
        static_cast<double>(n) * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / frames;
}

// Tweens that run for the whole benchmark.
void BM_TweenFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TweenScene s(n);
    for (int i = 0; i < n; ++i) start(s, i, 1.0e6f);
    engine::tweens().update(kFrame, kFrame);  // each reads its start value
    const long long before = benchalloc::count.load();
    for (auto _ : state) engine::tweens().update(kFrame, kFrame);
    report(state, n, benchalloc::count.load() - before);
    benchmark::DoNotOptimize(s.sink);
}
BENCHMARK(BM_TweenFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Tweens of a fifth of a second, replaced as they complete: slots, names and callbacks are
// reused.
void BM_TweenFrameRestarting(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TweenScene s(n);
    const auto launch = [&](int i) { start(s, i, 0.2f); };
    for (int i = 0; i < n; ++i) launch(i);
    for (int frame = 0; frame < 120; ++frame) {
        engine::tweens().update(kFrame, kFrame);
        for (int i = engine::tweens().count(); i < n; ++i) launch(i);
    }
    const long long before = benchalloc::count.load();
    for (auto _ : state) {
        engine::tweens().update(kFrame, kFrame);
        for (int i = engine::tweens().count(); i < n; ++i) launch(i);
    }
    report(state, n, benchalloc::count.load() - before);
    benchmark::DoNotOptimize(s.sink);
}
BENCHMARK(BM_TweenFrameRestarting)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
