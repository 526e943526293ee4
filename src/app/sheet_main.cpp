// tamberlo-sheet: the contact sheet of a replay, pictures at its start, a third, two thirds and
// its end. Apart from tamberlo-solve so that the solver's process, forked for every branch of its
// search, carries none of the drawing libraries.
// Exit status: 0 written, 2 bad command line, level, replay or picture.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "backend/sdl/ContactSheet.h"
#include "backend/sdl/Screenshot.h"
#include "game/Game.h"
#include "game/Solver.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    CLI::App app{"Writes the contact sheet of a Tamberlo replay (four pictures, two a row)."};
    app.failure_message(CLI::FailureMessage::help);
    std::string dataDir, level, tapsPath, out;
    std::uint64_t endFrame = 0;
    app.add_option("--data", dataDir, "Data folder")->required()->check(CLI::ExistingDirectory);
    app.add_option("--level", level, "Level scene")->required();
    app.add_option("--taps", tapsPath, "Tap file of the replay")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_option("--end", endFrame, "The replay's last frame")->required();
    app.add_option("--out", out, "PNG written")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return e.get_exit_code() == 0 ? 0 : 2;
    }
    registerGameComponents();
    std::vector<solver::Tap> taps;
    std::string error;
    solver::LevelRun run;
    if (!solver::loadTapSchedule(tapsPath, taps, error) || !run.load(dataDir, level, error)) {
        std::cerr << "tamberlo-sheet: " << error << '\n';
        return 2;
    }
    for (const solver::Tap& t : taps) run.addTap(t);
    const std::uint64_t at[] = {30, endFrame / 3, 2 * endFrame / 3, endFrame};
    std::vector<std::string> pictures;
    // A fresh folder of our own: two sheets at once must not take each other's pictures, and no
    // one else may have prepared it.
    std::string pattern =
        (fs::temp_directory_path() / ("tamberlo-sheet-" + level + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        std::cerr << "tamberlo-sheet: " << pattern << ": cannot be made (" << std::strerror(errno)
                  << ")\n";
        return 2;
    }
    const fs::path scratch = pattern;
    std::error_code ec;
    bool ok = true;
    for (std::size_t i = 0; i < std::size(at) && ok; ++i) {
        run.runUntil(at[i] + 1, true);
        pictures.push_back((scratch / (std::to_string(at[i]) + ".png")).string());
        ok = backend::saveScreenshot(pictures.back(), 640, 360, error);
    }
    ok = ok && backend::saveContactSheet(pictures, 2, out, error);
    fs::remove_all(scratch, ec);
    if (!ok) {
        std::cerr << "tamberlo-sheet: " << error << '\n';
        return 2;
    }
    return 0;
}
