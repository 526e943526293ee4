// The camera's bloom against the world's own drawing, through the software renderer of the
// screenshots: LB1 in its underground passage with the bloom on, at 1280 x 720 and 1920 x 1080.
// The share counter is the bloom's cost over the world drawn without it (goal: at most 1/3);
// the last argument 0 runs it at threshold 0, where every part of the picture glows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchMain.h"
#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/media/Bloom.h"
#include "platform/media/Rendering.h"

#ifdef TAMBERLO_HAVE_SDL
#include <SDL.h>

#include "SoftwarePicture.h"
#include "backend/sdl/FrameRenderer.h"
#include "backend/sdl/ShapeTable.h"

namespace {

struct BloomScene {
    std::unique_ptr<engine::Simulation> sim;
    backend::ShapeTable shapes;
    engine::BloomEffect* bloom = nullptr;
    std::string error;

    BloomScene() {
        registerGameComponents();
        engine::SimOptions o;
        o.scene = "LB1";
        o.dataDir = TAMBERLO_SOURCE_DATA;
        o.frames = 1590;
        o.tapsPath = o.dataDir + "/replays/LB1-stars3.taps";
        o.prefsPath =
            (std::filesystem::temp_directory_path() / "tamberlo_bench_bloom.json").string();
        std::filesystem::remove(o.prefsPath);
        sim = std::make_unique<engine::Simulation>(o);
        if (!sim->load(error)) return;
        sim->run();
        if (!shapes.load(o.dataDir + "/shapes.json", error)) return;
        engine::Camera* camera = engine::Camera::main();
        bloom = camera ? camera->getComponent<engine::BloomEffect>() : nullptr;
        if (!bloom) error = "no bloom on the camera";
    }
};

std::unique_ptr<BloomScene>& scene() {
    static std::unique_ptr<BloomScene> s;
    if (!s) s = std::make_unique<BloomScene>();
    return s;
}

double seconds(auto&& fn) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Each iteration draws the world once without the bloom and once with it.
void BM_BloomShareOfWorld(benchmark::State& state) {
    BloomScene& s = *scene();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    SoftwarePicture p(w, h, s.shapes, false);
    if (!p.frame) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const float kept = s.bloom->threshold;
    // The third argument 0: a threshold of 0, every tile glows (the dearest case).
    if (state.range(2) == 0) s.bloom->threshold = 0.0f;
    s.bloom->setEnabled(true);
    p.frame->renderWorld(w, h);  // textures made, buffers grown
    double plain = 0.0, bloomed = 0.0;
    for (auto _ : state) {
        s.bloom->setEnabled(false);
        plain += seconds([&] { p.frame->renderWorld(w, h); });
        s.bloom->setEnabled(true);
        bloomed += seconds([&] { p.frame->renderWorld(w, h); });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["world_ms"] = plain / n * 1e3;
    state.counters["with_bloom_ms"] = bloomed / n * 1e3;
    state.counters["bloom_share"] = (bloomed - plain) / plain;
    s.bloom->threshold = kept;
}
BENCHMARK(BM_BloomShareOfWorld)
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 1})
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, [] { scene().reset(); });
}

#else
int main() {
    std::fprintf(stderr, "bench_bloom: built without SDL, nothing to measure\n");
    return 0;
}
#endif
