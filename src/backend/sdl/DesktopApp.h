#pragma once
// The desktop game: a window on SDL2, the engine on its real-time clock at the target frame rate,
// input, sound and drawing. main() parses the command line into DesktopOptions and calls run().
#include <cstdint>
#include <optional>
#include <string>

namespace backend {

struct DesktopOptions {
    std::string scene;      // the first scene
    std::string scenePath;  // read in place of the scene of that name, reloads included
    std::string dataDir;    // holds scenes/, templates/, shapes.json, audio_recipes.json
    std::string prefsPath;  // empty: the user's store
    int width = 1280;       // window size in points
    int height = 720;
    bool fullscreen = false;  // else as the player left it
    std::string language;     // a language code forced for the run
    int frames = 0;           // > 0: quit after this many frames (scripted runs)
    std::string tapsPath;     // touch events as tamberlo-sim reads them
    std::string screenshot;   // a PNG of the last frame, written on the way out
    std::optional<std::uint64_t> seed;
    bool echoLog = false;  // every log line to stderr, not only warnings and errors
    bool summary = false;  // one JSON line on stdout at the end
    std::optional<std::uint64_t> randomTaps;  // seed of random taps for unattended play
};

class DesktopApp {
  public:
    // Exit status: 0 done, 1 a failure while running (the store could not be saved), 2 bad data,
    // taps or scene, 3 no display.
    static int run(const DesktopOptions& options);
};

}  // namespace backend
