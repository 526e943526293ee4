// What the developer's diagnostics cost: a whole frame of LA1 at 1920 x 1080 (the engine's frame
// and the software drawing of the screenshots) without the overlay, with it shown (counters and
// the log viewer open on 200 entries), made but hidden, and with only the counters shown; and the
// log capture alone, which runs for every log line whether or not anything is shown.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchMain.h"
#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "toolkit/DebugLog.h"

#ifdef TAMBERLO_HAVE_SDL
#include <SDL.h>

#include "SoftwarePicture.h"
#include "backend/sdl/FrameRenderer.h"
#include "backend/sdl/ShapeTable.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

enum class Overlay { None, Shown, Hidden, CountersOnly };

struct Level {
    std::unique_ptr<engine::Simulation> sim;
    backend::ShapeTable shapes;
    std::unique_ptr<SoftwarePicture> picture;
    std::string error;

    explicit Level(Overlay overlay) {
        registerGameComponents();
        engine::SimOptions o;
        o.scene = "LA1";
        o.dataDir = TAMBERLO_SOURCE_DATA;
        o.frames = 120;
        o.prefsPath =
            (std::filesystem::temp_directory_path() / "tamberlo_bench_diag.json").string();
        o.screenWidth = kWidth;
        o.screenHeight = kHeight;
        std::filesystem::remove(o.prefsPath);
        sim = std::make_unique<engine::Simulation>(o);
        if (!sim->load(error)) return;
        if (overlay != Overlay::None) {
            engine::GameObject* diagnostics = engine::instantiate("debug/Diagnostics");
            if (!diagnostics) {
                error = "no diagnostics template";
                return;
            }
            for (int i = 0; i < 200; ++i)
                engine::log().message("line " + std::to_string(i) +
                                      " of the log, as the game logs");
            if (overlay == Overlay::Shown)
                Orvik::DebugLogManager::Instance()->ToggleUI();
            else
                diagnostics->setActive(false);
        }
        sim->run();
        if (!shapes.load(o.dataDir + "/shapes.json", error)) return;
        picture = std::make_unique<SoftwarePicture>(kWidth, kHeight, shapes, true);
        if (!picture->frame) {
            error = picture->error;
            return;
        }
    }
    ~Level() {
        picture.reset();
        sim.reset();
    }
};

std::unique_ptr<Level>& current() {
    static std::unique_ptr<Level> p;
    return p;
}
Level& level(Overlay overlay) {
    static int made = -1;
    if (made != static_cast<int>(overlay)) {
        current().reset();
        current() = std::make_unique<Level>(overlay);
        made = static_cast<int>(overlay);
    }
    return *current();
}

// The engine's frame (its layout pass included) and the drawing of world and interface.
void BM_Frame(benchmark::State& state) {
    Level& l = level(static_cast<Overlay>(state.range(0)));
    if (!l.error.empty()) {
        state.SkipWithError(l.error.c_str());
        return;
    }
    for (int i = 0; i < 3; ++i)
        l.picture->frame->renderInterface(kWidth, kHeight);  // glyphs cached
    for (auto _ : state) {
        l.sim->engine().frame();
        l.picture->frame->renderWorld(kWidth, kHeight);
        l.picture->frame->renderInterface(kWidth, kHeight);
    }
}
BENCHMARK(BM_Frame)
    ->ArgName("overlay_none0_shown1_hidden2_counters3")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);

// One log line through the capture, with nothing shown.
void BM_LogCapture(benchmark::State& state) {
    registerGameComponents();
    engine::Engine engine;
    const std::string text = "a line of the game's log";
    for (auto _ : state) {
        engine::log().message(text);
        if (engine::log().lines().size() > 4096) engine::log().clear();
    }
}
BENCHMARK(BM_LogCapture)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, [] { current().reset(); });
}

#else
int main() {
    std::fprintf(stderr, "bench_diagnostics: built without SDL, nothing to measure\n");
    return 0;
}
#endif
