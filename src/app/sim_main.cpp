// tamberlo-sim: the game without a window. Runs a scene in fixed frames and prints one JSON line.
// Exit status: 0 done, 1 the preferences could not be saved, 2 bad command line, taps or scene.
// With --format it rewrites scene and template files in their one written form instead.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "NumberOptions.h"
#include "game/Game.h"
#include "platform/CommandLine.h"
#include "platform/Simulation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/interface/Selectable.h"
#include "platform/scene/SceneFormat.h"
#include "platform/scene/TiledMap.h"
#include "platform/storage/Files.h"
#include "progression/AttemptOutcome.h"
#include "progression/LevelImporter.h"
#include "toolkit/DebugLog.h"
#include "toolkit/InputTuning.h"
#include "toolkit/ScriptableSingleton.h"
#include "ui/debug/DebugOverlay.h"
#include "ui/splash/SplashAnimManager.h"
#ifdef TAMBERLO_HAVE_SDL
#include "backend/sdl/Screenshot.h"
#include "backend/sdl/SdlAudioBackend.h"
#include "platform/media/Audio.h"
#endif

namespace {

// Filled by parseArguments and then read by simulate. What the engine itself needs sits in
// options, which goes to the Simulation as it is.
struct Arguments {
    engine::SimOptions options;
    std::string scene;  // a name of the data folder or a scene file's path
    bool untilEnd = false;
    std::string screenshot;
    // Stays text until simulate parses it into the screen size of options; sizeValidator has
    // refused a malformed one by then.
    std::string size = "1280x720";
    std::vector<std::string> formatPaths;
    bool formatCheck = false;
    bool debugOverlay = false;
    // Empty means no random taps. An optional is needed because 0 is a valid seed.
    std::optional<std::uint64_t> randomTaps;
    bool diagnostics = false;
    bool tiledTypes = false;
    bool classic = false;
    std::vector<std::string> presses;  // "FRAME:PATH"
    std::string recordAudio;
};

// Exit status: 0 all in form (or rewritten), 1 with check, some are not, 2 a file is unreadable
// or not JSON (and is left as it is).
int formatFiles(const std::vector<std::string>& files, bool check) {
    // Rises and does not fall: 2 is assigned outright, while 1 goes through std::max, so a file
    // out of form after an unreadable one leaves the status at 2. A bad file is skipped and the
    // rest are still handled.
    int status = 0;
    for (const std::string& file : files) {
        std::string text, formatted, error;
        if (!engine::readTextFile(file, text, error)) {
            std::cerr << "tamberlo-sim: " << error << '\n';
            status = 2;
            continue;
        }
        // Level maps keep the form Tiled saves them in; scenes and templates their own.
        const bool map = file.ends_with(".tmj");
        if (!(map ? engine::tiled::formatMap(text, formatted, error)
                  : engine::formatSceneJson(text, formatted, error))) {
            std::cerr << "tamberlo-sim: " << file << ": " << error << '\n';
            status = 2;
            continue;
        }
        // A file already in form is neither listed nor written, so its modification time stays as
        // it was.
        if (formatted == text) continue;
        if (check) {
            std::cerr << "tamberlo-sim: " << file << ": not in the written form (--format)\n";
            status = std::max(status, 1);
        } else if (!engine::writeTextFileAtomically(file, formatted, error)) {
            std::cerr << "tamberlo-sim: " << error << '\n';
            status = 2;
        }
    }
    return status;
}

// Parses the size just to get the error message; the numbers are dropped and simulate parses the
// text again. To CLI11 an empty string from a validator means the value is accepted.
CLI::Validator sizeValidator() {
    return CLI::Validator(
        [](const std::string& s) {
            int w = 0, h = 0;
            std::string error;
            return engine::parseSize(s, w, h, error) ? std::string() : error;
        },
        "WxH");
}

// Buttons pressed by path, and the run's sound recorded.
void addPictureAndSoundOptions(CLI::App& app, Arguments& a) {
    app.add_option("--press", a.presses,
                   "FRAME:PATH presses the interface button at that object path (from a root "
                   "object of the scene) in that frame, wherever it lies on screen (repeatable)")
        ->check(CLI::Validator(
            [](const std::string& s) {
                // The first character that is not a digit must be the first colon, with something
                // on both sides. "120:Canvas/Play" has both at 3 and passes; "12a:Play" has 2
                // against 3, and ":Play" has its colon at 0, so both are refused. Later colons
                // belong to the path. npos needs its own test because it is greater than 0.
                const std::size_t colon = s.find(':');
                const bool ok = colon > 0 && colon != s.npos && colon + 1 < s.size() &&
                                s.find_first_not_of("0123456789") == colon;
                return ok ? std::string() : "FRAME:PATH was expected";
            },
            "FRAME:PATH"));
#ifdef TAMBERLO_HAVE_SDL
    app.add_option("--record-audio", a.recordAudio,
                   "Write the run's sound (music and effects, mixed as the desktop plays them) "
                   "to this file as a 16-bit mono WAV");
#endif
}

// The options of the command line; returns the one for --frames, whose absence --until-end
// reads.
CLI::Option* addOptions(CLI::App& app, Arguments& a) {
    app.add_option("--scene", a.scene,
                   "Scene to run: a NAME of the data folder (DIR/levels/NAME.tmj, else "
                   "DIR/scenes/NAME.json), or the path of a scene file or a level map, played in "
                   "place of the scene of its name (a file in a folder of a data folder brings "
                   "that data folder along)");
    app.add_option(
           "--data", a.options.dataDir,
           "Data folder (default: beside the program, installed with it, else tamberlo/ in the XDG "
           "data folders)")
        ->check(CLI::ExistingDirectory);
    // Kept for parseArguments, which must tell a --frames that was given from the default. Unlike
    // the desktop program, this one accepts 0 frames.
    CLI::Option* frames = app.add_option("--frames", a.options.frames,
                                         "Frames of 1/60 s to run (default 600; with --until-end, "
                                         "at most 30 minutes of frames)")
                              ->check(app::wholeNumber(0, std::numeric_limits<int>::max()));
    app.add_option("--seed", a.options.seed, "Seed of the random generator (default 1)")
        ->check(app::wholeNumber(0, std::numeric_limits<std::uint64_t>::max()));
    app.add_option("--prefs", a.options.prefsPath,
                   "Preference file (default: the user's store); a file that is not one is refused "
                   "and left as it is");
    app.add_option("--taps", a.options.tapsPath,
                   "Touch events, one \"frame fingerId x y phase\" per line (first frame: 1; "
                   "x, y: pixels from the bottom left corner of the screen, y upwards; phase: "
                   "began, moved, stationary, ended or canceled). A touch that begins on "
                   "an interface button presses it, as on a phone, and never reaches the runners");
    app.add_flag("--log", a.options.echoLog, "Print the log lines to standard error");
    app.add_flag("--classic", a.classic,
                 "The splash hands over to the classic world and level select");
    app.add_flag("--debug-overlay", a.debugOverlay,
                 "Open the debug overlay in each level (taps press its buttons)");
    app.add_flag("--diagnostics", a.diagnostics,
                 "Show the developer's counters, debug switch and log viewer over the scene");
    app.add_option("--random-taps", a.randomTaps,
                   "Tap at random places, at random intervals of up to a second, from this seed "
                   "(unattended play through menus and levels; the game's own random numbers are "
                   "not touched)")
        ->check(CLI::Validator(
            [](const std::string& s) {
                const bool digits = !s.empty() && s.find_first_not_of("0123456789") == s.npos;
                return digits ? std::string() : "a whole number from 0 was expected";
            },
            "UINT"));
    app.add_flag("--until-end", a.untilEnd,
                 "Stop once the attempt at the level has ended (victory or game over) and what "
                 "follows has been asked for: a scene load, or the game menu coming up");
#ifdef TAMBERLO_HAVE_SDL
    app.add_option("--screenshot", a.screenshot,
                   "Save the frame the run ends on, canvases included, as a PNG (software drawing, "
                   "no display)")
        ->check(app::fileToWrite());
#endif
    addPictureAndSoundOptions(app, a);
    app.add_option("--size", a.size,
                   "Screen size in pixels, WxH: the canvases are laid out on it and the taps land "
                   "on it (default 1280x720)")
        ->check(sizeValidator());
    app.add_option("--lang", a.options.language,
                   "Language of the texts by locale code (en, nb, ...; default: the stored "
                   "choice, else the system's)");
    // The name in excludes is looked up among the options added so far, so --scene must be added
    // before this one.
    CLI::Option* format =
        app.add_option("--format", a.formatPaths,
                       "Rewrite these scene or template files in the one form they are kept in "
                       "(two-space indent, short arrays and objects on one line, every value as "
                       "written), and level maps (.tmj) in the form Tiled saves them in, and run "
                       "nothing")
            ->excludes("--scene");
    app.add_flag("--tiled-types", a.tiledTypes,
                 "Print the Tiled object types file of the level maps' classes "
                 "(data/levels/objecttypes.xml) and run nothing");
    app.add_flag("--check", a.formatCheck,
                 "With --format: rewrite nothing, list the files not in that form, exit 1 if any")
        ->needs(format);
    return frames;
}

// -1: parsed, go on; otherwise the exit status.
int parseArguments(int argc, char** argv, Arguments& a) {
    // The app lives in this function alone, and the option pointer from addOptions dies with it.
    // That is why the frame limit for --until-end is settled here and not in simulate.
    CLI::App app{"Runs a Tamberlo scene without a window and prints the outcome as one JSON line."};
    app.failure_message(CLI::FailureMessage::help);
    app.set_version_flag("--version", "tamberlo-sim " + Orvik::versionString());
    const CLI::Option* frames = addOptions(app, a);
    try {
        app.parse(argc, argv);
        // --scene is not marked required, since --format and --tiled-types do without it. Throwing
        // CLI11's own error inside the try gives a missing scene the same message, help and status
        // as other command line errors.
        if (a.formatPaths.empty() && a.scene.empty() && !a.tiledTypes)
            throw CLI::RequiredError("--scene");
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return e.get_exit_code() == 0 ? 0 : 2;
    }
    // The comma operator prints the text and then returns 0. This and the next line come before
    // the data folder is looked for, so neither mode needs one.
    if (a.tiledTypes) return std::cout << tiledObjectTypes(), 0;
    if (!a.formatPaths.empty()) return formatFiles(a.formatPaths, a.formatCheck);
    // 30 minutes of 60 seconds of 60 frames, 108000 in all. It bounds a run whose attempt does not
    // end; a --frames on the command line is kept.
    if (a.untilEnd && frames->count() == 0) a.options.frames = 30 * 60 * 60;

    registerGameComponents();  // the importers tell which files are level maps
    std::string sceneError;
    if (!engine::resolveSceneArgument(a.scene, a.options, sceneError)) {
        std::cerr << "tamberlo-sim: " << sceneError << '\n';
        return 2;
    }
    // Follows the scene argument, because a scene file inside a data folder brings that folder
    // along.
    if (a.options.dataDir.empty())
        a.options.dataDir = engine::findDataDir(engine::programDir(argv[0]));
    if (a.options.dataDir.empty()) {
        std::cerr
            << "tamberlo-sim: no data folder found beside the program; give one with --data\n";
        return 2;
    }
    std::string classicError;
    if (a.classic && !SplashAnimManager::chooseClassicMenu(a.options.dataDir, classicError)) {
        std::cerr << "tamberlo-sim: " << classicError << '\n';
        return 2;
    }
    return -1;
}

#ifdef TAMBERLO_HAVE_SDL
// Samples per second, used both for mixing and for the WAV file; the two must agree or the
// recording plays at the wrong speed.
constexpr int kRecordRate = 44100;

// The desktop's sound path, mixed at the run's clock: each frame adds its share of samples.
bool recordAudio(engine::Simulation& sim, const Arguments& a, std::vector<std::int16_t>& out,
                 std::string& error) {
    const std::string dir = a.options.dataDir;
    if (!engine::audio().loadItems(dir + "/audio.json", error)) return false;
    backend::SoundRecipes recipes;
    if (!recipes.load(dir + "/audio_recipes.json", error)) return false;
    auto mix = std::make_unique<backend::SdlAudioBackend>();
    mix->openOffline(engine::audio().items(), recipes);
    // Ownership moves to the audio system two lines down; the frame hook keeps this plain pointer,
    // which is good as long as that backend stays installed. The hook also refers to out and sim,
    // so both must live until the run is over.
    backend::SdlAudioBackend* raw = mix.get();
    engine::audio().setBackend(std::move(mix));
    const int fps = a.options.frameRate;
    sim.addFrameHook([raw, fps, &out, &sim](engine::Engine&) {
        // Works from the total due so far, not from a share per frame, so rounding does not add
        // up. At 60 frames a second a frame brings 735 samples; at 64 it would be 689.0625, so
        // frames bring 689 and the sixteenth 690, reaching 11025. The 64-bit product matters: an
        // int would overflow after 48695 frames, about 13.5 minutes at 60 a second.
        const auto total = static_cast<std::size_t>(static_cast<std::uint64_t>(sim.framesRun()) *
                                                    kRecordRate / static_cast<unsigned>(fps));
        // What is already in out is subtracted, so nothing else may add to or clear that buffer
        // during the run.
        raw->renderInto(out, static_cast<int>(total - out.size()));
    });
    return true;
}
#endif

int simulate(Arguments& a) {
    registerGameComponents();
    std::string error;
    // The result is not looked at because sizeValidator accepted the text or it is the default. It
    // must come before the Simulation is built from these options.
    engine::parseSize(a.size, a.options.screenWidth, a.options.screenHeight, error);
    engine::Simulation sim(a.options);
    if (!sim.load(error)) {
        std::cerr << "tamberlo-sim: " << error << '\n';
        return 2;
    }
    DebugOverlayKey::open = a.debugOverlay;
    if (a.diagnostics) {
        if (!Orvik::createDiagnostics()) {
            std::cerr << "tamberlo-sim: the diagnostics overlay could not be made\n";
            return 2;
        }
    }
    if (a.randomTaps) {
        // The reporter holds on to the module and reads its tap count when it is called, so the
        // module must still exist then.
        Orvik::OrvikInputModule* taps =
            Orvik::OrvikInputModule::installRandomTaps(sim.engine(), *a.randomTaps);
        sim.addReporter([taps](nlohmann::ordered_json& r) { r["randomTaps"] = taps->taps(); });
    }
    // Random play ignores --until-end, here and at watchAttempt: it is meant to go on through
    // menus and levels until the frames run out.
    reportOutcome(sim, a.untilEnd && !a.randomTaps);
    for (const std::string& press : a.presses) {
        const int frame = std::stoi(press.substr(0, press.find(':')));
        const std::string path = press.substr(press.find(':') + 1);
        // Frame and path are captured by value since both are locals of the loop. There is one
        // hook per --press, run each frame and returning at once in the others.
        sim.addFrameHook([frame, path, &sim](engine::Engine& e) {
            // framesRun counts the frames already done, so "1:PATH" acts while it is still 0 and
            // "120:PATH" while it is 119.
            if (sim.framesRun() + 1 != frame) return;
            const std::size_t slash = path.find('/');
            // The part before the first slash names the root object and the rest is looked up
            // below its transform: "Canvas/Menu/Play" finds "Canvas", then "Menu/Play". With no
            // slash, substr takes the whole path and the root itself must carry the button.
            engine::GameObject* o = e.find(path.substr(0, slash));
            if (o && slash != std::string::npos) {
                engine::Transform* t = o->transform().find(path.substr(slash + 1));
                o = t ? t->gameObject() : nullptr;
            }
            // A missing object, an object without a button and a button that refuses the press all
            // end in the same warning. The run goes on and its exit status does not change.
            auto* button = o ? o->getComponent<engine::Button>() : nullptr;
            if (!button || !button->press())
                engine::log().warning("--press: no button to press at " + path);
        });
    }
#ifdef TAMBERLO_HAVE_SDL
    // Filled frame by frame by the hook recordAudio adds, and written out after the run, so it is
    // declared here and not inside that function.
    std::vector<std::int16_t> sound;
    if (!a.recordAudio.empty() && !recordAudio(sim, a, sound, error)) {
        std::cerr << "tamberlo-sim: " << error << '\n';
        return 2;
    }
#endif
    // Like the hooks above, this must be set up before sim.run, which plays the whole scene in one
    // call.
    watchAttempt(sim, a.untilEnd && !a.randomTaps);
    reportLegacyInterface(sim);
    sim.run();
#ifdef TAMBERLO_HAVE_SDL
    // Taken after the run, so it shows the last frame. On failure the program returns before
    // sim.finish and prints no JSON line.
    if (!a.screenshot.empty() && !backend::saveScreenshot(a.screenshot, a.options.screenWidth,
                                                          a.options.screenHeight, error)) {
        std::cerr << "tamberlo-sim: " << error << '\n';
        return 2;
    }
    if (!a.recordAudio.empty() && !backend::writeWav(a.recordAudio, sound, kRecordRate, error)) {
        std::cerr << "tamberlo-sim: " << error << '\n';
        return 2;
    }
#endif
    // The report is printed even when the preferences could not be saved; the caller learns of
    // that from status 1 and standard error. dump without an indent keeps it on one line.
    const bool saved = sim.finish(error);
    std::cout << sim.report().dump() << std::endl;
    if (!saved) {
        std::cerr << "tamberlo-sim: " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    // A status of 0 or more means the work is done or has failed; -1 falls through to the
    // simulation.
    if (const int status = parseArguments(argc, argv, arguments); status >= 0) return status;
    return simulate(arguments);
}
