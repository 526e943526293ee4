// tamberlo: the game in a window. Exit status: 0 done, 1 the progress could not be saved,
// 2 bad command line or data, 3 no display.
#include <CLI/CLI.hpp>
#include <iostream>
#include <limits>
#include <regex>

#include "NumberOptions.h"
#include "backend/sdl/DesktopApp.h"
#include "platform/Simulation.h"

namespace {

// The start-up scene chooses the tutorial at the first launch and the main menu afterwards.
constexpr const char* kStartScene = "StartupSettings";

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Tamberlo: two ninjas, one tap each. Right half of the screen (or the right "
        "arrow, or the right shoulder button) jumps the front runner, left half the "
        "rear one. Escape (or Start) presses the pause button in a level and the back button "
        "on a menu page, and quits from the main menu; where buttons are shown, the arrows or "
        "Tab move between them and Enter, Space or A press one. F11 toggles full screen."};
    app.failure_message(CLI::FailureMessage::help);
    backend::DesktopOptions options;
    options.scene = kStartScene;
    std::string size;
    std::uint64_t seed = 0;
    app.add_option("--scene", options.scene,
                   "First scene by name (a level map or a scene file of the data folder)")
        ->capture_default_str();
    app.add_option("--data", options.dataDir, "Data folder (default: the program's own data/)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--prefs", options.prefsPath,
                   "Preference file (default: the user's store); a file that is not one is refused "
                   "and left as it is");
    app.add_option("--size", size, "Window size in points, WxH (default 1280x720)");
    app.add_flag("--fullscreen", options.fullscreen, "Start in full screen");
    app.add_option("--frames", options.frames, "Quit after this many frames")
        ->check(app::wholeNumber(1, std::numeric_limits<int>::max()));
    app.add_option("--taps", options.tapsPath,
                   "Scripted touch events, one \"frame fingerId x y phase\" per line, as "
                   "tamberlo-sim reads them");
    app.add_option("--screenshot", options.screenshot,
                   "Save the last frame as a PNG on the way out")
        ->check(app::fileToWrite());
    auto* seedOption = app.add_option("--seed", seed, "Seed of the random generator")
                           ->check(app::wholeNumber(0, std::numeric_limits<std::uint64_t>::max()));
    app.add_flag("--log", options.echoLog, "Print every log line to standard error");
    app.add_flag("--summary", options.summary, "Print what was run and drawn as JSON at the end");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return e.get_exit_code() == 0 ? 0 : 2;
    }
    if (!size.empty()) {
        std::smatch m;
        if (!std::regex_match(size, m, std::regex(R"((\d{1,5})x(\d{1,5}))")) ||
            std::stoi(m[1]) < 1 || std::stoi(m[2]) < 1) {
            std::cerr << "tamberlo: --size: expected WxH such as 1280x720, not \"" << size
                      << "\"\n";
            return 2;
        }
        options.width = std::stoi(m[1]);
        options.height = std::stoi(m[2]);
    }
    if (*seedOption) options.seed = seed;
    if (options.dataDir.empty()) options.dataDir = engine::findDataDir(engine::programDir(argv[0]));
    if (options.dataDir.empty()) {
        std::cerr << "tamberlo: no data folder found beside the program; give one with --data\n";
        return 2;
    }
    return backend::DesktopApp::run(options);
}
