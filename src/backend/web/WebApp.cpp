// The game in a browser page. The page (web/game.js) calls these entry points: a replay run as
// the simulator runs it, or the game itself, one frame per animation frame of the page, with the
// input the page gathered since the last one. Drawing goes to the page's canvas; the store is the
// page's local storage, mirrored to a file the engine's store reads and writes.
#include <emscripten.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backend/sdl/InterfaceRenderer.h"
#include "backend/sdl/ShapeTable.h"
#include "backend/sdl/TextRenderer.h"
#include "backend/sdl/WorldRenderer.h"
#include "backend/web/CanvasTarget.h"
#include "backend/web/WebAudio.h"
#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/interface/Canvas.h"
#include "platform/media/Audio.h"
#include "platform/media/Input.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Files.h"
#include "platform/storage/Localization.h"
#include "platform/storage/Prefs.h"
#include "progression/AttemptOutcome.h"
#include "progression/Scorekeeping.h"

// clang-format off
EM_JS(int, tb_store_write, (const char* text), {
    return Module.tamberloStore.write(UTF8ToString(text));
});
EM_JS(void, tb_store_keep_aside, (), {
    Module.tamberloStore.keepAside();
});
EM_JS(void, tb_log, (int level, const char* text), {
    (level > 0 ? console.warn : console.info)(UTF8ToString(text));
});
// clang-format on

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kStorePath = "/store/prefs.json";

// A taps file named by the page: a relative path inside the data folder, nothing else.
bool dataFilePath(const std::string& name, std::string& path, std::string& error) {
    const std::filesystem::path p(name);
    bool inside = !name.empty() && p.is_relative();
    for (const auto& part : p)
        if (part == "..") inside = false;
    if (!inside) {
        error = "taps: \"" + name + "\" is not a file of the data folder";
        return false;
    }
    path = std::string(kDataDir) + "/" + name;
    return true;
}

// Drawing of one frame: the world in the band of the narrowest aspect, bars in the sky's colours
// beside it, then the canvases over the whole target.
class WebFrame {
  public:
    explicit WebFrame(const backend::ShapeTable& shapes)
        : shapes_(shapes), world_(shapes), text_(nullptr), interface_(shapes, text_) {
        text_.open(backend::TextRenderer::defaultFont());
    }

    void render(int width, int height) {
        backend::Painter painter(nullptr);
        painter.rect({0, 0}, {static_cast<float>(width), static_cast<float>(height)}, {0, 0, 0, 1});
        const engine::Rect view = engine::Input::worldViewFor(width, height);
        if (view.height < static_cast<float>(height)) {
            const int top = height - static_cast<int>(view.yMax());
            const int bandH = static_cast<int>(view.height);
            const float w = static_cast<float>(width);
            painter.rect({0, 0}, {w, static_cast<float>(top)}, shapes_.skyTop());
            painter.rect({0, static_cast<float>(top + bandH)}, {w, static_cast<float>(height)},
                         shapes_.skyBottom());
            painter.flush();
            const backend::PixelRect band{0, top, width, bandH};
            backend::setCanvasViewport(&band);
            world_.draw(painter, width, bandH);
            painter.flush();
            backend::setCanvasViewport(nullptr);
        } else {
            world_.draw(painter, width, height);
            painter.flush();
        }
        interface_.draw(painter, width, height);
        painter.flush();
        drawNotice(painter, width, height);
        text_.endFrame();
    }

    // A line shown at the foot of the picture until the real clock passes until (seconds).
    void setNotice(std::string text, double until) {
        notice_ = std::move(text);
        noticeUntil_ = until;
    }

  private:
    // On a dark band, so it reads over any sky, as on the desktop.
    void drawNotice(backend::Painter& painter, int width, int height) {
        if (notice_.empty()) return;
        if (engine::Engine::get().realClock() > noticeUntil_) {
            notice_.clear();
            return;
        }
        const int size = std::max(14, height / 28);
        const float w = static_cast<float>(width), s = static_cast<float>(size);
        const float y = static_cast<float>(height) - s * 2.6f;
        painter.rect({w * 0.2f, y - s * 0.4f}, {w * 0.8f, y + s * 1.6f},
                     {0.05f, 0.05f, 0.1f, 0.75f});
        painter.flush();
        text_.draw(notice_, w * 0.5f, y, size, {1, 1, 1, 1}, backend::TextRenderer::Align::Centre);
    }

    std::string notice_;
    double noticeUntil_ = 0.0;
    const backend::ShapeTable& shapes_;
    backend::WorldRenderer world_;
    backend::TextRenderer text_;
    backend::InterfaceRenderer interface_;
};

struct PendingTouch {
    int finger;
    engine::Vec2 pixels;
    engine::TouchPhase phase;
};

struct Game {
    std::unique_ptr<engine::Engine> engine;
    backend::ShapeTable shapes;
    backend::SoundRecipes recipes;
    std::unique_ptr<WebFrame> frame;
    std::vector<PendingTouch> touches;
    std::vector<std::pair<int, bool>> keys;
    std::optional<engine::Vec2> mouse;  // where the mouse last moved, for hover
    engine::Vec2 wheel{};
    int width = 844;
    int height = 390;
    float dpi = 96.0f;
    std::uint64_t storeWrites = 0;
    bool saveFailedShown = false;
    AttemptWatcher attempt;  // the attempt in the scene now shown, for the page's test
    std::string attemptScene;
    double updateSeconds = 0.0;  // the engine's own time, drawing left out
    double drawSeconds = 0.0;
    int frames = 0;
};

Game* gGame = nullptr;

void logToConsole() {
    engine::log().setSink([](const engine::LogLine& l) {
        if (l.level == engine::LogLevel::Message) return;
        tb_log(1, (std::string(engine::toString(l.level)) + ": " + l.text).c_str());
    });
}

void readInput(Game& g) {
    engine::Input& in = engine::input();
    in.beginFrame();
    in.setScreen(g.width, g.height, g.dpi);
    if (g.mouse) in.mouseMove(*g.mouse);
    g.mouse.reset();
    if (g.wheel.x != 0.0f || g.wheel.y != 0.0f) in.mouseWheel(g.wheel);
    g.wheel = {};
    for (const PendingTouch& t : g.touches) in.touch(t.finger, t.pixels, t.phase);
    g.touches.clear();
    for (const auto& [key, down] : g.keys) {
        if (key < 0 || key >= static_cast<int>(engine::Key::Count)) continue;
        if (down)
            in.keyDown(static_cast<engine::Key>(key));
        else
            in.keyUp(static_cast<engine::Key>(key));
    }
    g.keys.clear();
}

// Opens the store the page read from local storage. A store that cannot be read is moved aside
// by the engine's store; the page keeps its copy aside too, and the game starts from defaults.
bool openStore(const std::string& text, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories("/store", ec);
    if (!text.empty() && !engine::writeTextFileAtomically(kStorePath, text, error)) return false;
    // The page's own store, as the desktop's default one: moved aside when it cannot be read.
    if (!engine::prefs().open(kStorePath, &error, engine::Prefs::StoreKind::Default)) return false;
    if (!text.empty() && !std::filesystem::exists(kStorePath, ec)) tb_store_keep_aside();
    return true;
}

// Each write of the store reaches local storage once: the result of an attempt is one write.
void mirrorStore(Game& g) {
    if (engine::prefs().writes() == g.storeWrites) return;
    g.storeWrites = engine::prefs().writes();
    std::string text, error;
    if (engine::readTextFile(kStorePath, text, error) && tb_store_write(text.c_str()) == 0 &&
        !g.saveFailedShown) {
        // Said once on screen, as the desktop does; the game plays on.
        g.saveFailedShown = true;
        engine::Localization& words = engine::localization();
        g.frame->setNotice(words.has("ProgressNotSaved", words.language())
                               ? words.get("ProgressNotSaved")
                               : "progress cannot be saved",
                           g.engine->realClock() + 5.0);
    }
}

}  // namespace

extern "C" {

// Plays a scene as tamberlo-sim does, with a fresh store, and prints its outcome line to the
// console. Returns the simulator's exit status.
EMSCRIPTEN_KEEPALIVE int tb_replay(const char* scene, const char* taps, int frames, int untilEnd,
                                   int width, int height) {
    registerGameComponents();
    engine::SimOptions options;
    options.dataDir = kDataDir;
    options.frames = frames > 0 ? frames : (untilEnd ? 30 * 60 * 60 : 600);
    options.prefsPath = "/replay/prefs.json";
    options.screenWidth = width;
    options.screenHeight = height;
    std::string error;
    if (taps && *taps && !dataFilePath(taps, options.tapsPath, error)) {
        std::cerr << "tamberlo-web: " << error << std::endl;
        return 2;
    }
    if (!engine::resolveSceneArgument(scene, options, error)) {
        std::cerr << "tamberlo-web: " << error << std::endl;
        return 2;
    }
    engine::Simulation sim(options);
    if (!sim.load(error)) {
        std::cerr << "tamberlo-web: " << error << std::endl;
        return 2;
    }
    reportOutcome(sim, untilEnd != 0);
    sim.run();
    const bool saved = sim.finish(error);
    std::cout << sim.report().dump() << std::endl;
    return saved ? 0 : 1;
}

// Starts the game at a scene with the store's text (empty: a first start). 0, or 2 with the
// reason in the console.
EMSCRIPTEN_KEEPALIVE int tb_start(const char* scene, const char* storeText, double seed) {
    gGame = new Game();
    Game& g = *gGame;
    g.engine = std::make_unique<engine::Engine>(engine::ClockMode::RealTime);
    g.engine->setDataDir(kDataDir);
    logToConsole();
    registerGameComponents();
    std::string error;
    if (!g.shapes.load(std::string(kDataDir) + "/shapes.json", error) ||
        !g.recipes.load(std::string(kDataDir) + "/audio_recipes.json", error) ||
        !engine::audio().loadItems(std::string(kDataDir) + "/audio.json", error)) {
        std::cerr << "tamberlo-web: " << error << std::endl;
        return 2;
    }
    engine::BuiltObjects built;
    if (!engine::buildScene(kDataDir, scene, built, error) || !openStore(storeText, error)) {
        std::cerr << "tamberlo-web: " << error << std::endl;
        return 2;
    }
    g.frame = std::make_unique<WebFrame>(g.shapes);
    engine::audio().setBackend(std::make_unique<backend::WebAudioBackend>(g.recipes));
    engine::random().seed(static_cast<std::uint64_t>(seed));
    g.engine->inputHook = [&g] { readInput(g); };
    g.engine->drawHook = [&g] {
        const auto began = std::chrono::steady_clock::now();
        engine::layoutInterface({static_cast<float>(g.width), static_cast<float>(g.height)});
        g.frame->render(g.width, g.height);
        g.drawSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    g.engine->activateBuiltScene(scene, std::move(built), engine::LoadSceneMode::Single);
    return 0;
}

// One frame of real time on a canvas of width x height pixels (dpi: its density).
EMSCRIPTEN_KEEPALIVE void tb_frame(double seconds, int width, int height, float dpi) {
    if (!gGame) return;
    Game& g = *gGame;
    g.width = std::max(1, width);
    g.height = std::max(1, height);
    g.dpi = dpi;
    const double drawBefore = g.drawSeconds;
    const auto began = std::chrono::steady_clock::now();
    g.engine->frame(seconds);
    const double all =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    g.updateSeconds += all - (g.drawSeconds - drawBefore);
    ++g.frames;
    mirrorStore(g);
    const engine::Scene* scene = g.engine->activeScene();
    if (scene && scene->name != g.attemptScene) {
        g.attemptScene = scene->name;
        g.attempt = AttemptWatcher();
    }
    g.attempt.afterFrame(*g.engine);
}

// Touches in canvas pixels, y down as the page measures them.
EMSCRIPTEN_KEEPALIVE void tb_touch(int finger, float x, float y, int phase) {
    if (!gGame) return;
    const float up = static_cast<float>(gGame->height) - y;
    gGame->touches.push_back({finger, {x, up}, static_cast<engine::TouchPhase>(phase)});
}

// The mouse over the canvas (pixels, y down) and its wheel in notches, y up.
EMSCRIPTEN_KEEPALIVE void tb_mouse(float x, float y) {
    if (gGame) gGame->mouse = engine::Vec2{x, static_cast<float>(gGame->height) - y};
}
EMSCRIPTEN_KEEPALIVE void tb_wheel(float dx, float dy) {
    if (gGame) gGame->wheel = {gGame->wheel.x + dx, gGame->wheel.y + dy};
}

EMSCRIPTEN_KEEPALIVE void tb_key(int key, int down) {
    if (gGame) gGame->keys.emplace_back(key, down != 0);
}

// The page was hidden or shown again: a level pauses, as on a phone.
EMSCRIPTEN_KEEPALIVE void tb_pause(int hidden) {
    if (Scorekeeping* keeper = Scorekeeping::Instance()) keeper->onApplicationPause(hidden != 0);
}

// Where the game is, for the page's test: the active scene and the frames run.
EMSCRIPTEN_KEEPALIVE const char* tb_scene() {
    static std::string name;
    const engine::Scene* scene = gGame ? gGame->engine->activeScene() : nullptr;
    name = scene ? scene->name : "";
    return name.c_str();
}
EMSCRIPTEN_KEEPALIVE int tb_frames() {
    return gGame ? gGame->frames : 0;
}
EMSCRIPTEN_KEEPALIVE int tb_paused() {
    return Scorekeeping::paused ? 1 : 0;
}

// The attempt at the level shown, as the simulator reports it ("" outside a level).
EMSCRIPTEN_KEEPALIVE const char* tb_attempt() {
    static std::string text;
    text = gGame && gGame->attempt.attemptSeen() ? gGame->attempt.outcome().toJson().dump() : "";
    return text.c_str();
}

// Milliseconds per frame spent in the game's update and in drawing, since the start.
EMSCRIPTEN_KEEPALIVE double tb_update_ms() {
    return gGame && gGame->frames ? gGame->updateSeconds * 1000.0 / gGame->frames : 0.0;
}
EMSCRIPTEN_KEEPALIVE double tb_draw_ms() {
    return gGame && gGame->frames ? gGame->drawSeconds * 1000.0 / gGame->frames : 0.0;
}

}  // extern "C"

int main() {
    return 0;
}
