// The classic menus at 1280 x 720 through the software renderer of the screenshots: one whole
// frame (the engine's frame, the world and the interface drawn) on each page a player stops at.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchMain.h"
#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"

#ifdef TAMBERLO_HAVE_SDL
#include <SDL.h>

#include "SoftwarePicture.h"
#include "backend/sdl/FrameRenderer.h"
#include "backend/sdl/ShapeTable.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Page {
    const char* name;
    // Frames simulated before timing starts. It has to exceed the page's last tap: the curtain's
    // tap at 220 leaves 40 of its 260 frames to play out.
    int frames;
    const char* taps;  // "frame x y" presses, as screen pixels
};
// Play (640, 270), world 1 (420, 350), a level's achievements (150, 155).
const Page kPages[] = {
    {"root", 60, ""},
    {"level select", 200, "40 640 270\n100 420 350\n"},
    {"achievements curtain", 260, "40 640 270\n100 420 350\n220 150 155\n"},
};

struct MenuPicture {
    std::unique_ptr<engine::Simulation> sim;
    backend::ShapeTable shapes;
    std::unique_ptr<SoftwarePicture> picture;
    // Empty only when construction went all the way through; otherwise picture may be null, so
    // check this before drawing.
    std::string error;

    explicit MenuPicture(const Page& page) {
        registerGameComponents();
        const auto dir = std::filesystem::temp_directory_path();
        engine::SimOptions o;
        o.scene = "GUI_MainMenuAnimated";
        o.dataDir = TAMBERLO_SOURCE_DATA;
        o.frames = page.frames;
        o.prefsPath = (dir / "tamberlo_bench_classic.json").string();
        // The taps are pixels of this screen size, so changing it means placing them again.
        o.screenWidth = kWidth;
        o.screenHeight = kHeight;
        // Preferences left by an earlier run would otherwise carry over into this one.
        std::filesystem::remove(o.prefsPath);
        o.tapsPath = (dir / "tamberlo_bench_classic.taps").string();
        {
            // The enclosing block closes the stream, so the taps are on disk before the simulation
            // loads.
            std::ofstream taps(o.tapsPath);
            int f = 0, x = 0, y = 0;
            // An empty text makes sscanf return EOF rather than 3, so the root page gets an empty
            // file.
            for (const char* s = page.taps; std::sscanf(s, "%d %d %d", &f, &x, &y) == 3;) {
                // Each press lasts one frame: "40 640 270" becomes "40 5 640 270 began" and "41 5
                // 640 270 ended".
                taps << f << " 5 " << x << ' ' << y << " began\n"
                     << f + 1 << " 5 " << x << ' ' << y << " ended\n";
                while (*s && *s != '\n') ++s;
                // Steps past the newline but never past the terminator, where the next sscanf ends
                // the loop.
                if (*s) ++s;
            }
        }
        sim = std::make_unique<engine::Simulation>(o);
        if (!sim->load(error)) return;
        sim->run();
        if (!shapes.load(o.dataDir + "/shapes.json", error)) return;
        picture = std::make_unique<SoftwarePicture>(kWidth, kHeight, shapes, true);
        if (!picture->frame) {
            error = picture->error;
            return;
        }
    }
    ~MenuPicture() {
        picture.reset();
        sim.reset();
    }
};

std::unique_ptr<MenuPicture>& current() {
    static std::unique_ptr<MenuPicture> p;
    return p;
}

void BM_ClassicMenuFrame(benchmark::State& state) {
    const Page& page = kPages[state.range(0)];
    // Emptied first, because the assignment alone would build the new simulation while the old one
    // still lived.
    current().reset();
    current() = std::make_unique<MenuPicture>(page);
    MenuPicture& p = *current();
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    state.SetLabel(page.name);
    for (auto _ : state) {
        // The menu keeps running while it is timed, so these frames follow on from the page's own.
        p.sim->engine().frame();
        p.picture->frame->renderWorld(kWidth, kHeight);
        p.picture->frame->renderInterface(kWidth, kHeight);
    }
}
// Both ends count: 0, 1 and 2 index kPages, so a new page needs a wider range.
BENCHMARK(BM_ClassicMenuFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, [] { current().reset(); });
}

#else
int main() {
    std::fprintf(stderr, "bench_classic: built without SDL, nothing to measure\n");
    return 0;
}
#endif
