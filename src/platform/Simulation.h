#pragma once
// The headless run behind tamberlo-sim: one scene in fixed 1/60 s frames, taps from a file, a
// seed and a preference file, and a JSON report. Kept out of main() so that tests run it in
// process and later features (the outcome of an attempt, running until it ends, screenshots)
// plug in through stop conditions, frame hooks and reporters.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/media/Input.h"

namespace engine {

class Engine;

// One touch event of a tap file line: `frame fingerId x y phase`. frame is the engine's frame
// count during the frame that sees the event (the first frame is 1); x, y are pixels from the
// bottom left.
struct TapEvent {
    std::uint64_t frame = 1;
    int fingerId = 0;
    Vec2 position{};
    TouchPhase phase = TouchPhase::Began;
    bool operator==(const TapEvent&) const = default;
};

// Parses a tap file's text; blank lines and '#' comments are allowed. False with
// "fileName:line: what is wrong" for the first bad line. The events come sorted by frame, in
// file order within a frame.
bool parseTaps(const std::string& text, const std::string& fileName, std::vector<TapEvent>& out,
               std::string& error);
bool loadTaps(const std::string& path, std::vector<TapEvent>& out, std::string& error);

struct SimOptions {
    std::string scene;      // a scene name of dataDir/scenes/
    std::string scenePath;  // a file read as scene, reloads included; templates from dataDir
    std::string dataDir;    // holds scenes/ and templates/
    int frames = 600;       // at most this many frames
    std::uint64_t seed = 1;
    std::string prefsPath;   // empty: Prefs::defaultPath()
    std::string tapsPath;    // empty: no taps
    bool echoLog = false;    // log lines to stderr, prefixed by level
    int screenWidth = 1280;  // the screen the camera and the touch halves are measured on
    int screenHeight = 720;
    int frameRate = 60;        // frames per second of the fixed frame clock
    std::string language;      // a language code forced for the run ("" the stored or system's)
    std::string systemLocale;  // the device's locale; "" (headless) reads as English
};

// What --scene names: a scene of the data folder by name, or the path of a scene file or a level
// map (it has an extension or holds a '/'), named after the file. A file in a folder of a data
// folder (scenes/, levels/) brings that data folder, unless one is given; a file other than the
// one the data folder holds for that name is kept in scenePath, and read in place of the scene
// for the whole run. False with the reason when the file is not a regular file.
bool resolveSceneArgument(const std::string& argument, SimOptions& options, std::string& error);

// The program's own data folder: beside it (<exeDir>/data), installed with it
// (<exeDir>/../share/tamberlo), in the build tree (<exeDir>/../../data), else tamberlo/ in the
// XDG data folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS). Never a path fixed at build time, so a
// copied or installed program does not depend on the checkout. Empty when none holds scenes/.
std::string findDataDir(const std::string& exeDir);
// The XDG data folders in the order they are searched: $XDG_DATA_HOME (else ~/.local/share), then
// $XDG_DATA_DIRS (else /usr/local/share and /usr/share).
std::vector<std::string> xdgDataDirs();
// The device's locale for the texts and the game, and a language forced by the command line
// (--lang CODE; "" for none). False with the codes there are when no table has that code. Needs
// the engine, whose data folder holds the tables.
bool applyLanguage(const std::string& language, const std::string& systemLocale,
                   std::string& error);
// The folder of the running program (argv[0] when /proc/self/exe cannot be read).
std::string programDir(const char* argv0);

class Simulation {
  public:
    explicit Simulation(SimOptions options);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Reads the taps, builds the scene (nothing is touched on disk if either is broken), then
    // opens the preference store, seeds the random generator and starts the scene. False with
    // a message naming the file (and line or JSON path).
    bool load(std::string& error);
    // Runs frames until options.frames have run or a stop condition holds after a frame.
    void run();
    // Writes the preference store if the run changed it. False with the reason.
    bool finish(std::string& error);

    // {"scene", "frames", "fixedSteps", "seed", "logLines", "endScene", "scenes",
    // "sceneRequests", "button"} and whatever the reporters add. "scenes" lists the scenes the
    // run went through, "endScene" the one it ended in; "button" is the object path of the button
    // that asked for the last scene load (null when none did, or none was asked for).
    nlohmann::ordered_json report() const;

    // Extension points for later features.
    void addStopCondition(std::function<bool()> stop) { stops_.push_back(std::move(stop)); }
    void addFrameHook(std::function<void(Engine&)> hook) { frameHooks_.push_back(std::move(hook)); }
    void addReporter(std::function<void(nlohmann::ordered_json&)> reporter) {
        reporters_.push_back(std::move(reporter));
    }

    Engine& engine() { return *engine_; }
    const SimOptions& options() const { return options_; }
    int framesRun() const { return framesRun_; }

  private:
    void feedInput();

    SimOptions options_;
    std::unique_ptr<Engine> engine_;
    std::vector<TapEvent> taps_;
    std::size_t nextTap_ = 0;
    int framesRun_ = 0;
    std::vector<std::function<bool()>> stops_;
    std::vector<std::function<void(Engine&)>> frameHooks_;
    std::vector<std::function<void(nlohmann::ordered_json&)>> reporters_;
};

}  // namespace engine
