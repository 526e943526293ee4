// tamberlo-solve: finds tap schedules that meet a level's goals (or every goal of every level with
// a stored replay) and writes them as replays, edits a replay toward a goal, or reports how much
// room the stored three-star replays leave.
// Exit status: 0 done, 1 a goal was not met within its budget (or the report's curve fails),
// 2 bad command line, level or replay.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

#include "game/Game.h"
#include "game/Solver.h"
#include "platform/Simulation.h"
#include "platform/storage/Files.h"
#include "toolkit/ScriptableSingleton.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Clock is the steady clock, so a change of the system time during a long search does not disturb
// the figure.
double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

std::string fixed(double v, int digits) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

// Replays the schedule from the start, as the replay test does, and tells whether it holds.
bool verify(const solver::Options& options, const std::vector<solver::Tap>& taps,
            solver::Features& end, std::string& error) {
    // A new run is used so that nothing from the search carries over. All taps go in before the
    // level is played. True means that the level loaded and was played, not that it was won:
    // callers judge end with solver::meets.
    solver::LevelRun run;
    if (!run.load(options.dataDir, options.level, error)) return false;
    for (const solver::Tap& t : taps) run.addTap(t);
    run.runUntil(options.maxFrames, true);
    end = run.features();
    return true;
}

// Numbers the achievements from 1 and puts a space before all but the first: true, false, true
// gives "a1 a3".
std::string achievementList(const std::array<bool, 3>& a) {
    std::string s;
    for (int k = 0; k < 3; ++k)
        if (a[static_cast<std::size_t>(k)]) s += (s.empty() ? "a" : " a") + std::to_string(k + 1);
    return s.empty() ? "none" : s;
}

// Writes a schedule found for options.goal, once it holds when replayed from the start as the
// replay test plays it. The exit status: 0 written, 1 it does not hold, 2 it cannot be written.
int writeFound(const solver::Options& options, const solver::Result& result, double seconds,
               const std::string& outDir) {
    std::string error;
    solver::Features end;
    if (!verify(options, result.taps, end, error)) {
        std::cerr << "tamberlo-solve: " << error << '\n';
        return 2;
    }
    // Dereferenced without a test, so options.goal must be a name the goals' table knows. The
    // check on --goal and the filter in storedGoals see to that.
    const solver::Goal& goal = *solver::findGoal(options.goal);
    // Built from the goal's stars and achievement alone. A negative achievement marks a goal that
    // asks for none, and must not be used as an index.
    solver::Needs judged;
    judged.starsAtLeast = goal.stars;
    if (goal.achievement >= 0)
        judged.achievements[static_cast<std::size_t>(goal.achievement)] = true;
    if (!solver::meets(end, judged)) {
        std::cerr << "tamberlo-solve: " << options.level << ": the schedule found for "
                  << options.goal << " does not hold when replayed from the start\n";
        return 1;
    }
    std::ostringstream comment;
    comment << options.level << ", goal " << options.goal;
    // The search's own account of what it reached is added for goals marked most and for schedules
    // edited from another goal's replay.
    if (solver::findGoal(options.goal)->most || result.goalDone.starts_with("edited"))
        comment << " (" << result.goalDone << ")";
    comment << ": victory with " << end.victoryStars << " stars, achievements "
            << achievementList(end.achievements) << ", " << end.jumps << " jumps (" << end.s1
            << " stars to the front runner, " << end.s2 << " to the rear one).\n"
            << "Made by tamberlo-solve. Right half of a 1280x720 screen (finger 0): the front "
               "runner; left half (finger 1): the rear one. The first tap skips the intro.";
    // A failure to make the folder is not reported here; the write below then fails and gives the
    // message.
    std::error_code ec;
    fs::create_directories(outDir, ec);
    // LEVEL-GOAL.taps is the form that storedGoals, storedSection and threeStarReplays take apart
    // again, so a change of name must be made in all of them.
    const std::string path =
        (fs::path(outDir) / (options.level + "-" + options.goal + ".taps")).string();
    if (!engine::writeTextFileAtomically(path, solver::tapsText(result.taps, comment.str()),
                                         error)) {
        std::cerr << "tamberlo-solve: " << error << '\n';
        return 2;
    }
    std::cout << options.level << " " << options.goal << ": " << result.taps.size() << " taps, "
              << end.victoryStars << " stars, achievements " << achievementList(end.achievements)
              << ", " << fixed(seconds, 1) << " s on " << options.jobs << " jobs, "
              << result.restores << " restores -> " << path << std::endl;
    return 0;
}

// Searches for the goal, or with `editFrom` edits that replay's schedule toward it.
int solveOne(solver::Options options, const std::string& outDir, bool quiet,
             const std::string& editFrom) {
    const auto t0 = Clock::now();
    // options is this function's own copy, so the caller's progress callback is left alone.
    if (!quiet) options.progress = [](const std::string& line) { std::cerr << line << '\n'; };
    solver::Result result;
    std::string error;
    std::vector<solver::Tap> from;
    if (!editFrom.empty() && !solver::loadTapSchedule(editFrom, from, error)) {
        std::cerr << "tamberlo-solve: " << error << '\n';
        return 2;
    }
    // False from either call is an error and gives status 2. A search that ran properly without
    // reaching the goal returns true with result.found unset, and gives status 1 below.
    if (editFrom.empty() ? !solver::solve(options, result, error)
                         : !solver::editSchedule(options, from, result, error)) {
        std::cerr << "tamberlo-solve: " << error << '\n';
        return 2;
    }
    const double seconds = secondsSince(t0);
    if (!result.found) {
        std::cerr << "tamberlo-solve: " << options.level << ": goal " << options.goal
                  << " not met within its budget (" << fixed(seconds, 1) << " s, "
                  << result.restores << " restores)\n";
        return 1;
    }
    return writeFound(options, result, seconds, outDir);
}

// Every goal of one level, one search serving each goal it meets. The exit status: the worst.
int solveLevel(solver::Options options, const std::vector<std::string>& goals,
               const std::string& outDir) {
    // Three stages, each trying just the goals still open: one shared search, then edits of
    // schedules found for other goals, then a wide search per goal. results runs parallel to goals
    // throughout, so index i means the same goal in both.
    const auto t0 = Clock::now();
    std::vector<solver::Result> results;
    std::string error;
    if (!solver::solveGoals(options, goals, results, error)) {
        std::cerr << "tamberlo-solve: " << error << '\n';
        return 2;
    }
    // A goal no search met: edit the schedules found for the others toward it.
    for (std::size_t i = 0; i < goals.size(); ++i) {
        // Stops at the first edit that succeeds. The schedule edited may itself be the product of
        // an earlier edit, since results is updated in place.
        for (std::size_t j = 0; j < goals.size() && !results[i].found; ++j) {
            if (!results[j].found || j == i) continue;
            solver::Options edit = options;
            edit.goal = goals[i];
            solver::Result edited;
            if (!solver::editSchedule(edit, results[j].taps, edited, error)) {
                std::cerr << "tamberlo-solve: " << error << '\n';
                return 2;
            }
            if (edited.found) edited.goalDone = "edited from " + goals[j];
            // Adds the restores spent so far before the old result is replaced, which happens
            // whether or not the edit succeeded, so the figure printed in the end covers the
            // failed tries too.
            edited.restores += results[i].restores;
            results[i] = edited;
        }
    }
    // Still not met: one search of the goal alone, wider than the plan's widest.
    for (std::size_t i = 0; i < goals.size(); ++i) {
        if (results[i].found) continue;
        solver::Options wide = options;
        // Doubles the beam once per retry and once more: a beam of 4 with 2 retries becomes 4 <<
        // 3, or 32. With retries at 0 this width is tried once.
        wide.beam = options.beam << (options.retries + 1);
        wide.retries = 0;
        std::vector<solver::Result> widened;
        if (!solver::solveGoals(wide, {goals[i]}, widened, error)) {
            std::cerr << "tamberlo-solve: " << error << '\n';
            return 2;
        }
        // One goal was asked for, so its result is the first and only one read.
        widened[0].restores += results[i].restores;
        results[i] = widened[0];
    }
    const double seconds = secondsSince(t0);
    int status = 0;
    for (std::size_t i = 0; i < goals.size(); ++i) {
        // writeFound takes the goal from options for the judging, the file name and the messages,
        // so it must be set before the call. The seconds passed along are those of the whole
        // level, the same for each of its goals.
        options.goal = goals[i];
        if (results[i].found) {
            status = std::max(status, writeFound(options, results[i], seconds, outDir));
            continue;
        }
        std::cerr << "tamberlo-solve: " << options.level << ": goal " << goals[i]
                  << " not met within its budget\n";
        status = std::max(status, 1);
    }
    return status;
}

// The goals of the stored replays of the folder, by level, each level's in the table's order.
std::map<std::string, std::vector<std::string>> storedGoals(const std::string& replayDir) {
    std::map<std::string, std::vector<std::string>> goals;
    std::error_code ec;
    // With an error code a folder that cannot be opened yields no entries instead of throwing; the
    // caller sees an empty map and reports that there are no replays.
    for (const auto& e : fs::directory_iterator(replayDir, ec)) {
        const std::string stem = e.path().stem().string();
        // Splits at the last dash: "LA1-stars3.taps" gives level "LA1" and goal "stars3". Files
        // with another extension, no dash or an unknown goal are passed over.
        const auto dash = stem.rfind('-');
        if (e.path().extension() == ".taps" && dash != std::string::npos &&
            solver::findGoal(stem.substr(dash + 1)))
            goals[stem.substr(0, dash)].push_back(stem.substr(dash + 1));
    }
    for (auto& [level, names] : goals)
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            // Compares the pointers findGoal returns, which gives the order of the table and not
            // of the alphabet. A sort is needed because a directory is listed in no set order.
            return solver::findGoal(a) < solver::findGoal(b);
        });
    return goals;
}

// One whole attempt, loaded and played to its end as the replay test plays it: the unit the
// solve's time is quoted in, measured in the same run.
double attemptSeconds(const solver::Options& options, const std::string& replayDir) {
    // A copy with the level changed to LA1, whichever level was asked for, so that the unit is
    // comparable between runs.
    solver::Options o = options;
    o.level = "LA1";
    std::vector<solver::Tap> taps;
    std::string error;
    solver::Features end;
    const auto t0 = Clock::now();
    // The mean of five runs evens out the noise of a short measurement. If the replay cannot be
    // read or the level loaded, the function returns 0, which solveAll prints as "?".
    const int runs = 5;
    for (int i = 0; i < runs; ++i)
        if (!solver::loadTapSchedule(replayDir + "/LA1-stars3.taps", taps, error) ||
            !verify(o, taps, end, error))
            return 0.0;
    return secondsSince(t0) / runs;
}

// Every goal of every level with a stored replay, the levels in `jobs` processes at once (each
// searching with two copies at a time), the heaviest first.
int solveAll(solver::Options options, const std::string& replayDir, const std::string& outDir) {
    const auto all = storedGoals(replayDir);
    if (all.empty()) {
        std::cerr << "tamberlo-solve: " << replayDir << ": no stored replays\n";
        return 2;
    }
    // Measured before the clock starts and before any process is forked, so it neither counts as
    // search time nor competes with the searches for processors.
    const double attempt = attemptSeconds(options, replayDir);
    const auto t0 = Clock::now();
    std::vector<std::string> levels;
    for (const auto& [level, goals] : all) levels.push_back(level);
    // Descending by name, so LB8 comes first and LA1 last. Starting the long searches first avoids
    // waiting at the end for one of them with the other workers idle.
    std::sort(levels.begin(), levels.end(), std::greater<>());  // the forest's levels are dearer
    // Read before options.jobs is overwritten: --jobs counts levels here, while each child takes
    // options.jobs as its number of game copies.
    const int workers = options.jobs;
    // Two copies at a time: one runs while the other is forked and woken.
    options.jobs = 2;
    // Text still in the buffer would be copied into each child by fork and printed again when the
    // child flushes.
    std::cout << std::flush;
    int status = 0, running = 0;
    // Waits for whichever child ends first and keeps the worst status. A child killed by a signal
    // has no exit status and counts as 2. An interrupted wait leaves running unchanged, so the
    // closing loop simply calls again.
    auto reap = [&] {
        int raw = 0;
        if (::wait(&raw) < 0) return;
        --running;
        status = std::max(status, WIFEXITED(raw) ? WEXITSTATUS(raw) : 2);
    };
    for (const std::string& level : levels) {
        if (running == workers) reap();
        const pid_t pid = ::fork();
        // The child works on its own copy of options and of the replay map. _Exit skips the exit
        // handlers and static destructors inherited from the parent, and with them the flush of
        // std::cout, which is therefore done by hand.
        if (pid == 0) {
            options.level = level;
            const int levelStatus = solveLevel(options, all.at(level), outDir);
            std::cout.flush();
            std::_Exit(levelStatus);
        }
        // The level is skipped and the others still run; running is not raised, as there is no
        // child to wait for.
        if (pid < 0) {
            std::cerr << "tamberlo-solve: cannot start the search of " << level << '\n';
            status = 2;
            continue;
        }
        ++running;
    }
    while (running > 0) reap();
    const double seconds = secondsSince(t0);
    // Divides the wall time by that of one attempt: 600 s with attempts of 50 ms makes 12000
    // attempt-equivalents.
    std::cout << "all: " << fixed(seconds, 1) << " s on " << workers << " jobs, "
              << (attempt > 0 ? fixed(seconds / attempt, 0) : std::string("?"))
              << " attempt-equivalents (one attempt " << fixed(attempt * 1000.0, 1) << " ms)"
              << std::endl;
    return status;
}

// One row of the report's table, filled by measureLevel and read by curveSection. Windows are in
// frames; sheet is the picture's path relative to levels.md and stays empty when none was drawn.
struct LevelFigures {
    std::string level;
    int taps = 0;
    int narrowest = 0;
    double median = 0.0;
    std::string sheet;
};

// The program beside this one that draws contact sheets (empty: none there).
std::string gSheetProgram;

// The pictures of the replay at its start, a third, two thirds and its end, drawn by
// tamberlo-sheet: this process forks for every branch and so carries no drawing libraries.
bool contactSheet(const solver::Options& options, const std::string& tapsPath,
                  std::uint64_t endFrame, const std::string& path, std::string& error) {
    if (gSheetProgram.empty()) {
        error = path + ": no tamberlo-sheet beside the program to draw contact sheets";
        return false;
    }
    const std::string end = std::to_string(endFrame);
    std::vector<std::string> args = {
        gSheetProgram, "--data", options.dataDir, "--level", options.level, "--taps", tapsPath,
        "--end",       end,      "--out",         path};
    // argv points into the strings of args, so args must not change or go away before the spawn.
    // The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn takes the path as given, without a search through PATH. It returns an error
    // number directly and does not report through errno.
    if (::posix_spawn(&pid, gSheetProgram.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        error = gSheetProgram + ": cannot be started";
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended; waiting again keeps status from
    // being read too early.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = path + ": tamberlo-sheet failed";
        return false;
    }
    return true;
}

// The three-star replays of the folder, by level.
std::map<std::string, std::string> threeStarReplays(const std::string& replayDir) {
    std::map<std::string, std::string> replays;
    const std::string suffix = "-stars3.taps";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(replayDir, ec)) {
        const std::string name = e.path().filename().string();
        // The length test leaves out a file named just "-stars3.taps", which would give an empty
        // level name.
        if (name.size() > suffix.size() && name.ends_with(suffix))
            replays[name.substr(0, name.size() - suffix.size())] = e.path().string();
    }
    return replays;
}

// The windows of one level's three-star replay and its contact sheet. The exit status on
// failure (1: it no longer wins so, 2: it cannot be read or played), else 0.
int measureLevel(const solver::Options& options, const std::string& path, const std::string& docDir,
                 LevelFigures& f) {
    const auto t0 = Clock::now();
    std::vector<solver::Tap> taps;
    std::string error;
    solver::Features end;
    std::vector<solver::Window> windows;
    if (!solver::loadTapSchedule(path, taps, error) || !verify(options, taps, end, error)) {
        std::cerr << "tamberlo-solve: " << error << '\n';
        return 2;
    }
    // Judged before measuring, since a window is the range in which the replay still meets this
    // goal. report has set options.goal to stars3 by now.
    if (!solver::meets(end, solver::goalNeeds(*solver::findGoal(options.goal), 0, 0))) {
        std::cerr << "tamberlo-solve: " << path << ": no longer wins with three stars\n";
        return 1;
    }
    // Looks up to 30 frames either side of each tap, so a width is at most 30 + 1 + 30 = 61.
    if (!solver::measureWindows(options, taps, 30, windows, error)) {
        std::cerr << "tamberlo-solve: " << error << '\n';
        return 2;
    }
    f.level = options.level;
    // Counts the windows measured, not the taps in the file; the tap that skips the intro has
    // none.
    f.taps = static_cast<int>(windows.size());
    std::vector<int> widths;
    for (const auto& w : windows) widths.push_back(w.width());
    std::sort(widths.begin(), widths.end());
    // Without windows the narrowest and the median keep their 0.
    if (!widths.empty()) {
        f.narrowest = widths.front();
        const std::size_t n = widths.size();
        // For an even count the mean of the middle two: 5, 9, 12 and 20 give 10.5, while 5, 9 and
        // 12 give 9. Dividing by 2.0 keeps the half.
        f.median = n % 2 ? widths[n / 2] : (widths[n / 2 - 1] + widths[n / 2]) / 2.0;
    }
    const std::string sheet = (fs::path(docDir) / "levels" / (f.level + ".png")).string();
    // A sheet that cannot be drawn costs a line on standard error and an empty cell in the table;
    // the measurement still counts.
    if (contactSheet(options, path, end.frame, sheet, error))
        f.sheet = "levels/" + f.level + ".png";
    else
        std::cerr << "tamberlo-solve: " << error << " (no contact sheet)\n";
    std::cerr << f.level << ": " << f.taps << " taps, narrowest " << f.narrowest << ", median "
              << f.median << " (" << fixed(secondsSince(t0), 1) << " s)\n";
    return 0;
}

// The table of the levels and the median window through each world. The curve: gentle first
// levels, nothing too tight, and each world harder at its end.
std::string curveSection(const std::vector<LevelFigures>& figures, bool& curve) {
    curve = true;
    std::ostringstream md;
    md << "| Level | Taps | Narrowest window | Median window | Checks | Contact sheet |\n"
       << "|---|---|---|---|---|---|\n";
    // Keyed by the second letter of the level name, so LA1 to LA8 share 'A'. The pointers refer
    // into figures, which must stay as it is while they are in use.
    std::map<char, std::vector<const LevelFigures*>> worlds;
    for (const LevelFigures& f : figures) {
        std::string checks;
        const bool early = f.level == "LA1" || f.level == "LA2" || f.level == "LA3";
        // LA2 with a narrowest window of 7 fails this check, while LB1 with 7 passes. A first
        // level with 2 fails both checks and shows both notes.
        if (early && f.narrowest < 8) checks += "narrower than 8 in the first levels; ";
        if (f.narrowest < 3) checks += "narrower than 3; ";
        if (!checks.empty()) curve = false;
        // Each note ends in "; ", and the last two characters are cut off for the table.
        md << "| " << f.level << " | " << f.taps << " | " << f.narrowest << " | " << f.median
           << " | " << (checks.empty() ? "ok" : checks.substr(0, checks.size() - 2)) << " | "
           << (f.sheet.empty() ? "" : "![" + f.level + "](" + f.sheet + ")") << " |\n";
        if (f.level.size() >= 2) worlds[f.level[1]].push_back(&f);
    }
    md << "\n## The median window through each world\n\n";
    for (const auto& [world, levels] : worlds) {
        // Turns the letter into a number: 'A' is world 1 and 'B' world 2.
        md << "- World " << (world - 'A' + 1) << ":";
        for (const LevelFigures* f : levels) md << " " << f->level << " " << f->median << ";";
        // Compares the first level with the last and nothing between them; equal medians do not
        // count as falling. The figures come from a map sorted by name, so front and back are the
        // ends of the world. A world with a single level makes the curve fail.
        const bool falls = levels.size() >= 2 && levels.front()->median > levels.back()->median;
        if (!falls) curve = false;
        md << (levels.size() < 2 ? " too few levels to tell."
               : falls           ? " falls from the first to the last level."
                                 : " does not fall from the first to the last level.")
           << "\n";
    }
    return md.str();
}

// Which goals have a stored replay: each is played by the replay test.
std::string storedSection(const std::string& replayDir) {
    // Collects whatever follows the last dash, known goal or not. The columns come from kGoals, so
    // an unknown goal is not shown, though its level still gets a row.
    std::map<std::string, std::map<std::string, bool>> stored;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(replayDir, ec)) {
        const std::string stem = e.path().stem().string();
        const auto dash = stem.rfind('-');
        if (e.path().extension() == ".taps" && dash != std::string::npos)
            stored[stem.substr(0, dash)][stem.substr(dash + 1)] = true;
    }
    std::ostringstream md;
    md << "| Level |";
    for (const solver::Goal& g : solver::kGoals) md << " " << g.name << " |";
    md << "\n|---|";
    // One separator per goal beside the one for the level: the count must match the header or the
    // Markdown table is not recognised.
    for (std::size_t i = 0; i < solver::kGoals.size(); ++i) md << "---|";
    md << "\n";
    for (const auto& [level, has] : stored) {
        md << "| " << level << " |";
        for (const solver::Goal& g : solver::kGoals) md << (has.count(g.name) ? " yes |" : " no |");
        md << "\n";
    }
    return md.str();
}

int report(solver::Options options, const std::string& replayDir, const std::string& docDir) {
    const std::map<std::string, std::string> replays = threeStarReplays(replayDir);
    if (replays.empty()) {
        std::cerr << "tamberlo-solve: " << replayDir << ": no LEVEL-stars3.taps replays\n";
        return 2;
    }
    std::error_code ec;
    // Made before the loop, because the contact sheets are written into it level by level.
    fs::create_directories(fs::path(docDir) / "levels", ec);
    std::vector<LevelFigures> figures;
    options.goal = "stars3";
    for (const auto& [level, path] : replays) {
        options.level = level;
        LevelFigures f;
        // The first level that fails ends the report with its status, and levels.md is left as it
        // was.
        if (const int status = measureLevel(options, path, docDir, f)) return status;
        figures.push_back(f);
    }
    bool curve = true;
    std::ostringstream md;
    // curveSection sets curve while this chain is being evaluated, and the verdict after it reads
    // it. The operands of << are evaluated from left to right since C++17, so the table must stay
    // ahead of the "Curve:" line.
    md << "# Levels\n\n"
       << "Made by `tamberlo-solve --report` from the three-star replays in `data/replays/`. "
          "For each tap of a replay (the intro skip aside), its window is the number of frames "
          "(of 1/60 s) at which that tap may come, the others held, and the level is still won "
          "with three stars; the search looks up to 30 frames either way, so 61 is the "
          "widest window it reports.\n\n"
       << curveSection(figures, curve) << "\nCurve: " << (curve ? "holds" : "does not hold")
       << ".\n\n## Stored replays\n\n"
       << storedSection(replayDir);
    const std::string mdPath = (fs::path(docDir) / "levels.md").string();
    std::string error;
    if (!engine::writeTextFileAtomically(mdPath, md.str(), error)) {
        std::cerr << "tamberlo-solve: " << error << '\n';
        return 2;
    }
    std::cout << "report -> " << mdPath << " (curve " << (curve ? "holds" : "does not hold") << ")"
              << std::endl;
    // The file is written in both cases; 1 tells a script that the curve does not hold.
    return curve ? 0 : 1;
}

// The --goal help, from the goals' table.
std::string goalHelp() {
    // Built from the same table that findGoal serves, with the default read from a fresh Options,
    // so the help follows a change to either.
    std::string help;
    for (const solver::Goal& g : solver::kGoals)
        help += std::string(help.empty() ? "" : ", ") + g.name + " (" + g.meaning + ")";
    return help + "; default " + solver::Options{}.goal;
}

// A file the program writes at its end can be: its folder is one we may write, or can be made
// in one.
bool writableFileIn(const std::string& dir, const std::string& name, std::string& error) {
    std::error_code ec;
    fs::path existing = fs::absolute(dir, ec);
    // Climbs to the nearest ancestor that exists: for /a/b/c with just /a present, /a is the one
    // tested. The root has no relative path, which ends the loop there.
    while (!fs::exists(existing, ec) && existing.has_relative_path())
        existing = existing.parent_path();
    // Making an entry in a folder takes both write and search permission. A plain file in place of
    // a folder ends the climb too and is refused here. Nothing is created by this function.
    if (!fs::is_directory(existing, ec) || ::access(existing.c_str(), W_OK | X_OK) != 0) {
        // Names the ancestor that stopped it when that is not the folder asked for.
        error = dir + ": cannot be written as a folder" +
                (existing.string() == dir ? "" : " (" + existing.string() + " is in the way)");
        return false;
    }
    // The folder will do; this asks about the file itself, and the resolved target is dropped.
    std::string target;
    return engine::resolveWriteTarget((fs::path(dir) / name).string(), target, error);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Finds tap schedules that meet a Tamberlo level's goals and writes them as "
        "replays (DIR/LEVEL-GOAL.taps)."};
    app.failure_message(CLI::FailureMessage::help);
    app.set_version_flag("--version", "tamberlo-solve " + Orvik::versionString());
    std::string level;
    solver::Options options;
    std::string outDir, docDir;
    bool doReport = false;
    bool quiet = false;
    app.add_option("level", level, "Level scene to solve (LA1 ... LB8)");
    app.add_option("--goal", options.goal, goalHelp())->check([](const std::string& g) {
        return solver::findGoal(g) ? std::string() : "unknown goal \"" + g + "\"";
    });
    app.add_option("--jobs", options.jobs, "Copies of the game run at once (default 1)")
        ->check(CLI::Range(1, 256));
    app.add_option("--beam", options.beam, "States kept per layer of the search at first (4)")
        ->check(CLI::Range(1, 4096));
    app.add_option("--out,--out-dir", outDir,
                   "Folder of the replays written (default: data/replays)");
    std::string editFrom;
    app.add_option("--edit", editFrom,
                   "Edit this replay's schedule toward the goal (drop, move or add taps) instead "
                   "of searching")
        ->check(CLI::ExistingFile);
    bool all = false;
    app.add_flag("--all", all,
                 "Every goal of every level that has a stored replay, --jobs levels at once");
    app.add_option("--data", options.dataDir,
                   "Data folder (default: beside the program, installed with it, else tamberlo/ in "
                   "the XDG data folders)")
        ->check(CLI::ExistingDirectory);
    app.add_flag("--report", doReport,
                 "Measure the stored three-star replays and write doc/levels.md with a contact "
                 "sheet per level under doc/levels/");
    app.add_option("--doc", docDir, "Folder of the report (default: doc/ beside data/)");
    app.add_flag("--quiet", quiet, "No progress lines on standard error");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return e.get_exit_code() == 0 ? 0 : 2;
    }
    // The level is positional and optional to CLI11, since --report and --all find theirs among
    // the stored replays.
    if (!doReport && !all && level.empty()) {
        std::cerr << "tamberlo-solve: name a level to solve, or give --report\n";
        return 2;
    }
    if (options.dataDir.empty()) options.dataDir = engine::findDataDir(engine::programDir(argv[0]));
    if (options.dataDir.empty()) {
        std::cerr << "tamberlo-solve: no data folder found beside the program; give one with "
                     "--data\n";
        return 2;
    }
    // Both defaults hang on the data folder and so wait until it is known. With /x/data they
    // become /x/data/replays and, once the ".." is resolved, /x/doc.
    if (outDir.empty()) outDir = (fs::path(options.dataDir) / "replays").string();
    if (docDir.empty())
        docDir = (fs::path(options.dataDir) / ".." / "doc").lexically_normal().string();
    // Before a search of minutes, not after it.
    std::string error;
    // Under --all the names to be written are not known yet, so "replay.taps" is tried as a probe
    // of the folder. With --report the folder is read and not written, and needs no such test.
    if (!doReport &&
        !writableFileIn(
            outDir, (all ? std::string("replay") : level + "-" + options.goal) + ".taps", error)) {
        std::cerr << "tamberlo-solve: --out: " << error << '\n';
        return 2;
    }
    if (doReport && !writableFileIn(docDir, "levels.md", error)) {
        std::cerr << "tamberlo-solve: --doc: " << error << '\n';
        return 2;
    }
    // Done once, before a level is loaded; processes forked later inherit the registration.
    registerGameComponents();
    // If there is no such program, gSheetProgram stays empty and contactSheet gives that as its
    // error when a report asks for a picture.
    if (const fs::path sheet = fs::path(engine::programDir(argv[0])) / "tamberlo-sheet";
        fs::exists(sheet))
        gSheetProgram = sheet.string();
    // In this mode outDir is where the replays are read from, so --out chooses which ones are
    // measured.
    if (doReport) return report(options, outDir, docDir);
    if (all) {
        options.progress = nullptr;
        // The goals come from the data folder's replays even when --out sends the new ones
        // elsewhere. Progress is off, as lines from several processes would mingle.
        return solveAll(options, (fs::path(options.dataDir) / "replays").string(), outDir);
    }
    options.level = level;
    return solveOne(options, outDir, quiet, editFrom);
}
