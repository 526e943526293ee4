#include "platform/Simulation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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
#include "platform/storage/Prefs.h"

namespace engine {

namespace fs = std::filesystem;

// Tap files ---------------------------------------------------------------------------------------

namespace {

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
    std::vector<TapEvent> events;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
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
    std::stable_sort(events.begin(), events.end(),
                     [](const TapEvent& a, const TapEvent& b) { return a.frame < b.frame; });
    out = std::move(events);
    return true;
}

bool loadTaps(const std::string& path, std::vector<TapEvent>& out, std::string& error) {
    std::string text;
    return readTextFile(path, text, error) && parseTaps(text, path, out, error);
}

// Data folder -------------------------------------------------------------------------------------

bool resolveSceneArgument(const std::string& argument, SimOptions& options, std::string& error) {
    const bool isPath = argument.ends_with(".json") || argument.find('/') != std::string::npos;
    if (!isPath) {
        options.scene = argument;
        return true;
    }
    std::error_code ec;
    const fs::path path(argument);
    if (!fs::is_regular_file(path, ec)) {
        error =
            argument + ": " + (fs::exists(path, ec) ? "not a regular file" : "no such scene file");
        return false;
    }
    options.scene = path.stem().string();
    const fs::path folder = fs::absolute(path, ec).parent_path();
    if (options.dataDir.empty() && folder.filename() == "scenes")
        options.dataDir = folder.parent_path().lexically_normal().string();
    // A file in the data folder's own scenes/ loads as that scene, so reloads find it.
    if (!options.dataDir.empty() &&
        fs::equivalent(folder, fs::path(options.dataDir) / "scenes", ec) && !ec)
        return true;
    options.scenePath = argument;
    return true;
}

std::string programDir(const char* argv0) {
    std::error_code ec;
    auto self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0, ec);
    return self.parent_path().string();
}

std::string findDataDir(const std::string& exeDir) {
    std::vector<fs::path> candidates;
    if (!exeDir.empty()) {
        candidates.push_back(fs::path(exeDir) / "data");
        candidates.push_back(fs::path(exeDir) / ".." / ".." / "data");
    }
#ifdef TAMBERLO_SOURCE_DATA
    candidates.emplace_back(TAMBERLO_SOURCE_DATA);
#endif
    std::error_code ec;
    for (const auto& c : candidates)
        if (fs::is_directory(c / "scenes", ec)) return c.lexically_normal().string();
    return {};
}

// The run -----------------------------------------------------------------------------------------

Simulation::Simulation(SimOptions options) : options_(std::move(options)) {}

Simulation::~Simulation() = default;

bool Simulation::load(std::string& error) {
    if (!options_.tapsPath.empty() && !loadTaps(options_.tapsPath, taps_, error)) return false;
    std::error_code ec;
    if (!fs::is_directory(fs::path(options_.dataDir) / "scenes", ec)) {
        error = options_.dataDir + ": not a data folder (it has no scenes/ folder)";
        return false;
    }

    engine_ = std::make_unique<Engine>(ClockMode::FixedFrames);  // resets every static
    engine_->setDataDir(options_.dataDir);
    if (options_.echoLog) {
        log().setSink(
            [](const LogLine& l) { std::cerr << toString(l.level) << ": " << l.text << '\n'; });
    }
    // Built before the preference store is opened, so a broken scene leaves the disk alone.
    BuiltObjects built;
    if (!options_.scenePath.empty()) {
        std::string text;
        if (!readTextFile(options_.scenePath, text, error)) return false;
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            error = options_.scenePath + ": not JSON";
            return false;
        }
        if (!buildSceneJson(doc, options_.scenePath, options_.dataDir, built, error)) return false;
    } else if (!buildScene(options_.dataDir, options_.scene, built, error)) {
        return false;
    }

    if (!prefs().open(options_.prefsPath.empty() ? Prefs::defaultPath() : options_.prefsPath,
                      &error))
        return false;
    random().seed(options_.seed);
    input().setScreen(options_.screenWidth, options_.screenHeight, 96.0f);
    engine_->inputHook = [this] { feedInput(); };
    engine_->activateBuiltScene(options_.scene, std::move(built), LoadSceneMode::Single);
    return true;
}

void Simulation::feedInput() {
    input().beginFrame();
    const std::uint64_t frame = engine_->time().frameCount;
    while (nextTap_ < taps_.size() && taps_[nextTap_].frame <= frame) {
        const TapEvent& e = taps_[nextTap_++];
        input().touch(e.fingerId, e.position, e.phase);
    }
}

void Simulation::run() {
    if (!engine_) return;
    while (framesRun_ < options_.frames) {
        engine_->frame();
        ++framesRun_;
        for (auto& hook : frameHooks_) hook(*engine_);
        if (std::any_of(stops_.begin(), stops_.end(), [](const auto& stop) { return stop(); }))
            break;
    }
}

bool Simulation::finish(std::string& error) {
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
            one["button"] =
                q.button.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(q.button);
            requests.push_back(std::move(one));
        }
        r["sceneRequests"] = requests;
        const auto& all = engine_->sceneRequests();
        r["button"] = all.empty() || all.back().button.empty()
                          ? nlohmann::ordered_json()
                          : nlohmann::ordered_json(all.back().button);
    }
    for (const auto& reporter : reporters_) reporter(r);
    return r;
}

}  // namespace engine
