// Tap files, goals and one attempt of the level solver.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <sstream>

#include "game/Solver.h"
#include "game/StateHash.h"
#include "platform/core/Engine.h"
#include "platform/media/Input.h"
#include "platform/storage/Prefs.h"
#include "progression/AttemptOutcome.h"
#include "progression/Level.h"
#include "progression/LevelAchievements.h"
#include "progression/Scorekeeping.h"
#include "runners/NinjaKembo.h"
#include "sim/ZoneComponent.h"

namespace solver {

namespace fs = std::filesystem;

// Tap files ---------------------------------------------------------------------------------------

namespace {

// Runner 0 lands at (960, 360) and runner 1 at (320, 360). loadTapSchedule splits the screen at x
// = 640, so a schedule written by tapsText reads back with the same runners.
engine::Vec2 tapPoint(int runner) {
    // The middle of each half of the screen.
    return {runner == 0 ? kScreenWidth * 0.75f : kScreenWidth * 0.25f, kScreenHeight * 0.5f};
}

}  // namespace

// The runner's number also serves as the finger's. Tap {2, 1} becomes "2 1 320 360 began" and "3 1
// 320 360 ended"; an empty comment adds no "#" line.
std::string tapsText(const std::vector<Tap>& taps, const std::string& comment) {
    std::ostringstream out;
    std::istringstream lines(comment);
    for (std::string line; std::getline(lines, line);) out << "# " << line << '\n';
    for (const Tap& t : taps) {
        const engine::Vec2 p = tapPoint(t.runner);
        out << t.frame << ' ' << t.runner << ' ' << p.x << ' ' << p.y << " began\n";
        out << t.frame + 1 << ' ' << t.runner << ' ' << p.x << ' ' << p.y << " ended\n";
    }
    return out.str();
}

bool loadTapSchedule(const std::string& path, std::vector<Tap>& out, std::string& error) {
    std::vector<engine::TapEvent> events;
    if (!engine::loadTaps(path, events, error)) return false;
    // Cleared only once the file has loaded, so a failed load leaves the caller's taps as they
    // were.
    out.clear();
    for (const engine::TapEvent& e : events) {
        // Lifts are dropped because a Tap has no length: a touch held for ten frames in the file
        // comes back from addTap as one that lifts in the next frame.
        if (e.phase != engine::TouchPhase::Began) continue;
        out.push_back({e.frame, e.position.x < kScreenWidth * 0.5f ? 1 : 0});
    }
    return true;
}

// Goals -------------------------------------------------------------------------------------------

bool Needs::merge(const Needs& o, int levelStars) {
    // Merges one exact demand: a negative b asks nothing, two different demands clash, and
    // otherwise a takes b's value.
    auto pick = [](int& a, int b) {
        if (b < 0) return true;
        if (a >= 0 && a != b) return false;
        a = b;
        return true;
    };
    // Each pick writes as it succeeds, so a clash in a later counter leaves this object partly
    // merged. After false its contents must not be used.
    if (!pick(stars, o.stars) || !pick(firstStars, o.firstStars) ||
        !pick(secondStars, o.secondStars) || !pick(jumps, o.jumps))
        return false;
    // For lower bounds the stricter one wins, and -1 gives way to any real demand.
    starsAtLeast = std::max(starsAtLeast, o.starsAtLeast);
    jumpsAbove = std::max(jumpsAbove, o.jumpsAbove);
    noBox |= o.noBox;
    noSprett |= o.noSprett;
    noUnderground |= o.noUnderground;
    noGhost |= o.noGhost;
    noDoubleJump |= o.noDoubleJump;
    for (int k = 0; k < 3; ++k) achievements[k] = achievements[k] || o.achievements[k];
    // The stars the two runners must take, against what the level holds and the other demands.
    const int perRunner = std::max(firstStars, 0) + std::max(secondStars, 0);
    // Runners asked for 2 stars each need 4, which a level of 3 cannot give.
    if (perRunner > levelStars) return false;
    // An exact total must cover both the runners' shares and the minimum: exactly 2 stars cannot
    // go with at least 3.
    if (stars >= 0 && (stars < perRunner || stars < starsAtLeast)) return false;
    if (stars == 0 && (firstStars > 0 || secondStars > 0)) return false;
    if (starsAtLeast > levelStars) return false;
    // Only with both shares fixed is their sum the whole total: 1 and 1 can never reach 3. With
    // one share open, that runner can still make up the difference.
    if (firstStars >= 0 && secondStars >= 0 && starsAtLeast > firstStars + secondStars)
        return false;
    // The bound is strict: exactly 5 jumps clashes with more than 5, while exactly 6 fits.
    if (jumps >= 0 && jumpsAbove >= 0 && jumps <= jumpsAbove) return false;
    return true;
}

std::array<Needs, 3> levelRules(int world, int level) {
    std::array<Needs, 3> out{};
    // Without rules for the level, the three entries keep their defaults and demand nothing.
    if (const auto* rules = achievementRules(world, level))
        for (std::size_t k = 0; k < 3; ++k) out[k] = Needs{(*rules)[k].demand};
    return out;
}

const Goal* findGoal(const std::string& name) {
    for (const Goal& g : kGoals)
        if (name == g.name) return &g;
    return nullptr;
}

Needs goalNeeds(const Goal& goal, int world, int level) {
    Needs n;
    if (goal.achievement >= 0) {
        const auto k = static_cast<std::size_t>(goal.achievement);
        n = levelRules(world, level)[k];
        // The demand says what the attempt has to do; this flag makes meets() ask for the game's
        // own verdict as well.
        n.achievements[k] = true;
    }
    // Set after the rule is copied in, since that assignment replaces the whole of n.
    n.starsAtLeast = goal.stars;
    return n;
}

namespace {

int victoryStars(const AttemptOutcome& o) {
    // The score at a victory is read as 100 for the win and 100 for each star, so 400 gives 3.
    // Without a victory the score says nothing of this and the answer is 0.
    return o.victory ? (o.score - 100) / 100 : 0;
}

}  // namespace

bool goalMet(const Goal& goal, const AttemptOutcome& o) {
    // The tests for negative values come first because -1 must not reach the array index.
    return o.victory && (goal.stars < 0 || victoryStars(o) >= goal.stars) &&
           (goal.achievement < 0 || o.achievements[static_cast<std::size_t>(goal.achievement)]);
}

// Jump, box and per-runner demands are not compared here. goalNeeds sets the achievement flag
// beside them, and that flag decides.
bool meets(const Features& f, const Needs& n) {
    if (!f.victory) return false;
    if (n.starsAtLeast >= 0 && f.victoryStars < n.starsAtLeast) return false;
    if (n.stars >= 0 && f.victoryStars != n.stars) return false;
    for (int k = 0; k < 3; ++k)
        if (n.achievements[k] && !f.achievements[k]) return false;
    return true;
}

// One attempt -------------------------------------------------------------------------------------

bool LevelRun::load(const std::string& dataDir, const std::string& level, std::string& error) {
    engine::SimOptions o;
    o.scene = level;
    o.dataDir = dataDir;
    o.frames = INT_MAX;
    o.screenWidth = kScreenWidth;
    o.screenHeight = kScreenHeight;
    // A store that is never there: the user's own is never opened; in memory from the start.
    o.prefsPath = (fs::temp_directory_path() /
                   ("tamberlo-solve-none-" + std::to_string(::getpid())) / "prefs.json")
                      .string();
    sim_ = std::make_unique<engine::Simulation>(o);
    if (!sim_->load(error)) return false;
    engine::prefs().openInMemory();
    // The hook keeps this object's address, so a LevelRun must stay where it is once loaded.
    sim_->engine().inputHook = [this] {
        engine::input().beginFrame();
        const std::uint64_t now = sim_->engine().time().frameCount;
        // Everything due by now is delivered in list order, and next_ moves past it. Entries
        // before next_ are history, which is why the editing methods below start their work at
        // next_.
        while (next_ < events_.size() && events_[next_].frame <= now) {
            const engine::TapEvent& e = events_[next_++];
            engine::input().touch(e.fingerId, e.position, e.phase);
        }
    };
    // Counted before runUntil steps the engine, so stars taken during the attempt do not lower the
    // number.
    levelStars_ = 0;
    for (ZoneComponent* z : sim_->engine().findObjectsOfType<ZoneComponent>(true))
        if (z->isKind("star")) ++levelStars_;
    // ended(), runUntil() and features() read through this pointer, so they need a load that
    // succeeded.
    watcher_ = std::make_shared<AttemptWatcher>();
    return true;
}

std::uint64_t LevelRun::frame() {
    return sim_->engine().time().frameCount + 1;
}

void LevelRun::addTap(Tap tap) {
    for (int phase = 0; phase < 2; ++phase) {
        engine::TapEvent e;
        e.frame = tap.frame + static_cast<std::uint64_t>(phase);
        e.fingerId = tap.runner;
        e.position = tapPoint(tap.runner);
        e.phase = phase == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Ended;
        // The list stays sorted by frame, as the hook stops at the first event still to come.
        // Equal frames keep the order of the calls: adding taps 10 and then 11 for one runner puts
        // the first tap's lift before the second's touch in frame 11.
        const auto at = std::upper_bound(
            events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), e.frame,
            [](std::uint64_t f, const engine::TapEvent& x) { return f < x.frame; });
        events_.insert(at, e);
    }
}

void LevelRun::removeTap(Tap tap) {
    const auto first = events_.begin() + static_cast<std::ptrdiff_t>(next_);
    events_.erase(
        std::remove_if(first, events_.end(),
                       [tap](const engine::TapEvent& e) {
                           // Tap {10, 0} matches its touch in frame 10 and its lift in 11, but not
                           // a touch of the same runner in 11. Were the touch already delivered,
                           // only the lift would go and the finger would stay down.
                           return e.fingerId == tap.runner &&
                                  e.frame ==
                                      tap.frame + (e.phase == engine::TouchPhase::Began ? 0u : 1u);
                       }),
        events_.end());
}

void LevelRun::dropTapsFrom(std::uint64_t from) {
    const auto first = events_.begin() + static_cast<std::ptrdiff_t>(next_);
    events_.erase(std::remove_if(first, events_.end(),
                                 [from](const engine::TapEvent& e) {
                                     // A lift belongs to the touch one frame before it. Dropping
                                     // from 50 keeps a lift in frame 50, which ends the tap of 49;
                                     // without it that finger would never rise.
                                     return e.phase == engine::TouchPhase::Began
                                                ? e.frame >= from
                                                : e.frame >= from + 1;
                                 }),
                  events_.end());
}

bool LevelRun::ended(bool toTransition) const {
    const AttemptOutcome& o = watcher_->outcome();
    return toTransition ? o.transitionAsked : o.ended();
}

void LevelRun::runUntil(std::uint64_t until, bool toTransition) {
    // Since frame() is the frame count plus one, runUntil(100) stops with the count at 99 and
    // frame 100 still to run.
    while (frame() < until && !ended(toTransition)) {
        sim_->engine().frame();
        // The watcher has to see each frame, because the loop's ended() test reads the outcome it
        // keeps.
        watcher_->afterFrame(sim_->engine());
        // The level's numbers are taken once, after the first frame that has a current level;
        // until then world() and level() return 0.
        if (!world_ && Scorekeeping::currentLevel) {
            world_ = Scorekeeping::currentLevel->worldNumber;
            level_ = Scorekeeping::currentLevel->levelNumber;
        }
    }
}

// Gathers the snapshot from the runners, the score counters, the level's achievement counters and
// the watcher. The survival field is not measured here and keeps its 0.
Features LevelRun::features() {
    Features f;
    f.frame = frame();
    f.hash = stateHash(sim_->engine());
    f.percent = Scorekeeping::percent;
    f.stars = Scorekeeping::stars;
    float minX = 1e30f;
    for (NinjaKembo* k : sim_->engine().findObjectsOfType<NinjaKembo>(true)) {
        const float x = k->transform().position().x;
        (k->kemboNumber == 0 ? f.frontX : f.rearX) = x;
        (k->kemboNumber == 0 ? f.frontY : f.rearY) = k->transform().position().y;
        // Ends as the position of the runner further back, whichever of the two that is.
        minX = std::min(minX, x);
    }
    if (const Level* level = Scorekeeping::currentLevel; level && level->levelAchievements) {
        const LevelAchievements& a = *level->levelAchievements;
        f.s1 = a.firstNinjaStars;
        f.s2 = a.secondNinjaStars;
        // Jumps, double jumps and ghosts are summed over both runners, while stars stay apart in
        // s1 and s2.
        f.jumps = a.firstNinjaJumps + a.secondNinjaJumps;
        f.doubles = a.firstNinjaDoubleJumps + a.secondNinjaDoubleJumps;
        f.ghosts = a.firstNinjaGhosts + a.secondNinjaGhosts;
        f.box = a.landedOnABox;
        f.sprett = a.landedOnASprett;
        f.underground = a.wasUnderground;
    }
    // A star still in its place that both runners have passed is lost to this attempt.
    for (ZoneComponent* z : sim_->engine().findObjectsOfType<ZoneComponent>(true)) {
        const engine::Vec3 p = z->transform().position();
        // With runners at 900 and 600 the limit is 500: a star at 480 counts as missed, one at 520
        // not yet.
        if (z->isKind("star") && p.y > -5000.0f && p.x < minX - 100.0f) ++f.missed;
    }
    const AttemptOutcome& o = watcher_->outcome();
    f.victory = o.victory;
    // A victory overrides a game over, so the two flags are never both set.
    f.gameover = o.gameover && !o.victory;
    f.victoryStars = victoryStars(o);
    f.achievements = o.achievements;
    return f;
}

}  // namespace solver
