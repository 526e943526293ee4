// tamberlo: the game in a window. Exit status: 0 done, 1 the progress could not be saved,
// 2 bad command line or data, 3 no display.
#include <CLI/CLI.hpp>
#include <iostream>
#include <limits>

#include "NumberOptions.h"
#include "backend/sdl/DesktopApp.h"
#include "game/Game.h"
#include "platform/CommandLine.h"
#include "platform/Simulation.h"
#include "toolkit/ScriptableSingleton.h"
#include "ui/splash/SplashAnimManager.h"

namespace {

// The splash hands over to the start-up scene, which chooses the tutorial at the first launch and
// the main menu afterwards.
constexpr const char* kStartScene = "Splash";

// What the command line sets beyond the options themselves.
struct Extras {
    // Kept as text because the desktop options hold width and height apart; main splits it after
    // parsing, and an empty value leaves both at their defaults.
    std::string size;
    std::uint64_t seed = 0;
    // Tells main whether --seed was given, as seed reads 0 both for "--seed 0" and for no option
    // at all. The CLI::App owns the option, so the pointer is good while the app lives.
    CLI::Option* seedOption = nullptr;
    bool classic = false;
    std::uint64_t randomTaps = 0;
    CLI::Option* randomOption = nullptr;
};

// Binds the options to fields of the two structs by reference, so both must outlive app.parse,
// which does the writing. The checks run during that parse, and their messages reach the
// ParseError branch in main.
void addOptions(CLI::App& app, backend::DesktopOptions& options, Extras& x) {
    app.add_option("--scene", options.scene,
                   "First scene: a NAME of the data folder (DIR/levels/NAME.tmj, else "
                   "DIR/scenes/NAME.json), or the path of a scene file or a level map, played in "
                   "place of the scene of its name")
        ->capture_default_str();
    app.add_option(
           "--data", options.dataDir,
           "Data folder (default: beside the program, installed with it, else tamberlo/ in the XDG "
           "data folders)")
        ->check(CLI::ExistingDirectory);
    app.add_flag("--classic", x.classic,
                 "Play the splash into the classic world and level select instead of the main "
                 "menu");
    app.add_option("--prefs", options.prefsPath,
                   "Preference file (default: the user's store); a file that is not one is refused "
                   "and left as it is");
    app.add_option("--size", x.size, "Window size in points, WxH (default 1280x720)");
    app.add_flag("--fullscreen", options.fullscreen,
                 "Start in full screen (default: as the game was left)");
    app.add_option("--lang", options.language,
                   "Language of the texts by locale code (en, nb, ...; default: the stored "
                   "choice, else the system's)");
    app.add_option("--frames", options.frames, "Quit after this many frames")
        ->check(app::wholeNumber(1, std::numeric_limits<int>::max()));
    app.add_option("--taps", options.tapsPath,
                   "Scripted touch events, one \"frame fingerId x y phase\" per line, as "
                   "tamberlo-sim reads them (x, y: pixels from the bottom left, y upwards)");
    app.add_option("--screenshot", options.screenshot,
                   "Save the last frame as a PNG on the way out")
        ->check(app::fileToWrite());
    x.seedOption = app.add_option("--seed", x.seed, "Seed of the random generator")
                       ->check(app::wholeNumber(0, std::numeric_limits<std::uint64_t>::max()));
    app.add_flag("--log", options.echoLog, "Print every log line to standard error");
    app.add_flag("--summary", options.summary, "Print what was run and drawn as JSON at the end");
    x.randomOption = app.add_option("--random-taps", x.randomTaps,
                                    "Tap at random places, at random intervals of up to a "
                                    "second, from this seed (unattended play)");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Tamberlo: two ninjas, one tap each. Right half of the screen (or the right "
        "arrow, or the right shoulder button) jumps the front runner, left half the "
        "rear one. Escape (or Start) presses the pause button in a level and the back button "
        "on a menu page, and asks before quitting from the main menu; where buttons are shown, "
        "the arrows or Tab move between them and Enter, Space or A press one. R plays a level "
        "again, F11 toggles full screen and F3 opens the debug overlay."};
    app.failure_message(CLI::FailureMessage::help);
    backend::DesktopOptions options;
    // Set before addOptions, whose capture_default_str copies the value of the moment into the
    // help text.
    options.scene = kStartScene;
    Extras x;
    addOptions(app, options, x);
    app.set_version_flag("--version", "tamberlo " + Orvik::versionString());
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Requests for help and version arrive here too, as parse errors with exit code 0.
        // app.exit prints the fitting text, and CLI11's various error codes are folded into the
        // one status 2.
        app.exit(e);
        return e.get_exit_code() == 0 ? 0 : 2;
    }
    std::string sizeError;
    if (!x.size.empty() && !engine::parseSize(x.size, options.width, options.height, sizeError)) {
        std::cerr << "tamberlo: --size: " << sizeError << '\n';
        return 2;
    }
    // An option tests true once it was given on the command line. Without it the desktop options
    // keep their own default instead of the 0 in Extras.
    if (*x.seedOption) options.seed = x.seed;
    if (*x.randomOption) options.randomTaps = x.randomTaps;
    registerGameComponents();  // the importers tell which files are level maps
    // Carries values in and out of resolveSceneArgument, which works on the engine's options: the
    // data folder goes in, and the scene, its path and the data folder are copied back below.
    engine::SimOptions where;
    where.dataDir = options.dataDir;
    std::string sceneError;
    if (!engine::resolveSceneArgument(options.scene, where, sceneError)) {
        std::cerr << "tamberlo: " << sceneError << '\n';
        return 2;
    }
    options.scene = where.scene;
    options.scenePath = where.scenePath;
    options.dataDir = where.dataDir;
    // Comes after the scene argument because that may settle the folder too; the search beside the
    // program is for when neither it nor --data did.
    if (options.dataDir.empty()) options.dataDir = engine::findDataDir(engine::programDir(argv[0]));
    if (options.dataDir.empty()) {
        std::cerr << "tamberlo: no data folder found beside the program; give one with --data\n";
        return 2;
    }
    std::string classicError;
    // Has to wait until the data folder is known, and to come before run, which plays the splash.
    if (x.classic && !SplashAnimManager::chooseClassicMenu(options.dataDir, classicError)) {
        std::cerr << "tamberlo: " << classicError << '\n';
        return 2;
    }
    return backend::DesktopApp::run(options);
}
