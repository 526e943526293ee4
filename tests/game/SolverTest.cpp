// The solver's goals and files, and its program's answers to bad input. The search itself is
// proven by what it writes: every stored replay is played by the replay test.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/Game.h"
#include "game/Solver.h"
#include "progression/AttemptOutcome.h"

namespace {

namespace fs = std::filesystem;
using solver::Needs;

// Merging two sets of needs has to answer whether a single play could satisfy both, so each row
// pairs two needs with the expected answer.
TEST(SolverGoals, AchievementsThatCannotHoldTogetherAreRefused) {
    // The index counts from 0, so rule(1, 1, 0) is the first rule of world 1, level 1; k must lie
    // inside what levelRules returns.
    auto rule = [](int world, int level, int k) {
        return solver::levelRules(world, level)[static_cast<std::size_t>(k)];
    };
    Needs stars3;
    stars3.starsAtLeast = 3;
    struct Case {
        const char* what;
        Needs a, b;
        bool together;
    };
    const Case cases[] = {
        {"three stars and six jumps (LA1)", stars3, rule(1, 1, 0), true},
        {"three stars to the rear runner and no box (LA1)", rule(1, 1, 2), rule(1, 1, 1), true},
        {"three stars and none (LA8)", stars3, rule(1, 8, 0), false},
        {"all stars to each runner (LA3)", rule(1, 3, 1), rule(1, 3, 2), false},
        {"two and one, with three stars (LB3)", stars3, rule(2, 3, 2), true},
        {"no stars and two and one (LB8)", rule(2, 8, 1), rule(2, 8, 2), false},
        {"more than 40 jumps and all stars to the front runner (LA7)", rule(1, 7, 0), rule(1, 7, 1),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Merge is called on a copy because the table is const; its return value is the verdict
        // under test.
        Needs n = c.a;
        EXPECT_EQ(n.merge(c.b, 3), c.together);
    }
}

TEST(SolverGoals, VictoryIsJudgedByTheGamesOwnFlags) {
    // findGoal gives null for a name it doesn't know and the result is dereferenced here at once,
    // so this helper may be called with known goal names alone.
    auto needs = [](const char* goal) { return solver::goalNeeds(*solver::findGoal(goal), 1, 1); };
    solver::Features won;
    won.victory = true;
    won.victoryStars = 3;
    // The flags count from 0 while goal names count from 1: the true at index 1 is what satisfies
    // "a2", and the false at index 0 is why "a1" fails.
    won.achievements = {false, true, false};
    EXPECT_TRUE(solver::meets(won, needs("stars3")));
    EXPECT_TRUE(solver::meets(won, needs("a2")));
    EXPECT_FALSE(solver::meets(won, needs("a1")));
    // Two stars break "stars3" but must leave "win" intact, since a plain win asks for no star
    // count.
    won.victoryStars = 2;
    EXPECT_FALSE(solver::meets(won, needs("stars3")));
    EXPECT_TRUE(solver::meets(won, needs("win")));
    // The copy keeps its two stars and its second achievement, so the cleared victory flag alone
    // turns "win" from met to not met.
    solver::Features lost = won;
    lost.victory = false;
    EXPECT_FALSE(solver::meets(lost, needs("win")));
}

// How a stored replay is held to the goal its name states.
TEST(SolverGoals, AnEndedAttemptMeetsTheGoalsOfItsStarsAndAchievements) {
    AttemptOutcome threeStarsA2;
    threeStarsA2.victory = true;
    threeStarsA2.score = 400;
    threeStarsA2.achievements = {false, true, false};
    AttemptOutcome twoStarsA1 = threeStarsA2;
    twoStarsA1.score = 300;
    twoStarsA1.achievements = {true, false, false};
    // Keeps the first achievement's flag set while the attempt is lost. The "a1" row for it
    // expects false, which shows that an achievement counts towards a goal only together with a
    // victory.
    AttemptOutcome lostA1 = twoStarsA1;
    lostA1.victory = false;
    lostA1.gameover = true;
    struct Case {
        // A reference, not a copy: the outcomes are locals declared before the table and outlive
        // it.
        const AttemptOutcome& outcome;
        const char* goal;
        bool met;
    };
    const Case cases[] = {
        {threeStarsA2, "win", true}, {threeStarsA2, "stars3", true}, {threeStarsA2, "a1", false},
        {threeStarsA2, "a2", true},  {threeStarsA2, "best", true},   {twoStarsA1, "stars3", false},
        {twoStarsA1, "best", false}, {twoStarsA1, "a1", true},       {twoStarsA1, "a3", false},
        {lostA1, "win", false},      {lostA1, "a1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goal << " of score " << c.outcome.score);
        const solver::Goal* goal = solver::findGoal(c.goal);
        // Has to be fatal, because the next line dereferences the goal.
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(solver::goalMet(*goal, c.outcome), c.met);
    }
    EXPECT_EQ(solver::findGoal("stars4"), nullptr);
}

TEST(SolverFiles, AScheduleReadsBackAsWritten) {
    const std::vector<solver::Tap> taps = {solver::kIntroSkip, {244, 0}, {274, 1}, {600, 0}};
    // The process id in the name keeps test processes that run at the same time from writing to
    // one another's file.
    const fs::path path =
        fs::temp_directory_path() / ("tamberlo_solver_" + std::to_string(::getpid()) + ".taps");
    {
        // The surrounding block closes the stream before the schedule is loaded; without it the
        // text could still sit in the buffer and the file would read back short or empty.
        std::ofstream out(path);
        // The comment spans two lines on purpose: if its second line were written bare, reading
        // back would fail or give other taps.
        out << solver::tapsText(taps, "two lines\nof comment");
    }
    std::vector<solver::Tap> back;
    std::string error;
    ASSERT_TRUE(solver::loadTapSchedule(path.string(), back, error)) << error;
    EXPECT_EQ(back, taps);
    fs::remove(path);
}

// Runs the solver program through the shell, drops its standard output and returns its exit
// status, with what it wrote to standard error in err. The arguments go to the shell as they are,
// so callers put quotes around paths themselves.
int runSolve(const std::string& args, std::string& err) {
    const fs::path errPath =
        fs::temp_directory_path() / ("tamberlo_solve_err_" + std::to_string(::getpid()) + ".txt");
    const std::string cmd = std::string("'") + TAMBERLO_SOLVE_EXE + "' " + args +
                            " >/dev/null 2>'" + errPath.string() + "'";
    const int raw = std::system(cmd.c_str());
    std::ifstream in(errPath);
    std::stringstream text;
    text << in.rdbuf();
    err = text.str();
    fs::remove(errPath);
    // std::system returns a wait status, not an exit code. A program ended by a signal has no exit
    // code and is reported as -1, which matches neither the 2 nor the 0 that callers expect.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(SolveProgram, BadInputExitsWithAMessageAndWritesNothing) {
    const fs::path out =
        fs::temp_directory_path() / ("tamberlo_solve_out_" + std::to_string(::getpid()));
    // A regular file where the program wants a folder, or a path beneath one, so that creating
    // output there has to fail.
    const fs::path aFile = out.string() + ".txt";
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the program runs.
    std::ofstream(aFile) << "not a folder";
    struct Case {
        std::string args, message;
    };
    const Case cases[] = {
        {"NoSuchLevel --out '" + out.string() + "'", "NoSuchLevel"},
        {"LA1 --goal stars4 --out '" + out.string() + "'", "stars4"},
        {"--out '" + out.string() + "'", "name a level"},
        // Refused before the search, not after it.
        {"LA1 --goal win --out /dev/null/replays", "--out: /dev/null/replays: cannot be written"},
        {"LA1 --goal win --out '" + aFile.string() + "'", "--out: " + aFile.string()},
        {"--report --doc '" + aFile.string() + "'", "--doc: " + aFile.string()},
        {"LA1 --edit /nonexistent/LA1.taps --out '" + out.string() + "'", "/nonexistent/LA1.taps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::string err;
        // Bad input has one exit status, 2, whichever argument is at fault; the message is what
        // tells the cases apart.
        EXPECT_EQ(runSolve(c.args, err), 2);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    // Several rows name this folder as their output, so it would exist if one of them had got as
    // far as writing.
    EXPECT_FALSE(fs::exists(out));
    fs::remove(aFile);
}

// A schedule edited toward a goal it misses: a few taps dropped, moved or added, and the file
// written plays to that goal from the start.
TEST(SolveProgram, EditsAScheduleTowardAGoal) {
    registerGameComponents();
    const std::string data = TAMBERLO_SOURCE_DATA;
    const std::string from = data + "/replays/LA6-a1.taps";
    const fs::path out =
        fs::temp_directory_path() / ("tamberlo_solve_edit_" + std::to_string(::getpid()));
    // Plays a schedule inside this process, apart from the solver program, and hands its taps back
    // through the second parameter for the comparison at the end. The checks are EXPECT because
    // gtest's ASSERT can't be used in a function that returns a value.
    auto play = [&](const std::string& path, std::vector<solver::Tap>& taps) {
        std::string error;
        solver::LevelRun run;
        EXPECT_TRUE(solver::loadTapSchedule(path, taps, error)) << error;
        EXPECT_TRUE(run.load(data, "LA6", error)) << error;
        for (const solver::Tap& t : taps) run.addTap(t);
        run.runUntil(9000, true);
        return run.features();
    };
    std::vector<solver::Tap> before, after;
    // Index 2 is the achievement named "a3". If the starting schedule already met it, an unchanged
    // copy would pass and the edit would prove nothing.
    ASSERT_FALSE(play(from, before).achievements[2]) << "the fixture already meets a3";
    std::string err;
    ASSERT_EQ(runSolve("LA6 --goal a3 --jobs 2 --quiet --edit '" + from + "' --out '" +
                           out.string() + "'",
                       err),
              0)
        << err;
    // The program names its file after the level and the goal, here LA6-a3.taps inside the output
    // folder.
    const solver::Features end = play((out / "LA6-a3.taps").string(), after);
    EXPECT_TRUE(end.victory);
    EXPECT_TRUE(end.achievements[2]);
    std::size_t kept = 0;
    // Adds, for each tap written, how many equal taps the old schedule has. With distinct taps
    // this is the number that survived unchanged; a moved tap no longer compares equal and drops
    // out.
    for (const solver::Tap& t : after) kept += std::count(before.begin(), before.end(), t);
    // Up to four of the old taps may be lost or moved: from 20 distinct taps at least 16 must
    // remain. Added taps don't count against the limit.
    EXPECT_GE(kept + 4, before.size()) << "more than a few edits";
    fs::remove_all(out);
}

}  // namespace
