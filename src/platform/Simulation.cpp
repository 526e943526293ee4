/*
 * Drives one headless run from its options to its JSON report. Tap text becomes a list of events
 * sorted by frame, and the arguments and environment settle which data folder and scene file are
 * read. load must come first: it makes the engine, builds the scene, opens the preferences and
 * installs the hook that feeds due taps to the input. run then steps the engine up to the frame
 * limit or a stop condition, finish saves changed preferences, and report gathers the counters.
 * The tap cursor and frame count belong to the simulation, so they carry on between calls.
 */
#include "platform/Simulation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Files.h"
#include "platform/storage/Localization.h"
#include "platform/storage/Prefs.h"

namespace engine {

namespace fs = std::filesystem;

// Tap files ---------------------------------------------------------------------------------------

namespace {

// Accepts a token only if the number uses up all of it, so "12x" fails although 12 could be read
// from it. For whole numbers an overflow fails through the error code, and an unsigned T refuses
// "-1".
template <class T>
bool parseWhole(const std::string& token, T& out) {
    const char* end = token.data() + token.size();
    if constexpr (std::is_floating_point_v<T>) {
        return !token.empty() && floatFromChars(token.data(), end, out) == end;
    } else {
        const auto r = std::from_chars(token.data(), end, out);
        return r.ec == std::errc() && r.ptr == end;
    }
}

bool parsePhase(const std::string& token, TouchPhase& out) {
    static const std::pair<const char*, TouchPhase> kPhases[] = {
        {"began", TouchPhase::Began},
        {"moved", TouchPhase::Moved},
        {"stationary", TouchPhase::Stationary},
        {"ended", TouchPhase::Ended},
        {"canceled", TouchPhase::Canceled}};
    for (const auto& [name, phase] : kPhases) {
        // The match is exact, case included, and out keeps its value when no name fits.
        if (token == name) {
            out = phase;
            return true;
        }
    }
    return false;
}

}  // namespace

bool parseTaps(const std::string& text, const std::string& fileName, std::vector<TapEvent>& out,
               std::string& error) {
    // Collected apart from out, so a bad line leaves the caller's list as it was.
    std::vector<TapEvent> events;
    std::istringstream lines(text);
    std::string line;
    // Counts blank and comment lines too, so that a message gives the line number an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        // A comment may also follow the fields: "3 0 10 20 began # left" still has five.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::vector<std::string> t;
        for (std::string f; fields >> f;) t.push_back(f);
        if (t.empty()) continue;
        const std::string at = fileName + ":" + std::to_string(number) + ": ";
        if (t.size() != 5) {
            error = at + "expected \"frame fingerId x y phase\", found " +
                    std::to_string(t.size()) + (t.size() == 1 ? " field" : " fields");
            return false;
        }
        TapEvent e;
        if (!parseWhole(t[0], e.frame) || e.frame == 0) {
            error = at + "bad frame \"" + t[0] + "\" (a whole number from 1)";
            return false;
        }
        if (!parseWhole(t[1], e.fingerId) || e.fingerId < 0) {
            error = at + "bad finger id \"" + t[1] + "\" (a whole number from 0)";
            return false;
        }
        // A value that parses as infinity or NaN is refused too, as it is no place on a screen.
        if (!parseWhole(t[2], e.position.x) || !std::isfinite(e.position.x)) {
            error = at + "bad x \"" + t[2] + "\" (pixels)";
            return false;
        }
        if (!parseWhole(t[3], e.position.y) || !std::isfinite(e.position.y)) {
            error = at + "bad y \"" + t[3] + "\" (pixels)";
            return false;
        }
        if (!parsePhase(t[4], e.phase)) {
            error =
                at + "unknown phase \"" + t[4] + "\" (began, moved, stationary, ended or canceled)";
            return false;
        }
        events.push_back(e);
    }
    // Stable, so a finger's began and ended in the same frame keep their file order. feedInput
    // relies on the sorting, because it stops at the first event that is still ahead.
    std::stable_sort(events.begin(), events.end(),
                     [](const TapEvent& a, const TapEvent& b) { return a.frame < b.frame; });
    out = std::move(events);
    return true;
}

// The path doubles as the file name in parse errors, and a file that cannot be read never reaches
// the parser.
bool loadTaps(const std::string& path, std::vector<TapEvent>& out, std::string& error) {
    std::string text;
    return readTextFile(path, text, error) && parseTaps(text, path, out, error);
}

// Data folder -------------------------------------------------------------------------------------

bool resolveSceneArgument(const std::string& argument, SimOptions& options, std::string& error) {
    const fs::path path(argument);
    // So "menu" is a scene name, while "menu.json" and "./menu" are paths.
    const bool isPath = argument.find('/') != std::string::npos || path.has_extension();
    if (!isPath) {
        options.scene = argument;
        return true;
    }
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error =
            argument + ": " + (fs::exists(path, ec) ? "not a regular file" : "no such scene file");
        return false;
    }
    options.scene = path.stem().string();
    // A file in a folder of a data folder (scenes/, levels/) brings that data folder along.
    const fs::path folder = fs::absolute(path, ec).parent_path();
    // For /d/levels/a.json the folder is /d/levels, so /d becomes the data folder if /d/scenes
    // exists.
    if (options.dataDir.empty() && fs::is_directory(folder.parent_path() / "scenes", ec))
        options.dataDir = folder.parent_path().lexically_normal().string();
    // The file the data folder would open by that name loads by its name; any other is read in
    // its place for the whole run.
    options.scenePath = argument;
    // Without a data folder there is nothing to compare the file with, so scenePath stays set.
    if (options.dataDir.empty()) return true;
    // Compares the files themselves and not their spelling, so a relative path or a link to the
    // scene's own file counts as the same. If the data folder has no such file, ec is set and
    // scenePath is kept.
    if (fs::equivalent(path, sceneFile(options.dataDir, options.scene), ec) && !ec)
        options.scenePath.clear();
    return true;
}

std::string programDir(const char* argv0) {
    std::error_code ec;
    auto self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0, ec);
    return self.parent_path().string();
}

std::vector<std::string> xdgDataDirs() {
    std::vector<std::string> out;
    const char* home = std::getenv("XDG_DATA_HOME");
    const char* user = std::getenv("HOME");
    // A relative XDG_DATA_HOME is passed over as if it were unset. With no usable HOME either, the
    // list has no user entry.
    if (home && *home == '/')
        out.emplace_back(home);
    else if (user && *user)
        out.push_back(std::string(user) + "/.local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share/:/usr/share/";
    // "/a::b:/c" gives /a and /c: the empty piece and the relative one are dropped. The last piece
    // ends at list.size(), which puts start one past it and ends the loop.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        // Relative entries are invalid by the base directory rules and would depend on the cwd.
        if (end > start && list[start] == '/') out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string findDataDir(const std::string& exeDir) {
    std::vector<fs::path> candidates;
    // An empty exeDir would turn these candidates into paths relative to the working directory.
    if (!exeDir.empty()) {
        candidates.push_back(fs::path(exeDir) / "data");
        candidates.push_back(fs::path(exeDir) / ".." / "share" / "tamberlo");
        candidates.push_back(fs::path(exeDir) / ".." / ".." / "data");
    }
    for (const std::string& dir : xdgDataDirs()) candidates.push_back(fs::path(dir) / "tamberlo");
    std::error_code ec;
    // The order of the candidates is their priority; one that exists but lacks scenes/ is passed
    // over.
    for (const auto& c : candidates)
        if (fs::is_directory(c / "scenes", ec)) return c.lexically_normal().string();
    return {};
}

// The run -----------------------------------------------------------------------------------------

Simulation::Simulation(SimOptions options) : options_(std::move(options)) {}

// The override is set through a free function and not held by the engine, so it is taken back here
// under the scene's name.
Simulation::~Simulation() {
    // The file stood in for its scene during this run only.
    if (!options_.scenePath.empty()) setSceneFile(options_.scene, "");
}

bool applyLanguage(const std::string& language, const std::string& systemLocale,
                   std::string& error) {
    Localization& texts = localization();
    // Set before the code is checked, so the locale holds even when no language is forced or the
    // code is unknown.
    texts.setSystemLocale(systemLocale);
    input().setSystemLanguage(systemLocale);
    if (language.empty()) return true;
    const std::vector<std::string> known = texts.languages();
    if (std::find(known.begin(), known.end(), language) == known.end()) {
        error = "--lang " + language + ": no such language table (there are:";
        for (const std::string& code : known) error += " " + code;
        error += ")";
        return false;
    }
    texts.setLanguage(language);
    return true;
}

bool Simulation::load(std::string& error) {
    // The taps and the data folder are checked before an engine is made, so these failures leave
    // the engine's global state alone.
    if (!options_.tapsPath.empty() && !loadTaps(options_.tapsPath, taps_, error)) return false;
    std::error_code ec;
    if (!fs::is_directory(fs::path(options_.dataDir) / "scenes", ec)) {
        error = options_.dataDir + ": not a data folder (it has no scenes/ folder)";
        return false;
    }

    engine_ = std::make_unique<Engine>(ClockMode::FixedFrames);  // resets every static
    engine_->setDataDir(options_.dataDir);
    engine_->setFixedFrameRate(options_.frameRate);
    // Must follow setDataDir, because the language tables are looked up in that folder.
    if (!applyLanguage(options_.language, options_.systemLocale, error)) return false;
    if (options_.echoLog) {
        log().setSink(
            [](const LogLine& l) { std::cerr << toString(l.level) << ": " << l.text << '\n'; });
    }
    // Built before the preference store is opened, so a broken scene leaves the disk alone.
    BuiltObjects built;
    // Registered before the build, since buildScene is given only the scene's name and not the
    // path.
    if (!options_.scenePath.empty()) setSceneFile(options_.scene, options_.scenePath);
    if (!buildScene(options_.dataDir, options_.scene, built, error)) return false;

    const bool own = options_.prefsPath.empty();
    if (!prefs().open(own ? Prefs::defaultPath() : options_.prefsPath, &error,
                      own ? Prefs::StoreKind::Default : Prefs::StoreKind::Named))
        return false;
    // The seed and the screen size are set before the scene is activated, so that objects starting
    // with it already meet this run's values.
    random().seed(options_.seed);
    input().setScreen(options_.screenWidth, options_.screenHeight, 96.0f);
    // The hook keeps a pointer to this simulation, which owns the engine and can be neither copied
    // nor moved.
    engine_->inputHook = [this] { feedInput(); };
    engine_->activateBuiltScene(options_.scene, std::move(built), LoadSceneMode::Single);
    return true;
}

void Simulation::feedInput() {
    input().beginFrame();
    const std::uint64_t frame = engine_->time().frameCount;
    // With taps at frames 1, 1 and 5, the first call at frame 1 delivers two and the third waits
    // for frame 5. The <= also delivers an event whose frame has already passed, so the cursor
    // cannot get stuck on it.
    while (nextTap_ < taps_.size() && taps_[nextTap_].frame <= frame) {
        const TapEvent& e = taps_[nextTap_++];
        input().touch(e.fingerId, e.position, e.phase);
    }
}

void Simulation::run() {
    if (!engine_) return;
    // framesRun_ is not reset here: after a stop at frame 40 of 600, another call runs at most 560
    // more.
    while (framesRun_ < options_.frames) {
        engine_->frame();
        ++framesRun_;
        // Hooks run before the stop conditions, so a condition can use what a hook has just
        // recorded, and the final frame still reaches the hooks.
        for (auto& hook : frameHooks_) hook(*engine_);
        if (std::any_of(stops_.begin(), stops_.end(), [](const auto& stop) { return stop(); }))
            break;
    }
}

bool Simulation::finish(std::string& error) {
    // An unchanged store is not written, and a run without an engine has nothing to save; both
    // count as success.
    if (!engine_ || !prefs().dirty()) return true;
    if (prefs().save()) return true;
    error = "cannot save the preferences to " + prefs().path();
    return false;
}

nlohmann::ordered_json Simulation::report() const {
    nlohmann::ordered_json r;
    r["scene"] = options_.scene;
    r["frames"] = framesRun_;
    r["fixedSteps"] = engine_ ? engine_->time().fixedStepCount : 0;
    r["seed"] = options_.seed;
    r["logLines"] = log().lines().size();
    if (engine_) {
        const Scene* active = engine_->activeScene();
        r["endScene"] = active ? active->name : "";
        r["scenes"] = engine_->scenesEntered();
        nlohmann::ordered_json requests = nlohmann::ordered_json::array();
        for (const Engine::SceneRequest& q : engine_->sceneRequests()) {
            nlohmann::ordered_json one;
            one["scene"] = q.scene;
            one["frame"] = q.frame;
            // A request that no button made is written as null, not as an empty string.
            one["button"] =
                q.button.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(q.button);
            requests.push_back(std::move(one));
        }
        r["sceneRequests"] = requests;
        const auto& all = engine_->sceneRequests();
        // Only the last request counts: a button's load followed by one without a button gives
        // null.
        r["button"] = all.empty() || all.back().button.empty()
                          ? nlohmann::ordered_json()
                          : nlohmann::ordered_json(all.back().button);
    }
    // Reporters come last, so they see the filled report and can add keys or replace them.
    for (const auto& reporter : reporters_) reporter(r);
    return r;
}

}  // namespace engine
