#include "backend/sdl/DesktopApp.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "backend/sdl/FrameRenderer.h"
#include "backend/sdl/Screenshot.h"
#include "backend/sdl/SdlAudioBackend.h"
#include "backend/sdl/SdlInput.h"
#include "backend/sdl/ShapeTable.h"
#include "backend/sdl/SoundSynth.h"
#include "game/Game.h"
#include "platform/media/Audio.h"
#include "platform/interface/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/interface/EventSystem.h"
#include "platform/media/Input.h"
#include "platform/storage/Localization.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneLoader.h"
#include "platform/Simulation.h"
#include "progression/Scorekeeping.h"

namespace backend {

namespace {

using Clock = std::chrono::steady_clock;

struct SdlSession {
    bool ok = false;
    explicit SdlSession(Uint32 flags) : ok(SDL_Init(flags) == 0) {}
    ~SdlSession() { SDL_Quit(); }
};

struct Running {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Running() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// F11: the desktop-sized full screen. Without a window manager the window is not resized for
// it (the picture would be cropped), so the window is also made borderless and moved and sized
// over its display by hand; the drawing follows the drawable size it really has.
void toggleFullscreen(SDL_Window* window, SDL_Rect& windowed) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 ||
                      (SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS) != 0;
    if (full) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        if (windowed.w > 0) {
            SDL_SetWindowSize(window, windowed.w, windowed.h);
            SDL_SetWindowPosition(window, windowed.x, windowed.y);
        }
        return;
    }
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) == 0) {
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
    } else {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

// The window's drawable size in pixels as it is now (high-DPI windows have more pixels than
// points).
void drawableSize(SDL_Window* window, SDL_Renderer* renderer, int& w, int& h) {
    SDL_GetRendererOutputSize(renderer, &w, &h);
    int pw = 0, ph = 0;
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    if (pw > 0 && ph > 0 && (pw != w || ph != h)) {
        // The renderer's size lags a resize it was not told of: draw for the window.
        w = pw;
        h = ph;
    }
}

}  // namespace

int DesktopApp::run(const DesktopOptions& options) {
    // Everything read from disk is checked before a window opens, so bad data fails fast.
    std::vector<engine::TapEvent> taps;
    std::string error;
    if (!options.tapsPath.empty() && !engine::loadTaps(options.tapsPath, taps, error)) {
        std::cerr << "tamberlo: " << error << '\n';
        return 2;
    }
    // A missing look or sound file leaves the game plain or silent; a broken one is refused.
    ShapeTable shapes;
    SoundRecipes recipes;
    std::vector<std::string> missing;
    const std::string shapesPath = options.dataDir + "/shapes.json";
    const std::string recipesPath = options.dataDir + "/audio_recipes.json";
    std::error_code ec;
    if (!std::filesystem::exists(shapesPath, ec))
        missing.push_back(shapesPath + " is missing: sprites are not drawn");
    else if (!shapes.load(shapesPath, error)) {
        std::cerr << "tamberlo: " << error << '\n';
        return 2;
    }
    if (!std::filesystem::exists(recipesPath, ec))
        missing.push_back(recipesPath + " is missing: the game is silent");
    else if (!recipes.load(recipesPath, error)) {
        std::cerr << "tamberlo: " << error << '\n';
        return 2;
    }

    SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!sdl.ok) {
        std::cerr << "tamberlo: no display (" << SDL_GetError()
                  << "); without one, run with SDL_VIDEODRIVER=dummy\n";
        return 3;
    }
    const bool controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

    engine::Engine engine(engine::ClockMode::RealTime);
    engine.setDataDir(options.dataDir);
    engine::log().setSink([echo = options.echoLog](const engine::LogLine& l) {
        if (echo || l.level != engine::LogLevel::Message)
            std::cerr << engine::toString(l.level) << ": " << l.text << '\n';
    });
    for (const std::string& m : missing) engine::log().warning("Data: " + m);
    if (!controllers)
        engine::log().warning(std::string("Input: no game controllers (") + SDL_GetError() + ")");
    registerGameComponents();

    if (!engine::audio().loadItems(options.dataDir + "/audio.json", error)) {
        std::cerr << "tamberlo: " << error << '\n';
        return 2;
    }
    engine::BuiltObjects built;
    if (!engine::buildScene(options.dataDir, options.scene, built, error)) {
        std::cerr << "tamberlo: " << error << '\n';
        return 2;
    }
    if (!engine::prefs().open(
            options.prefsPath.empty() ? engine::Prefs::defaultPath() : options.prefsPath, &error)) {
        std::cerr << "tamberlo: " << error << '\n';
        return 2;
    }

    Running run;
    Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    run.window = SDL_CreateWindow("Tamberlo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, windowFlags);
    if (!run.window) {
        std::cerr << "tamberlo: cannot open a window (" << SDL_GetError() << ")\n";
        return 3;
    }
    run.renderer = SDL_CreateRenderer(run.window, -1, SDL_RENDERER_ACCELERATED);
    if (!run.renderer) run.renderer = SDL_CreateRenderer(run.window, -1, SDL_RENDERER_SOFTWARE);
    if (!run.renderer) {
        std::cerr << "tamberlo: cannot draw in the window (" << SDL_GetError() << ")\n";
        return 3;
    }

    auto sound = std::make_unique<SdlAudioBackend>();
    SdlAudioBackend* audio = sound.get();
    audio->open(engine::audio().items(), recipes);
    engine::audio().setBackend(std::move(sound));

    FrameRenderer frame(run.renderer, shapes);
    frame.openFont(TextRenderer::kDefaultFont);
    SdlInput input;
    input.loadControllerMappings(options.dataDir);
    engine::input().setSystemLanguage(systemLanguage());
    engine::setUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });

    engine::random().seed(
        options.seed ? *options.seed
                     : static_cast<std::uint64_t>(Clock::now().time_since_epoch().count()));

    bool quit = false;
    bool saveFailedShown = false;
    SDL_Rect windowed{};
    std::size_t nextTap = 0;
    DrawStats drawn;
    DrawStats drawnTotal;
    std::string title;
    double drawSeconds = 0.0;

    engine.inputHook = [&] {
        engine::Input& in = engine::input();
        in.beginFrame();
        int w = 0, h = 0;
        drawableSize(run.window, run.renderer, w, h);
        float dpi = 96.0f;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(run.window), &dpi, nullptr, nullptr) != 0)
            dpi = 96.0f;
        in.setScreen(w, h, dpi);
        const WindowActions actions = input.pump(run.window, in);
        const std::uint64_t now = engine.time().frameCount;
        while (nextTap < taps.size() && taps[nextTap].frame <= now) {
            const engine::TapEvent& e = taps[nextTap++];
            in.touch(e.fingerId, e.position, e.phase);
        }
        if (actions.quit) quit = true;
        if (actions.toggleFullscreen) toggleFullscreen(run.window, windowed);
        // Losing the focus pauses the level, as a phone does when the game goes to the back.
        if (Scorekeeping* keeper = Scorekeeping::Instance()) {
            if (actions.focusLost) keeper->onApplicationPause(true);
            if (actions.focusGained) keeper->onApplicationPause(false);
        }
    };
    engine.drawHook = [&] {
        const auto began = Clock::now();
        // Escape or Start with no canvas naming a cancel button: the main menu's own page.
        // Outside a level that quits; in a level it does nothing.
        if (engine::eventSystem().lastCancel() == engine::CancelResult::NoneNamed &&
            !Scorekeeping::Instance())
            quit = true;
        // A store that cannot be written is said once on screen; the game plays on.
        if (engine::prefs().saveFailed() && !saveFailedShown) {
            saveFailedShown = true;
            frame.setNotice(engine::localization().has("ProgressNotSaved",
                                                       engine::localization().language())
                                ? engine::localization().get("ProgressNotSaved")
                                : "progress cannot be saved",
                            engine.realClock() + 5.0);
        }
        int w = 0, h = 0;
        drawableSize(run.window, run.renderer, w, h);
        SDL_RenderSetViewport(run.renderer, nullptr);
        SDL_SetRenderDrawColor(run.renderer, 0, 0, 0, 255);
        SDL_RenderClear(run.renderer);
        // Laid out for the size drawn, which a resize may have changed since the input was read.
        engine::layoutInterface({static_cast<float>(w), static_cast<float>(h)});
        drawn = frame.render(w, h);
        drawnTotal.platforms = std::max(drawnTotal.platforms, drawn.platforms);
        drawnTotal.zones = std::max(drawnTotal.zones, drawn.zones);
        drawnTotal.sprites = std::max(drawnTotal.sprites, drawn.sprites);
        drawnTotal.figures = std::max(drawnTotal.figures, drawn.figures);
        drawnTotal.trails = std::max(drawnTotal.trails, drawn.trails);
        drawnTotal.particles = std::max(drawnTotal.particles, drawn.particles);
        SDL_RenderPresent(run.renderer);
        drawSeconds += std::chrono::duration<double>(Clock::now() - began).count();
        const auto* scene = engine.activeScene();
        const std::string line =
            "Tamberlo \u2014 " + AttemptStatus::current().line(scene ? scene->name : "");
        if (line != title) {
            title = line;
            SDL_SetWindowTitle(run.window, title.c_str());
        }
    };

    engine.activateBuiltScene(options.scene, std::move(built), engine::LoadSceneMode::Single);

    // Frame deadlines run from a base time and a frame count, so rounding never adds up; a frame
    // that overran by more than one period starts a new base instead of rushing to catch up.
    int framesRun = 0;
    auto last = Clock::now();
    auto base = last;
    long long paced = 0;
    int rate = 0;
    while (!quit) {
        const auto now = Clock::now();
        engine.frame(std::chrono::duration<double>(now - last).count());
        last = now;
        audio->update();
        ++framesRun;
        if (options.frames > 0 && framesRun >= options.frames) break;

        const int target = engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : 60;
        if (target != rate) {
            rate = target;
            base = Clock::now();
            paced = 0;
        }
        const auto period = std::chrono::duration<double>(1.0 / rate);
        const auto deadline = base + std::chrono::duration_cast<Clock::duration>(period * ++paced);
        const auto after = Clock::now();
        if (after > deadline + std::chrono::duration_cast<Clock::duration>(period)) {
            base = after;
            paced = 0;
        } else {
            std::this_thread::sleep_until(deadline);
        }
    }

    int status = 0;
    if (!options.screenshot.empty()) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(run.renderer, &w, &h);
        if (!saveScreenshot(options.screenshot, w, h, error, &shapes)) {
            std::cerr << "tamberlo: " << error << '\n';
            status = 1;
        }
    }
    if (!engine::prefs().save()) {
        std::cerr << "tamberlo: the progress could not be saved to " << engine::prefs().path()
                  << '\n';
        status = 1;
    }
    if (options.summary) {
        nlohmann::ordered_json out;
        out["frames"] = framesRun;
        out["scene"] = engine.activeScene() ? engine.activeScene()->name : "";
        out["drawn"] = {{"platforms", drawnTotal.platforms}, {"zones", drawnTotal.zones},
                        {"sprites", drawnTotal.sprites},     {"figures", drawnTotal.figures},
                        {"trails", drawnTotal.trails},       {"particles", drawnTotal.particles}};
        out["drawMsPerFrame"] = framesRun > 0 ? drawSeconds * 1000.0 / framesRun : 0.0;
        out["audio"] = audio->hasDevice() ? "device" : "silent";
        out["synthesisSeconds"] = audio->synthesisSeconds();
        out["touchesScripted"] = nextTap;
        std::cout << out.dump() << std::endl;
    }
    // The mixer closes while SDL is still up; whatever the scene asks of the audio package on
    // its way out goes to a silent recorder.
    engine.inputHook = nullptr;
    engine.drawHook = nullptr;
    engine::audio().stopAll();
    engine::audio().setBackend(nullptr);
    return status;
}

}  // namespace backend
