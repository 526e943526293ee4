#include "game/Solver.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "game/SaveState.h"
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

engine::Vec2 tapPoint(int runner) {
    // The middle of each half of the screen.
    return {runner == 0 ? kScreenWidth * 0.75f : kScreenWidth * 0.25f, kScreenHeight * 0.5f};
}

}  // namespace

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
    out.clear();
    for (const engine::TapEvent& e : events) {
        if (e.phase != engine::TouchPhase::Began) continue;
        out.push_back({e.frame, e.position.x < kScreenWidth * 0.5f ? 1 : 0});
    }
    return true;
}

// Goals -------------------------------------------------------------------------------------------

bool Needs::merge(const Needs& o, int levelStars) {
    auto pick = [](int& a, int b) {
        if (b < 0) return true;
        if (a >= 0 && a != b) return false;
        a = b;
        return true;
    };
    if (!pick(stars, o.stars) || !pick(firstStars, o.firstStars) ||
        !pick(secondStars, o.secondStars) || !pick(jumps, o.jumps))
        return false;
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
    if (perRunner > levelStars) return false;
    if (stars >= 0 && (stars < perRunner || stars < starsAtLeast)) return false;
    if (stars == 0 && (firstStars > 0 || secondStars > 0)) return false;
    if (starsAtLeast > levelStars) return false;
    if (firstStars >= 0 && secondStars >= 0 && starsAtLeast > firstStars + secondStars)
        return false;
    if (jumps >= 0 && jumpsAbove >= 0 && jumps <= jumpsAbove) return false;
    return true;
}

std::array<Needs, 3> levelRules(int world, int level) {
    std::array<Needs, 3> out{};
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
        n.achievements[k] = true;
    }
    n.starsAtLeast = goal.stars;
    return n;
}

namespace {

int victoryStars(const AttemptOutcome& o) {
    return o.victory ? (o.score - 100) / 100 : 0;
}

}  // namespace

bool goalMet(const Goal& goal, const AttemptOutcome& o) {
    return o.victory && (goal.stars < 0 || victoryStars(o) >= goal.stars) &&
           (goal.achievement < 0 || o.achievements[static_cast<std::size_t>(goal.achievement)]);
}

bool meets(const Features& f, const Needs& n) {
    if (!f.victory) return false;
    if (n.starsAtLeast >= 0 && f.victoryStars < n.starsAtLeast) return false;
    if (n.stars >= 0 && f.victoryStars != n.stars) return false;
    for (int k = 0; k < 3; ++k)
        if (n.achievements[k] && !f.achievements[k]) return false;
    return true;
}

// One attempt -------------------------------------------------------------------------------------

namespace {

// Frames of the level's start before the runners set off: the intro skip and its release.
constexpr std::uint64_t kFirstDecision = 4;

}  // namespace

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
    sim_->engine().inputHook = [this] {
        engine::input().beginFrame();
        const std::uint64_t now = sim_->engine().time().frameCount;
        while (next_ < events_.size() && events_[next_].frame <= now) {
            const engine::TapEvent& e = events_[next_++];
            engine::input().touch(e.fingerId, e.position, e.phase);
        }
    };
    levelStars_ = 0;
    for (ZoneComponent* z : sim_->engine().findObjectsOfType<ZoneComponent>(true))
        if (z->isKind("star")) ++levelStars_;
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
    while (frame() < until && !ended(toTransition)) {
        sim_->engine().frame();
        watcher_->afterFrame(sim_->engine());
        if (!world_ && Scorekeeping::currentLevel) {
            world_ = Scorekeeping::currentLevel->worldNumber;
            level_ = Scorekeeping::currentLevel->levelNumber;
        }
    }
}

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
        minX = std::min(minX, x);
    }
    if (const Level* level = Scorekeeping::currentLevel; level && level->levelAchievements) {
        const LevelAchievements& a = *level->levelAchievements;
        f.s1 = a.firstNinjaStars;
        f.s2 = a.secondNinjaStars;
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
        if (z->isKind("star") && p.y > -5000.0f && p.x < minX - 100.0f) ++f.missed;
    }
    const AttemptOutcome& o = watcher_->outcome();
    f.victory = o.victory;
    f.gameover = o.gameover && !o.victory;
    f.victoryStars = victoryStars(o);
    f.achievements = o.achievements;
    return f;
}

// The search --------------------------------------------------------------------------------------

namespace {

// A layer of the search spans kLayer frames; each runner taps at most once in it, at one of its
// slots, or not at all.
constexpr int kLayer = 12;
constexpr int kSlot = 6;
constexpr int kProbe = 48;   // frames run ahead without taps to see how long a state lasts
constexpr int kReroot = 12;  // layers between remakings of the kept states from the first

template <class T>
std::string bytesOf(const T& v) {
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
T fromBytes(const std::string& s) {
    T v{};
    std::memcpy(&v, s.data(), std::min(s.size(), sizeof v));
    return v;
}

// A request to a copy: move one scheduled tap, add taps, run some frames and sleep as the next
// save state, or run to the end of the attempt.
struct Request {
    std::int32_t frames = 0;
    bool toEnd = false;
    bool probe = false;  // run ahead without taps and tell how long the attempt lasts
    bool remove = false;
    Tap removed;
    std::int32_t count = 0;
    Tap taps[2]{};
    // Further taps follow the request's bytes: a state made again from the first one replays
    // all of its schedule.
    std::int32_t more = 0;
    // Run to this frame instead of `frames` more (when not 0).
    std::uint64_t untilFrame = 0;
};

std::string withTaps(Request r, const std::vector<Tap>& taps) {
    r.more = static_cast<std::int32_t>(taps.size());
    std::string out = bytesOf(r);
    for (const Tap& t : taps) out += bytesOf(t);
    return out;
}

// The life of a restored copy: carry out the request, answer, and either end or sleep as the
// next save state. Never returns.
[[noreturn]] void serveCopy(LevelRun& run, std::string request, std::uint64_t maxFrames) {
    for (;;) {
        const Request r = fromBytes<Request>(request);
        for (int i = 0; i < r.more; ++i)
            run.addTap(fromBytes<Tap>(request.substr(sizeof(Request) + i * sizeof(Tap))));
        if (r.probe) {
            const std::uint64_t start = run.frame();
            run.dropTapsFrom(start);
            run.runUntil(start + kProbe, false);
            const Features f = run.features();
            const auto lasted =
                f.gameover ? static_cast<std::int32_t>(run.frame() - start) : kProbe;
            savestate::finish(bytesOf(lasted));
        }
        if (r.remove) run.removeTap(r.removed);
        for (int i = 0; i < r.count; ++i) run.addTap(r.taps[i]);
        if (r.toEnd) {
            run.runUntil(maxFrames, true);
            savestate::finish(bytesOf(run.features()));
        }
        run.runUntil(
            r.untilFrame ? r.untilFrame : run.frame() + static_cast<std::uint64_t>(r.frames), true);
        Features f = run.features();
        if (f.victory || f.gameover || f.frame >= maxFrames) {
            if (f.victory) run.runUntil(maxFrames, true);  // judged as the replay test does
            savestate::finish(bytesOf(run.features()));
        }
        request = savestate::keep(bytesOf(f));
    }
}

// Whether the attempt so far can no longer meet the needs. The counters only grow, so a demand
// of "exactly" fails once passed, a "no" at once, and a runner's stars once too few are left.
bool violates(const Features& f, const Needs& n, int levelStars) {
    if (f.gameover) return true;
    if ((n.noBox && f.box) || (n.noSprett && f.sprett) || (n.noUnderground && f.underground) ||
        (n.noGhost && f.ghosts > 0) || (n.noDoubleJump && f.doubles > 0))
        return true;
    if (n.jumps >= 0 && f.jumps > n.jumps) return true;
    if (n.stars >= 0 && f.stars > n.stars) return true;
    if (n.firstStars >= 0 && (f.s1 > n.firstStars || levelStars - f.s2 - f.missed < n.firstStars))
        return true;
    if (n.secondStars >= 0 &&
        (f.s2 > n.secondStars || levelStars - f.s1 - f.missed < n.secondStars))
        return true;
    if (n.starsAtLeast >= 0 && levelStars - f.missed < n.starsAtLeast) return true;
    return false;
}

double scoreOf(const Features& f, const Needs& n) {
    double s = 0.0;
    const double along = std::clamp(f.percent / 100.0, 0.0, 1.0);
    if (n.firstStars > 0) s += 100.0 * std::min(f.s1, n.firstStars);
    if (n.secondStars > 0) s += 100.0 * std::min(f.s2, n.secondStars);
    if (n.starsAtLeast > 0) s += 100.0 * std::min(f.stars, n.starsAtLeast);
    if (n.jumps >= 0) {
        s -= 30.0 * std::abs(f.jumps - n.jumps * along);
    } else if (n.jumpsAbove >= 0) {
        s -= 30.0 * std::max(0.0, (n.jumpsAbove + 1) * along + 1.0 - f.jumps);
    } else {
        s -= 2.0 * f.jumps;  // the simplest schedule among equals
    }
    s += 40.0 * f.survival / kProbe;
    s += 2.0 * f.percent;
    return s;
}

struct Node {
    std::uint64_t state = 0;
    std::size_t order = 0;  // the choice's place among its layer's: ties go the same way each run
    std::vector<Tap> taps;
    Features features;
    double score = 0.0;
};

using Clock = std::chrono::steady_clock;

class Search {
  public:
    Search(const Options& options, LevelRun& run, savestate::Hub& hub, std::uint64_t root)
        : options_(options), run_(run), hub_(hub), root_(root) {}

    // Runs the attempt on layer by layer, keeping the `beam` best states of each, until a choice
    // wins as the needs ask or no state is left.
    bool find(const Needs& needs, int beam, Result& result) {
        std::vector<Node> layer(1);
        layer[0].state = root_;
        layer[0].taps = {kIntroSkip};
        layer[0].features = run_.features();
        bool rootInLayer = true;
        int depth = 0;
        while (!layer.empty()) {
            std::optional<Node> winner;
            std::vector<Node> next = expand(layer, needs, winner, result);
            // The root is kept for remaking states; every other state of the layer is done with.
            for (const Node& n : layer)
                if (!(rootInLayer && n.state == root_)) hub_.drop(n.state);
            rootInLayer = false;
            if (winner) {
                for (const Node& n : next) hub_.drop(n.state);
                std::stable_sort(winner->taps.begin(), winner->taps.end(),
                                 [](const Tap& x, const Tap& y) { return x.frame < y.frame; });
                result.found = true;
                result.taps = winner->taps;
                result.end = winner->features;
                return true;
            }
            layer = narrow(next, needs, beam);
            if (++depth % kReroot == 0) reroot(layer);
            tellProgress(layer, result);
        }
        return false;
    }

  private:
    // One tap choice for one kept state of the layer.
    struct Job {
        std::size_t parent;
        Request request;
    };

    // Every tap choice of the layer, for every kept state: no tap; or the front runner, the rear
    // one or both at one of the slots.
    static std::vector<Job> choices(const std::vector<Node>& layer) {
        std::vector<Job> jobs;
        for (std::size_t i = 0; i < layer.size(); ++i) {
            const std::uint64_t at = layer[i].features.frame;
            Request none;
            none.frames = kLayer;
            jobs.push_back({i, none});
            for (int slot = 0; slot < kLayer / kSlot; ++slot) {
                const std::uint64_t f = at + static_cast<std::uint64_t>(slot * kSlot);
                for (int who = 0; who < 3; ++who) {
                    Request r = none;
                    if (who != 1) r.taps[r.count++] = {f, 0};
                    if (who != 0) r.taps[r.count++] = {f, 1};
                    jobs.push_back({i, r});
                }
            }
        }
        return jobs;
    }

    // Runs every choice of the layer in the copies. An attempt that ended and meets the needs
    // is a winner (the first choice of those, so that ties go the same way each run); the states
    // that can still meet them are returned, scored.
    std::vector<Node> expand(const std::vector<Node>& layer, const Needs& needs,
                             std::optional<Node>& winner, Result& result) {
        const std::vector<Job> jobs = choices(layer);
        std::vector<Node> next;
        std::map<std::uint64_t, std::size_t> parentOf;  // ticket -> job
        std::size_t issued = 0;
        while (issued < jobs.size() || hub_.inFlight() > 0) {
            while (issued < jobs.size() && hub_.inFlight() < options_.jobs) {
                const Job& j = jobs[issued];
                parentOf[hub_.restore(layer[j.parent].state, bytesOf(j.request))] = issued;
                ++issued;
            }
            const savestate::Reply reply = hub_.wait();
            ++result.restores;
            if (reply.lost) continue;
            const Job& j = jobs[parentOf[reply.ticket]];
            Node child;
            child.state = reply.kept ? reply.ticket : 0;
            child.order = parentOf[reply.ticket];
            child.taps = layer[j.parent].taps;
            for (int k = 0; k < j.request.count; ++k) child.taps.push_back(j.request.taps[k]);
            child.features = fromBytes<Features>(reply.data);
            if (!reply.kept) {
                if (meets(child.features, needs) && (!winner || child.order < winner->order))
                    winner = child;
                continue;
            }
            if (violates(child.features, needs, run_.levelStars())) {
                hub_.drop(child.state);
                continue;
            }
            child.score = scoreOf(child.features, needs);
            next.push_back(std::move(child));
        }
        return next;
    }

    // The best states, one of each: choices that leave the same state are one. The best twice
    // the beam are run ahead to see which of them are about to end.
    std::vector<Node> narrow(std::vector<Node>& next, const Needs& needs, int beam) {
        auto byScore = [](const Node& x, const Node& y) {
            return x.score != y.score ? x.score > y.score : x.order < y.order;
        };
        std::stable_sort(next.begin(), next.end(), byScore);
        std::vector<Node> unique = pick(next, 2 * beam);
        probe(unique, needs);
        std::stable_sort(unique.begin(), unique.end(), byScore);
        return pick(unique, beam);
    }

    // A line every fifth layer of frames, on the best state.
    void tellProgress(const std::vector<Node>& layer, const Result& result) const {
        if (layer.empty() || !options_.progress || (layer[0].features.frame / kLayer) % 5 != 0)
            return;
        const Features& f = layer[0].features;
        std::ostringstream line;
        line << options_.level << ": frame " << f.frame << ", " << f.percent << " %, stars "
             << f.stars << " (" << f.s1 << "+" << f.s2 << "), jumps " << f.jumps << ", states "
             << layer.size() << ", restores " << result.restores;
        options_.progress(line.str());
    }

    // Each fork copies the kernel's record of every ancestor a page may have come from, so a
    // copy of a copy of a copy grows dearer with each layer. Now and then the kept states are
    // made again from the first one, by replaying their taps, and the old ones dropped. The
    // new one must be the same state: if its hash differs the old one is kept.
    void reroot(std::vector<Node>& nodes) {
        std::map<std::uint64_t, std::size_t> of;
        std::size_t issued = 0;
        while (issued < nodes.size() || hub_.inFlight() > 0) {
            while (issued < nodes.size() && hub_.inFlight() < options_.jobs) {
                const Node& n = nodes[issued];
                std::vector<Tap> later;
                for (const Tap& t : n.taps)
                    if (t.frame >= kFirstDecision) later.push_back(t);
                Request r;
                r.untilFrame = n.features.frame;
                of[hub_.restore(root_, withTaps(r, later))] = issued;
                ++issued;
            }
            const savestate::Reply reply = hub_.wait();
            Node& n = nodes[of[reply.ticket]];
            if (reply.lost || !reply.kept) continue;
            const Features f = fromBytes<Features>(reply.data);
            if (f.hash != n.features.hash || f.frame != n.features.frame) {
                hub_.drop(reply.ticket);
                continue;
            }
            hub_.drop(n.state);
            n.state = reply.ticket;
        }
    }

    // The best `count` states, one of each (choices that leave the same state are one), and
    // first the best of each way through the level (the heights the runners run at), so that a
    // way that looks worse now is not lost before the level shows it is the only one. The rest
    // are dropped. `nodes` comes sorted best first.
    std::vector<Node> pick(std::vector<Node>& nodes, int count) {
        std::set<std::uint64_t> seen;
        std::vector<Node*> unique;
        for (Node& n : nodes)
            if (seen.insert(n.features.hash).second)
                unique.push_back(&n);
            else
                hub_.drop(n.state);
        std::vector<bool> taken(unique.size(), false);
        std::set<std::pair<int, int>> ways;
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < unique.size() && order.size() < std::size_t(count); ++i) {
            const Features& f = unique[i]->features;
            const std::pair<int, int> way{static_cast<int>(std::floor(f.frontY / 40.0f)),
                                          static_cast<int>(std::floor(f.rearY / 40.0f))};
            if (ways.insert(way).second) {
                taken[i] = true;
                order.push_back(i);
            }
        }
        for (std::size_t i = 0; i < unique.size() && order.size() < std::size_t(count); ++i) {
            if (!taken[i]) {
                taken[i] = true;
                order.push_back(i);
            }
        }
        std::sort(order.begin(), order.end());  // best first again
        std::vector<Node> out;
        for (std::size_t i : order) out.push_back(std::move(*unique[i]));
        for (std::size_t i = 0; i < unique.size(); ++i)
            if (!taken[i]) hub_.drop(unique[i]->state);
        return out;
    }

    void probe(std::vector<Node>& nodes, const Needs& needs) {
        std::map<std::uint64_t, std::size_t> of;
        std::size_t issued = 0;
        Request r;
        r.probe = true;
        while (issued < nodes.size() || hub_.inFlight() > 0) {
            while (issued < nodes.size() && hub_.inFlight() < options_.jobs) {
                of[hub_.restore(nodes[issued].state, bytesOf(r))] = issued;
                ++issued;
            }
            const savestate::Reply reply = hub_.wait();
            Node& n = nodes[of[reply.ticket]];
            n.features.survival = reply.lost ? 0 : fromBytes<std::int32_t>(reply.data);
            n.score = scoreOf(n.features, needs);
        }
    }

    const Options& options_;
    LevelRun& run_;
    savestate::Hub& hub_;
    std::uint64_t root_;
};

// The needs to try for a goal, the most demanding first, each with its name: for `most`, every
// set of the level's achievements that can hold together with the stars, the largest first.
std::vector<std::pair<Needs, std::string>> triesOf(const Goal& goal, LevelRun& run) {
    if (!goal.most) return {{goalNeeds(goal, run.world(), run.level()), goal.name}};
    std::vector<std::pair<Needs, std::string>> tries;
    const auto rules = levelRules(run.world(), run.level());
    Needs stars;
    stars.starsAtLeast = goal.stars;
    for (int size = 3; size >= 0; --size) {
        for (int mask = 7; mask >= 0; --mask) {
            if (__builtin_popcount(static_cast<unsigned>(mask)) != size) continue;
            Needs n = stars;
            std::string name = "stars" + std::to_string(goal.stars);
            bool ok = true;
            for (int k = 0; k < 3 && ok; ++k) {
                if (!(mask & (1 << k))) continue;
                Needs rule = rules[static_cast<std::size_t>(k)];
                rule.achievements[static_cast<std::size_t>(k)] = true;
                ok = n.merge(rule, run.levelStars());
                name += " a" + std::to_string(k + 1);
            }
            if (ok) tries.emplace_back(n, name);
        }
    }
    return tries;
}

bool failUnknownGoal(const std::string& name, std::string& error) {
    error = "unknown goal \"" + name + "\"";
    return false;
}

}  // namespace

bool solve(const Options& options, Result& result, std::string& error) {
    result = Result{};
    const Goal* goal = findGoal(options.goal);
    if (!goal) return failUnknownGoal(options.goal, error);
    LevelRun run;
    if (!run.load(options.dataDir, options.level, error)) return false;
    run.addTap(kIntroSkip);
    run.runUntil(kFirstDecision, true);
    if (!Scorekeeping::currentLevel || run.world() == 0) {
        error = options.level + ": not a level (it has no scorekeeper of a catalogue level)";
        return false;
    }
    savestate::Hub hub(true);
    std::uint64_t root = 0;
    if (auto request = hub.take(root)) serveCopy(run, *request, options.maxFrames);
    Search search(options, run, hub, root);

    const std::vector<std::pair<Needs, std::string>> tries = triesOf(*goal, run);
    for (const auto& [needs, name] : tries) {
        int beam = options.beam;
        // Of "best" the sets of achievements are many: each gets one widening only.
        const int retries = tries.size() > 1 ? std::min(options.retries, 1) : options.retries;
        for (int attempt = 0; attempt <= retries; ++attempt, beam *= 2) {
            if (options.progress)
                options.progress(options.level + ": trying " + name + " with " +
                                 std::to_string(beam) + " states a layer");
            if (search.find(needs, beam, result)) {
                result.goalDone = name;
                return true;
            }
        }
    }
    return true;
}

// Windows -----------------------------------------------------------------------------------------

bool measureWindows(const Options& options, const std::vector<Tap>& taps, int reach,
                    std::vector<Window>& out, std::string& error) {
    out.clear();
    const Goal* goal = findGoal(options.goal);
    if (!goal) return failUnknownGoal(options.goal, error);
    LevelRun run;
    if (!run.load(options.dataDir, options.level, error)) return false;
    for (const Tap& t : taps) run.addTap(t);
    run.runUntil(kFirstDecision, true);
    const Needs needs = goalNeeds(*goal, run.world(), run.level());
    savestate::Hub hub(true);
    struct Check {
        std::size_t tap;
        int shift;
    };
    std::map<std::uint64_t, Check> checks;
    std::map<std::pair<std::size_t, int>, bool> holds;
    std::vector<std::uint64_t> states;
    auto collect = [&](bool all) {
        while (hub.inFlight() > 0 && (all || hub.inFlight() >= options.jobs)) {
            const savestate::Reply r = hub.wait();
            const Check c = checks[r.ticket];
            holds[{c.tap, c.shift}] = !r.lost && meets(fromBytes<Features>(r.data), needs);
        }
    };
    for (std::size_t i = 0; i < taps.size(); ++i) {
        if (taps[i] == kIntroSkip) continue;
        const std::uint64_t from = taps[i].frame > std::uint64_t(reach) + kFirstDecision
                                       ? taps[i].frame - reach - 1
                                       : kFirstDecision;
        run.runUntil(from, true);
        std::uint64_t state = 0;
        if (auto request = hub.take(state)) serveCopy(run, *request, options.maxFrames);
        states.push_back(state);
        for (int shift = -reach; shift <= reach; ++shift) {
            if (shift == 0) continue;
            const std::int64_t frame = static_cast<std::int64_t>(taps[i].frame) + shift;
            // Not before the state, and never onto another tap of the same runner.
            bool clash = frame < static_cast<std::int64_t>(run.frame());
            for (std::size_t k = 0; k < taps.size() && !clash; ++k)
                clash = k != i && taps[k].runner == taps[i].runner &&
                        std::abs(static_cast<std::int64_t>(taps[k].frame) - frame) <= 1;
            if (clash) {
                holds[{i, shift}] = false;
                continue;
            }
            collect(false);
            Request r;
            r.toEnd = true;
            r.remove = true;
            r.removed = taps[i];
            r.count = 1;
            r.taps[0] = {static_cast<std::uint64_t>(frame), taps[i].runner};
            checks[hub.restore(state, bytesOf(r))] = {i, shift};
        }
        collect(true);
        hub.drop(state);
        Window w;
        w.tap = taps[i];
        while (w.earlier < reach && holds[{i, -(w.earlier + 1)}]) ++w.earlier;
        while (w.later < reach && holds[{i, w.later + 1}]) ++w.later;
        out.push_back(w);
    }
    return true;
}

}  // namespace solver
