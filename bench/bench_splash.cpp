// A frame of the splash as the desktop game plays it under software drawing: the engine's frame
// (the tweens, the rippling water) and the drawing of world and interface at 1280 x 720, at a
// moment when everything is on screen (the ring drawing itself, the water moving). The goal is a
// frame well inside 1/60 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchMain.h"
#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/interface/Canvas.h"

#ifdef TAMBERLO_HAVE_SDL
#include <SDL.h>

#include "SoftwarePicture.h"
#include "backend/sdl/FrameRenderer.h"
#include "backend/sdl/ShapeTable.h"

namespace {

// The splash run up to frame `at` (of 1/60 s), ready to draw or to step on.
struct SplashScene {
    std::unique_ptr<engine::Simulation> sim;
    std::string error;

    explicit SplashScene(int at) {
        registerGameComponents();
        engine::SimOptions o;
        o.scene = "Splash";
        o.dataDir = TAMBERLO_SOURCE_DATA;
        o.frames = at;
        o.prefsPath =
            (std::filesystem::temp_directory_path() / "tamberlo_bench_splash.json").string();
        std::filesystem::remove(o.prefsPath);
        sim = std::make_unique<engine::Simulation>(o);
        if (!sim->load(error)) return;
        sim->run();
    }
};

// The drawing's table outlives the rewinds of the scene.
const backend::ShapeTable& shapes(std::string& error) {
    static backend::ShapeTable table;
    static bool loaded = table.load(std::string(TAMBERLO_SOURCE_DATA) + "/shapes.json", error);
    (void)loaded;
    return table;
}

std::unique_ptr<SplashScene>& scene() {
    static std::unique_ptr<SplashScene> s;
    return s;
}

// One iteration: the engine's frame, the layout, then world and interface drawn. The splash is
// rewound to its moment every 30 frames so that it never hands over.
void BM_SplashFrame(benchmark::State& state) {
    const int at = static_cast<int>(state.range(0));
    scene().reset();  // one engine at a time
    scene() = std::make_unique<SplashScene>(at);
    SplashScene* s = scene().get();
    if (!s->error.empty()) {
        state.SkipWithError(s->error.c_str());
        return;
    }
    std::string shapeError;
    const backend::ShapeTable& table = shapes(shapeError);
    if (!shapeError.empty()) {
        state.SkipWithError(shapeError.c_str());
        return;
    }
    const int w = 1280, h = 720;
    SoftwarePicture p(w, h, table, false);
    if (!p.frame) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    // A sample of frames, not a long run: each rewind replays the splash up to its moment.
    int stepped = 0;
    for (auto _ : state) {
        if (++stepped == 30) {
            state.PauseTiming();
            scene().reset();  // one engine at a time
            scene() = std::make_unique<SplashScene>(at);
            s = scene().get();
            stepped = 0;
            state.ResumeTiming();
        }
        s->sim->engine().frame();
        engine::layoutInterface({static_cast<float>(w), static_cast<float>(h)});
        p.frame->render(w, h);
    }
    state.SetItemsProcessed(state.iterations());
}
// 250: the circle on its way; 400: the ring drawing itself; 470: the whole mark.
BENCHMARK(BM_SplashFrame)
    ->Arg(250)
    ->Arg(400)
    ->Arg(470)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, [] { scene().reset(); });
}

#else
int main() {
    std::fprintf(stderr, "bench_splash: built without SDL, nothing to measure\n");
    return 0;
}
#endif
