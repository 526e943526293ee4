#include "backend/sdl/DesktopApp.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <vector>

#include "backend/sdl/FrameRenderer.h"
#include "backend/sdl/RunLog.h"
#include "backend/sdl/Screenshot.h"
#include "backend/sdl/SdlAudioBackend.h"
#include "backend/sdl/SdlInput.h"
#include "backend/sdl/ShapeTable.h"
#include "backend/sdl/SoundSynth.h"
#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/EventSystem.h"
#include "platform/media/Audio.h"
#include "platform/media/Input.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Localization.h"
#include "platform/storage/Prefs.h"
#include "progression/Scorekeeping.h"
#include "toolkit/InputTuning.h"
#include "ui/splash/Application.h"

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
    bool vsync = false;    // presenting waits for the display
    int refreshRate = 60;  // the display's, frames per second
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

// A refusal or failure of the program itself: on the terminal and in the log file.
int say(const std::string& message, int status) {
    std::cerr << "tamberlo: " << message << '\n';
    RunLog::write("error", message);
    return status;
}

int fail(const std::string& error) {
    return say(error, 2);
}

// The store's key for full screen, kept between launches (1 on, 0 off).
constexpr const char* kFullscreenPrefKey = "pref_fullscreen";

// What is read from disk before SDL starts, so that bad data fails fast.
struct DataFiles {
    std::vector<engine::TapEvent> taps;
    ShapeTable shapes;
    SoundRecipes recipes;
    std::vector<std::string> missing;  // warnings for the log once it has a sink
};

// A missing look or sound file leaves the game plain or silent; a broken one is refused.
int readDataFiles(const DesktopOptions& options, DataFiles& data) {
    std::string error;
    if (!options.tapsPath.empty() && !engine::loadTaps(options.tapsPath, data.taps, error))
        return fail(error);
    const std::string shapesPath = options.dataDir + "/shapes.json";
    const std::string recipesPath = options.dataDir + "/audio_recipes.json";
    std::error_code ec;
    if (!std::filesystem::exists(shapesPath, ec))
        data.missing.push_back(shapesPath + " is missing: sprites are not drawn");
    else if (!data.shapes.load(shapesPath, error))
        return fail(error);
    if (!std::filesystem::exists(recipesPath, ec))
        data.missing.push_back(recipesPath + " is missing: the game is silent");
    else if (!data.recipes.load(recipesPath, error))
        return fail(error);
    return 0;
}

// The log, the components, the audio items, the first scene and the store, still without a
// window.
int loadGame(const DesktopOptions& options, engine::Engine& engine, const DataFiles& data,
             bool controllers, engine::BuiltObjects& built) {
    engine.setDataDir(options.dataDir);
    std::string error;
    if (!engine::applyLanguage(options.language, systemLanguage(), error)) return fail(error);
    engine::log().setSink([echo = options.echoLog](const engine::LogLine& l) {
        if (echo || l.level != engine::LogLevel::Message)
            RunLog::toTerminal(std::string(engine::toString(l.level)) + ": " + l.text);
        RunLog::write(engine::toString(l.level), l.text);
    });
    for (const std::string& m : data.missing) engine::log().warning("Data: " + m);
    if (!controllers)
        engine::log().warning(std::string("Input: no game controllers (") + SDL_GetError() + ")");
    registerGameComponents();

    if (!engine::audio().loadItems(options.dataDir + "/audio.json", error)) return fail(error);
    if (!options.scenePath.empty()) engine::setSceneFile(options.scene, options.scenePath);
    if (!engine::buildScene(options.dataDir, options.scene, built, error)) return fail(error);
    const bool own = options.prefsPath.empty();
    if (!engine::prefs().open(
            own ? engine::Prefs::defaultPath() : options.prefsPath, &error,
            own ? engine::Prefs::StoreKind::Default : engine::Prefs::StoreKind::Named))
        return fail(error);
    return 0;
}

int openWindow(const DesktopOptions& options, Running& run) {
    Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen || engine::prefs().getInt(kFullscreenPrefKey, 0) != 0)
        windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    run.window = SDL_CreateWindow("Tamberlo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, windowFlags);
    if (!run.window) return say(std::string("cannot open a window (") + SDL_GetError() + ")", 3);
    // The window's icon is the desktop's (a missing file leaves the window without one).
    const std::string icon = options.dataDir + "/icons/hicolor/64x64/apps/tamberlo.png";
    if (SDL_Surface* picture = IMG_Load(icon.c_str())) {
        SDL_SetWindowIcon(run.window, picture);
        SDL_FreeSurface(picture);
    }
    // Presented at the display's vertical sync where it offers one, so frames do not tear and a
    // faster display gets more of them; the fixed step of the play is the same either way.
    run.renderer =
        SDL_CreateRenderer(run.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!run.renderer) run.renderer = SDL_CreateRenderer(run.window, -1, SDL_RENDERER_ACCELERATED);
    if (!run.renderer) run.renderer = SDL_CreateRenderer(run.window, -1, SDL_RENDERER_SOFTWARE);
    if (!run.renderer)
        return say(std::string("cannot draw in the window (") + SDL_GetError() + ")", 3);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(run.renderer, &info) == 0)
        run.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(run.window), &mode) == 0 &&
        mode.refresh_rate > 0)
        run.refreshRate = mode.refresh_rate;
    return 0;
}

void keepLargest(DrawStats& most, const DrawStats& drawn) {
    most.platforms = std::max(most.platforms, drawn.platforms);
    most.zones = std::max(most.zones, drawn.zones);
    most.sprites = std::max(most.sprites, drawn.sprites);
    most.figures = std::max(most.figures, drawn.figures);
    most.trails = std::max(most.trails, drawn.trails);
    most.particles = std::max(most.particles, drawn.particles);
}

// The game in its window: sound, drawing and input wired to the engine, the paced frame loop,
// and what is written on the way out.
class Session {
  public:
    Session(const DesktopOptions& options, engine::Engine& engine, DataFiles& data, Running& run)
        : options_(options),
          engine_(engine),
          data_(data),
          run_(run),
          frame_(run.renderer, data.shapes) {
        auto sound = std::make_unique<SdlAudioBackend>();
        audio_ = sound.get();
        {
            RunLog::Quiet quiet;  // ALSA's lines without a sound card go to the log file
            audio_->open(engine::audio().items(), data.recipes);
        }
        engine::audio().setBackend(std::move(sound));

        frame_.openFont(TextRenderer::defaultFont());
        input_.loadControllerMappings(options.dataDir);
        engine::setUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });

        engine::random().seed(
            options.seed ? *options.seed
                         : static_cast<std::uint64_t>(Clock::now().time_since_epoch().count()));
        engine.inputHook = [this] { readInput(); };
        engine.drawHook = [this] { draw(); };
    }

    // The mixer closes while SDL is still up; whatever the scene asks of the audio package on
    // its way out goes to a silent recorder.
    ~Session() {
        engine_.inputHook = nullptr;
        engine_.drawHook = nullptr;
        engine::audio().stopAll();
        engine::audio().setBackend(nullptr);
    }

    void loop();
    int finish();

  private:
    void readInput();
    void draw();
    void showSaveFailure();
    void printSummary() const;

    const DesktopOptions& options_;
    engine::Engine& engine_;
    DataFiles& data_;
    Running& run_;
    FrameRenderer frame_;
    SdlInput input_;
    SdlAudioBackend* audio_ = nullptr;

    bool quit_ = false;
    bool saveFailedShown_ = false;
    SDL_Rect windowed_{};
    std::size_t nextTap_ = 0;
    DrawStats drawnMost_;
    std::string title_;
    double drawSeconds_ = 0.0;
    int framesRun_ = 0;
};

void Session::readInput() {
    engine::Input& in = engine::input();
    in.beginFrame();
    int w = 0, h = 0;
    drawableSize(run_.window, run_.renderer, w, h);
    float dpi = 96.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(run_.window), &dpi, nullptr, nullptr) != 0)
        dpi = 96.0f;
    in.setScreen(w, h, dpi);
    const WindowActions actions = input_.pump(run_.window, in);
    const std::uint64_t now = engine_.time().frameCount;
    const std::vector<engine::TapEvent>& taps = data_.taps;
    while (nextTap_ < taps.size() && taps[nextTap_].frame <= now) {
        const engine::TapEvent& e = taps[nextTap_++];
        in.touch(e.fingerId, e.position, e.phase);
    }
    if (actions.quit) quit_ = true;
    if (actions.toggleFullscreen) {
        toggleFullscreen(run_.window, windowed_);
        const Uint32 flags = SDL_GetWindowFlags(run_.window);
        const bool full = (flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS)) != 0;
        engine::prefs().setInt(kFullscreenPrefKey, full ? 1 : 0);
        engine::prefs().save();
    }
    // Losing the focus pauses the level, as a phone does when the game goes to the back.
    if (Scorekeeping* keeper = Scorekeeping::Instance()) {
        if (actions.focusLost) keeper->onApplicationPause(true);
        if (actions.focusGained) keeper->onApplicationPause(false);
    }
}

// A store that cannot be written is said once on screen; the game plays on.
void Session::showSaveFailure() {
    if (!engine::prefs().saveFailed() || saveFailedShown_) return;
    saveFailedShown_ = true;
    engine::Localization& text = engine::localization();
    frame_.setNotice(text.has("ProgressNotSaved", text.language()) ? text.get("ProgressNotSaved")
                                                                   : "progress cannot be saved",
                     engine_.realClock() + 5.0);
}

void Session::draw() {
    const auto began = Clock::now();
    // Escape or Start with no canvas naming a cancel button: the main menu's own page.
    // Outside a level that quits; in a level it does nothing.
    if (engine::eventSystem().lastCancel() == engine::CancelResult::NoneNamed &&
        !Scorekeeping::Instance())
        quit_ = true;
    if (engine::quitRequested()) quit_ = true;
    showSaveFailure();
    int w = 0, h = 0;
    drawableSize(run_.window, run_.renderer, w, h);
    SDL_RenderSetViewport(run_.renderer, nullptr);
    SDL_SetRenderDrawColor(run_.renderer, 0, 0, 0, 255);
    SDL_RenderClear(run_.renderer);
    // Laid out for the size drawn, which a resize may have changed since the input was read.
    engine::layoutInterface({static_cast<float>(w), static_cast<float>(h)});
    keepLargest(drawnMost_, frame_.render(w, h));
    SDL_RenderPresent(run_.renderer);
    drawSeconds_ += std::chrono::duration<double>(Clock::now() - began).count();
    const auto* scene = engine_.activeScene();
    const std::string line =
        "Tamberlo \u2014 " + AttemptStatus::current().line(scene ? scene->name : "");
    if (line != title_) {
        title_ = line;
        SDL_SetWindowTitle(run_.window, title_.c_str());
    }
}

// Frame deadlines run from a base time and a frame count, so rounding never adds up; a frame
// that overran by more than one period starts a new base instead of rushing to catch up.
void Session::loop() {
    auto last = Clock::now();
    auto base = last;
    long long paced = 0;
    int rate = 0;
    while (!quit_) {
        const auto now = Clock::now();
        engine_.frame(std::chrono::duration<double>(now - last).count());
        last = now;
        audio_->update();
        ++framesRun_;
        if (Application::quitRequested) break;  // the game asked to end (a menu's back key)
        if (options_.frames > 0 && framesRun_ >= options_.frames) break;

        // With vertical sync the display paces the frames; the deadlines below then only catch
        // a driver that claims it and does not wait.
        const int asked = engine_.time().targetFrameRate > 0 ? engine_.time().targetFrameRate : 60;
        const int target = run_.vsync ? std::max(asked, run_.refreshRate) + 30 : asked;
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
}

void Session::printSummary() const {
    const DrawStats& d = drawnMost_;
    nlohmann::ordered_json out;
    out["frames"] = framesRun_;
    out["scene"] = engine_.activeScene() ? engine_.activeScene()->name : "";
    out["drawn"] = {{"platforms", d.platforms}, {"zones", d.zones},   {"sprites", d.sprites},
                    {"figures", d.figures},     {"trails", d.trails}, {"particles", d.particles}};
    out["drawMsPerFrame"] = framesRun_ > 0 ? drawSeconds_ * 1000.0 / framesRun_ : 0.0;
    out["audio"] = audio_->hasDevice() ? "device" : "silent";
    out["synthesisSeconds"] = audio_->synthesisSeconds();
    out["touchesScripted"] = nextTap_;
    out["fullscreen"] = (SDL_GetWindowFlags(run_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    out["vsync"] = run_.vsync;
    out["language"] = engine::localization().language();
    std::cout << out.dump() << std::endl;
}

// The screenshot, the store and the summary; 1 when one of them could not be written.
int Session::finish() {
    int status = 0;
    if (!options_.screenshot.empty()) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(run_.renderer, &w, &h);
        std::string error;
        if (!saveScreenshot(options_.screenshot, w, h, error, &data_.shapes)) {
            std::cerr << "tamberlo: " << error << '\n';
            status = 1;
        }
    }
    if (!engine::prefs().save()) {
        std::cerr << "tamberlo: the progress could not be saved to " << engine::prefs().path()
                  << '\n';
        status = 1;
    }
    if (options_.summary) printSummary();
    return status;
}

// Without X or Wayland SDL falls back to drivers that show nothing; the game would run unseen.
// They are taken only when SDL_VIDEODRIVER names one.
int refuseHeadlessDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string current = driver ? driver : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((current == "offscreen" || current == "dummy") && !(asked && *asked))
        return say("no display: neither X nor Wayland answered (SDL offered only its \"" + current +
                       "\" driver); to run without one, set SDL_VIDEODRIVER=dummy",
                   3);
    return 0;
}

}  // namespace

int DesktopApp::run(const DesktopOptions& options) {
    DataFiles data;
    if (const int status = readDataFiles(options, data)) return status;

    RunLog::open();
    std::optional<RunLog::Quiet> quiet(std::in_place);
    SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    const bool controllers = sdl.ok && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    quiet.reset();
    if (!sdl.ok)
        return say(std::string("no display (") + SDL_GetError() +
                       "); without one, run with SDL_VIDEODRIVER=dummy",
                   3);
    if (const int status = refuseHeadlessDriver()) return status;

    engine::Engine engine(engine::ClockMode::RealTime);
    engine::BuiltObjects built;
    if (const int status = loadGame(options, engine, data, controllers, built)) return status;

    Running run;
    if (const int status = openWindow(options, run)) return status;

    Session session(options, engine, data, run);
    // Taps and drags are told apart by the display's density, as on a phone.
    engine::GameObject* input = engine.createObject("Orvik.EventSystem");
    engine.dontDestroyOnLoad(input);
    input->addComponent<Orvik::EventSystem>();
    if (options.randomTaps) Orvik::OrvikInputModule::installRandomTaps(engine, *options.randomTaps);
    engine.activateBuiltScene(options.scene, std::move(built), engine::LoadSceneMode::Single);
    session.loop();
    return session.finish();
}

}  // namespace backend
