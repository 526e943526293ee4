// The cost of the frame loop itself: an empty frame, and frames over many components that each
// take one fixed step.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace {

// Does the least a fixed step can do that the compiler cannot drop.
class Stepper : public engine::Component {
  public:
    void fixedUpdate() override { x += 0.5f; }
    float x = 0.0f;
};

void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine e(engine::ClockMode::FixedFrames);
    for (auto _ : state) e.frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyFrame);

// Frames of 0.02 s of game time (fixed frames at time scale 1.2, so the clock comes from the frame
// count and never drifts): exactly one fixed step per frame, plus update and late update.
// objects x componentsPerObject = 10,000 components.
void BM_FixedStepFrame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const int perObject = static_cast<int>(state.range(1));
    engine::Engine e(engine::ClockMode::FixedFrames);
    e.time().timeScale = 1.2f;
    for (int i = 0; i < objects; ++i) {
        engine::GameObject* o = e.createObject("O");
        for (int j = 0; j < perObject; ++j) o->addComponent<Stepper>();
    }
    e.frame();  // start() for everyone
    const std::uint64_t before = e.time().fixedStepCount;
    for (auto _ : state) e.frame();
    const auto components = static_cast<double>(objects) * perObject;
    if (e.time().fixedStepCount - before != static_cast<std::uint64_t>(state.iterations()))
        state.SkipWithError("not one fixed step per frame");
    state.SetItemsProcessed(state.iterations() * objects * perObject);
    state.counters["ns_per_component"] =
        benchmark::Counter(components * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_FixedStepFrame)->Args({10000, 1})->Args({100, 100})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
