#pragma once
// The level solver: searches tap schedules for the two runners until a goal is met, branching
// from save states of the whole process (game/SaveState.h) instead of replaying from the start,
// edits found schedules toward a goal, and measures how much room each tap of a schedule leaves.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Simulation.h"
#include "progression/AchievementRules.h"

class AttemptWatcher;
struct AttemptOutcome;

namespace solver {

// One tap: runner 0 is the front runner (the right half of the screen), 1 the rear one (the
// left half). It touches down in `frame` and lifts in the next.
struct Tap {
    std::uint64_t frame = 0;
    int runner = 0;
    bool operator==(const Tap&) const = default;
};

// The screen the taps are made on, and where each runner's taps land on it.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
// The intro is skipped by the rear runner's half: it stands before the start and does not hop.
constexpr Tap kIntroSkip{2, 1};

std::string tapsText(const std::vector<Tap>& taps, const std::string& comment);
// The taps of a tap file: each touch that begins, the runner told by its half of the screen.
bool loadTapSchedule(const std::string& path, std::vector<Tap>& out, std::string& error);

// What one attempt has done so far, as the search weighs it. Plain bytes: it crosses processes.
struct Features {
    std::uint64_t frame = 0;  // the next frame to run
    std::uint64_t hash = 0;
    float percent = 0.0f;
    float frontX = 0.0f, rearX = 0.0f;
    float frontY = 0.0f, rearY = 0.0f;
    std::int32_t stars = 0, s1 = 0, s2 = 0;
    std::int32_t jumps = 0, doubles = 0, ghosts = 0;
    bool box = false, sprett = false, underground = false;
    bool victory = false, gameover = false;
    std::int32_t missed = 0;        // stars both runners have passed without taking them
    std::int32_t victoryStars = 0;  // stars when the level was won
    std::array<bool, 3> achievements{};
    std::int32_t survival = 0;  // frames the attempt lasts from here without another tap
};

// What a goal asks of the counters, beside victory: the demands of the achievements it takes
// (-1: no demand), and the stars at least.
struct Needs : AchievementDemand {
    int starsAtLeast = -1;
    std::array<bool, 3> achievements{};  // the game's own judgement must hold these
    // Both at once; false when they cannot hold together in a level of `levelStars` stars.
    bool merge(const Needs& other, int levelStars);
};

// The three rules of the level of world `world`, number `level`, as needs (none demanded of a
// level without achievements).
std::array<Needs, 3> levelRules(int world, int level);

// The goals a schedule is searched for. A stored replay's file name ends in the one it meets
// (LA1-a2.taps).
struct Goal {
    const char* name;
    const char* meaning;   // as the program's help gives it
    int stars = -1;        // at least these at the victory; -1: any
    int achievement = -1;  // also this one of the level's three (0, 1, 2); -1: none
    bool most = false;     // also as many of the achievements as can be met together
};
inline constexpr std::array<Goal, 6> kGoals = {{
    {"win", "victory"},
    {"stars3", "victory with three stars", 3},
    {"a1", "victory with the level's first achievement", -1, 0},
    {"a2", "victory with its second", -1, 1},
    {"a3", "victory with its third", -1, 2},
    {"best", "three stars with as many achievements as can be met together", 3, -1, true},
}};
// Null for a name that is none of them.
const Goal* findGoal(const std::string& name);
// Whether an attempt that ended so meets the goal, by the game's own judgement. Of `most` only
// the stars are held: which achievements come with them is what the search found.
bool goalMet(const Goal& goal, const AttemptOutcome& outcome);

// One attempt at a level in this process, with taps given as it goes.
class LevelRun {
  public:
    // Loads the level with the preference store in memory. False with a message.
    bool load(const std::string& dataDir, const std::string& level, std::string& error);
    void addTap(Tap tap);
    // Takes a scheduled tap back (only one still to come).
    void removeTap(Tap tap);
    // Takes back every tap from `frame` on.
    void dropTapsFrom(std::uint64_t frame);
    // Runs frames until `until` (exclusive) or the attempt has ended: with toTransition once
    // what follows the end has been asked for, as the simulator's --until-end does.
    void runUntil(std::uint64_t until, bool toTransition);
    bool ended(bool toTransition) const;
    Features features();
    int world() const { return world_; }
    int level() const { return level_; }
    int levelStars() const { return levelStars_; }
    std::uint64_t frame();
    engine::Engine& engine() { return sim_->engine(); }

  private:
    std::unique_ptr<engine::Simulation> sim_;
    std::vector<engine::TapEvent> events_;
    std::size_t next_ = 0;
    int world_ = 0, level_ = 0, levelStars_ = 0;
    std::shared_ptr<AttemptWatcher> watcher_;
};

struct Options {
    std::string dataDir;
    std::string level;
    std::string goal = "stars3";
    int jobs = 1;
    int beam = 4;     // states kept per layer at first; doubled on each retry
    int retries = 2;  // widenings of the beam before giving up
    std::uint64_t maxFrames = 9000;
    std::function<void(const std::string&)> progress;  // a line now and then; may be empty
};

struct Result {
    bool found = false;
    std::vector<Tap> taps;
    Features end;
    std::string goalDone;  // for "best": which achievements came with the three stars
    std::uint64_t restores = 0;
};

// Searches for taps that meet the goal; should its own search fail, the other goals' searches,
// which may meet it on their way. False with a message when the level cannot be loaded;
// result.found false when the goal was not met within the budget.
bool solve(const Options& options, Result& result, std::string& error);

// Searches one level for several goals, one search serving every goal it meets on the way: the
// goals are searched in the order given, each only when no earlier search has met it (a win
// found while looking for three stars is a win). One result per goal; stops once the goal
// numbered `until` is met (-1: never). False with a message when the level cannot be loaded.
bool solveGoals(const Options& options, const std::vector<std::string>& goals,
                std::vector<Result>& results, std::string& error, int until = -1);

// Edits a schedule toward options.goal: a tap dropped, moved or added, each edit played to the
// end from save states along the schedule's attempt. The first that meets the goal wins (drops
// before moves, the shortest moves, then additions); else the one that comes nearest is kept and
// edited again, a few times at most. result.found false when none met it.
bool editSchedule(const Options& options, const std::vector<Tap>& from, Result& result,
                  std::string& error);

// How much room the taps of a schedule leave: for each tap but the intro skip, the frames it may
// move earlier and later, the others held, and the goal still met.
struct Window {
    Tap tap;
    int earlier = 0, later = 0;
    int width() const { return earlier + later + 1; }
};
bool measureWindows(const Options& options, const std::vector<Tap>& taps, int reach,
                    std::vector<Window>& out, std::string& error);

// Whether the features at victory meet the needs, by the game's own judgement.
bool meets(const Features& f, const Needs& needs);
// The needs of a goal on the level (of "best", only its stars).
Needs goalNeeds(const Goal& goal, int world, int level);

}  // namespace solver
