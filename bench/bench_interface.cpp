// The interface of a level at 1920 x 1080 beside the world's own drawing, both through the
// software renderer of the screenshots: the layout pass, the canvases' animators and their
// drawing, per frame; and the heap allocations of an interface frame whose labels did not change.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "BenchMain.h"
#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/interface/Canvas.h"

#ifdef TAMBERLO_HAVE_SDL
#include <SDL.h>

#include "SoftwarePicture.h"
#include "backend/sdl/FrameRenderer.h"
#include "backend/sdl/ShapeTable.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// LA1 after some frames with every canvas the level instantiates, drawn onto a picture in memory:
// 300 frames is the intro (title, score), 900 the game menu after the runners' first death.
struct LevelPicture {
    std::unique_ptr<engine::Simulation> sim;
    backend::ShapeTable shapes;
    std::unique_ptr<SoftwarePicture> picture;
    std::vector<engine::Animator*> animators;  // those of the canvases
    std::string error;

    explicit LevelPicture(int frames) {
        registerGameComponents();
        engine::SimOptions o;
        o.scene = "LA1";
        o.dataDir = TAMBERLO_SOURCE_DATA;
        o.frames = frames;
        o.prefsPath = (std::filesystem::temp_directory_path() / "tamberlo_bench_ui.json").string();
        o.screenWidth = kWidth;
        o.screenHeight = kHeight;
        std::filesystem::remove(o.prefsPath);
        sim = std::make_unique<engine::Simulation>(o);
        if (!sim->load(error)) return;
        sim->run();
        if (!shapes.load(o.dataDir + "/shapes.json", error)) return;
        picture = std::make_unique<SoftwarePicture>(kWidth, kHeight, shapes, true);
        if (!picture->frame) {
            error = picture->error;
            return;
        }
        for (engine::Canvas* c : engine::Canvas::all())
            for (engine::Animator* a : c->gameObject()->getComponentsInChildren<engine::Animator>())
                animators.push_back(a);
    }
    ~LevelPicture() {
        picture.reset();
        sim.reset();
    }
    long long animationAllocations = 0;
    long long layoutAllocations = 0;
    void interfaceFrame() {
        const long long a0 = benchalloc::count.load();
        for (engine::Animator* a : animators) a->step(1.0f / 60.0f);
        const long long a1 = benchalloc::count.load();
        engine::layoutInterface({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        const long long a2 = benchalloc::count.load();
        animationAllocations += a1 - a0;
        layoutAllocations += a2 - a1;
        picture->frame->renderInterface(kWidth, kHeight);
    }
};

// One at a time: each is a whole engine.
std::unique_ptr<LevelPicture>& current() {
    static std::unique_ptr<LevelPicture> p;
    return p;
}
LevelPicture& picture(int frames) {
    static int made = -1;
    if (made != frames) {
        current().reset();
        current() = std::make_unique<LevelPicture>(frames);
        made = frames;
    }
    return *current();
}

void BM_WorldDrawing(benchmark::State& state) {
    LevelPicture& p = picture(static_cast<int>(state.range(0)));
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    for (auto _ : state) p.picture->frame->renderWorld(kWidth, kHeight);
}
BENCHMARK(BM_WorldDrawing)->Arg(300)->Arg(900)->Unit(benchmark::kMillisecond);

// Layout, the canvases' animators and drawing; allocations counted per frame once warm.
void BM_InterfaceFrame(benchmark::State& state) {
    LevelPicture& p = picture(static_cast<int>(state.range(0)));
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) p.interfaceFrame();  // glyphs cached, buffers grown
    p.animationAllocations = p.layoutAllocations = 0;
    long long drawingAllocations = 0;
    const long long before = benchalloc::count.load();
    for (auto _ : state) {
        p.interfaceFrame();
        // The drawing alone once more: the labels' share of the allocations.
        const long long d = benchalloc::count.load();
        state.PauseTiming();
        p.picture->frame->renderInterface(kWidth, kHeight);
        drawingAllocations += benchalloc::count.load() - d;
        state.ResumeTiming();
    }
    const long long allocations = benchalloc::count.load() - before - drawingAllocations;
    const engine::InterfaceFrame& f = engine::interfaceFrame();
    state.counters["canvases"] = static_cast<double>(f.canvases.size());
    state.counters["graphics"] = static_cast<double>(f.items.size());
    state.counters["labels"] = p.picture->frame->interfaceStats().labels;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["animation_allocs"] = benchmark::Counter(
        static_cast<double>(p.animationAllocations), benchmark::Counter::kAvgIterations);
    state.counters["layout_allocs"] = benchmark::Counter(static_cast<double>(p.layoutAllocations),
                                                         benchmark::Counter::kAvgIterations);
    state.counters["drawing_allocs"] = benchmark::Counter(static_cast<double>(drawingAllocations),
                                                          benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InterfaceFrame)->Arg(300)->Arg(900)->Unit(benchmark::kMillisecond);

// The layout pass alone.
void BM_InterfaceLayout(benchmark::State& state) {
    LevelPicture& p = picture(static_cast<int>(state.range(0)));
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    for (auto _ : state)
        engine::layoutInterface({static_cast<float>(kWidth), static_cast<float>(kHeight)});
}
BENCHMARK(BM_InterfaceLayout)->Arg(900)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, [] { current().reset(); });
}

#else
int main() {
    std::fprintf(stderr, "bench_interface: built without SDL, nothing to measure\n");
    return 0;
}
#endif
