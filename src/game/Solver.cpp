#include "game/Solver.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include "game/SaveState.h"
#include "progression/Scorekeeping.h"

namespace solver {

namespace {

// Frames of the level's start before the runners set off: the intro skip and its release.
constexpr std::uint64_t kFirstDecision = 4;

}  // namespace

// The search --------------------------------------------------------------------------------------

namespace {

// A layer of the search spans kLayer frames; each runner taps at most once in it, at one of its
// slots, or not at all.
constexpr int kLayer = 12;
constexpr int kSlot = 6;
constexpr int kProbe = 48;   // frames run ahead without taps to see how long a state lasts
constexpr int kReroot = 12;  // layers between remakings of the kept states from the first

// Raw memory can serve as the message because both ends are forks of one process and share its
// layout. T has to be trivially copyable: the contents of a string or vector would not travel.
template <class T>
std::string bytesOf(const T& v) {
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
T fromBytes(const std::string& s) {
    // The smaller size is copied: a short text leaves the rest at its initial value, and a longer
    // one is cut, which is how a Request is read off the front when taps follow it.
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
    // Room for one tap per runner; count tells how many are filled.
    Tap taps[2]{};
    // Further taps follow the request's bytes: a state made again from the first one replays
    // all of its schedule.
    std::int32_t more = 0;
    // Run to this frame instead of `frames` more (when not 0).
    std::uint64_t untilFrame = 0;
};

// Lays out what serveCopy reads: the Request, then r.more taps one after another, the first at
// offset sizeof(Request).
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

// A state with the whole schedule that leads to it. Its number is 0 when the attempt has ended and
// left nothing to restore. Otherwise a sleeping process stands behind it, so discarding a node
// means dropping its state at the hub too.
struct Node {
    std::uint64_t state = 0;
    std::size_t order = 0;  // the choice's place among its layer's: ties go the same way each run
    std::vector<Tap> taps;
    Features features;
    double score = 0.0;
};

using Clock = std::chrono::steady_clock;

// A schedule that met a listener's needs, and how its attempt ended.
struct Found {
    std::vector<Tap> taps;
    Features features;
};
struct Listener {
    Needs needs;
    std::optional<Found> found;
};

// Whether two needs steer a search alike: all but the achievements judged at its end.
bool sameSteering(const Needs& a, const Needs& b) {
    return a.jumps == b.jumps && a.jumpsAbove == b.jumpsAbove && a.stars == b.stars &&
           a.firstStars == b.firstStars && a.secondStars == b.secondStars && a.noBox == b.noBox &&
           a.noSprett == b.noSprett && a.noUnderground == b.noUnderground &&
           a.noGhost == b.noGhost && a.noDoubleJump == b.noDoubleJump &&
           a.starsAtLeast == b.starsAtLeast;
}

class Search {
  public:
    Search(const Options& options, LevelRun& run, savestate::Hub& hub, std::uint64_t root)
        : options_(options), run_(run), hub_(hub), root_(root) {}

    // Runs the attempt on layer by layer, keeping the `beam` best states of each, until a choice
    // wins as the needs ask or no state is left. Every attempt that ends on the way is also held
    // to the listeners' needs: each keeps the first that meets them (a win found while looking
    // for three stars is a win). A listener whose needs steer the search as these do (they differ
    // only in the achievements judged at the end) would repeat this search exactly: it goes on
    // until those are met too.
    bool find(Listener& own, int beam, Result& result, std::vector<Listener*> listeners) {
        const Needs& needs = own.needs;
        listeners.insert(listeners.begin(), &own);
        std::vector<Node> layer(1);
        layer[0].state = root_;
        layer[0].taps = {kIntroSkip};
        layer[0].features = run_.features();
        bool rootInLayer = true;
        int depth = 0;
        auto settled = [&] {
            for (const Listener* l : listeners)
                if (!l->found && sameSteering(l->needs, needs)) return false;
            return true;
        };
        while (!layer.empty() && !settled()) {
            std::vector<std::optional<Node>> winners(listeners.size());
            std::vector<Node> next = expand(layer, needs, listeners, winners, result);
            // The root is kept for remaking states; every other state of the layer is done with.
            for (const Node& n : layer)
                if (!(rootInLayer && n.state == root_)) hub_.drop(n.state);
            rootInLayer = false;
            for (std::size_t i = 0; i < listeners.size(); ++i) {
                if (!winners[i] || listeners[i]->found) continue;
                std::stable_sort(winners[i]->taps.begin(), winners[i]->taps.end(),
                                 [](const Tap& x, const Tap& y) { return x.frame < y.frame; });
                listeners[i]->found = Found{winners[i]->taps, winners[i]->features};
            }
            if (settled()) {
                for (const Node& n : next) hub_.drop(n.state);
                break;
            }
            layer = narrow(next, needs, beam);
            if (++depth % kReroot == 0) reroot(layer);
            tellProgress(layer, result);
        }
        return own.found.has_value();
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

    // Runs every choice of the layer in the copies. An attempt that ended and meets a listener's
    // needs is its winner (the first choice of those, so that ties go the same way each run); the
    // states that can still meet the needs are returned, scored.
    std::vector<Node> expand(const std::vector<Node>& layer, const Needs& needs,
                             const std::vector<Listener*>& listeners,
                             std::vector<std::optional<Node>>& winners, Result& result) {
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
                for (std::size_t i = 0; i < listeners.size(); ++i)
                    if (!listeners[i]->found && meets(child.features, listeners[i]->needs) &&
                        (!winners[i] || child.order < winners[i]->order))
                        winners[i] = child;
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
                // Taps before kFirstDecision are already played in the root; added again, they
                // would be delivered late on the first frame run.
                for (const Tap& t : n.taps)
                    if (t.frame >= kFirstDecision) later.push_back(t);
                Request r;
                r.untilFrame = n.features.frame;
                of[hub_.restore(root_, withTaps(r, later))] = issued;
                ++issued;
            }
            const savestate::Reply reply = hub_.wait();
            Node& n = nodes[of[reply.ticket]];
            // This way out and the one below leave n.state standing, so a failed remake costs time
            // but no state.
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

    // Fills in survival and scores each node again, which leaves the order stale until the caller
    // sorts. The probing copies end, while the probed states sleep on.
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
            // A copy that crashed counts as lasting 0 frames.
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

// One goal of a level's plan: its tries (one but for "best"), each a listener of every search.
struct Want {
    const Goal* goal;
    std::vector<std::pair<Listener, std::string>> tries;
    Result result;
};

// The plan's searches, each goal in turn searched only when no earlier search has met it; stops
// once the goal numbered `until` is met (-1: all).
void runPlan(const Options& options, Search& search, std::vector<Want>& wants, int until) {
    auto listenersBut = [&](const Listener* own) {
        std::vector<Listener*> out;
        for (Want& w : wants)
            for (auto& t : w.tries)
                if (&t.first != own && !t.first.found) out.push_back(&t.first);
        return out;
    };
    for (std::size_t g = 0; g < wants.size(); ++g) {
        Want& want = wants[g];
        for (auto& [listener, name] : want.tries) {
            int beam = options.beam;
            // Of "best" the sets of achievements are many: each gets one widening only.
            const int retries =
                want.tries.size() > 1 ? std::min(options.retries, 1) : options.retries;
            for (int attempt = 0; attempt <= retries && !listener.found; ++attempt, beam *= 2) {
                if (options.progress)
                    options.progress(options.level + ": trying " + name + " with " +
                                     std::to_string(beam) + " states a layer");
                search.find(listener, beam, want.result, listenersBut(&listener));
            }
            if (!listener.found) continue;
            want.result.found = true;
            want.result.taps = listener.found->taps;
            want.result.end = listener.found->features;
            want.result.goalDone = name;
            break;
        }
        if (until < 0) continue;
        // Its own search has failed: the goal is met by the first of its tries another search
        // meets.
        Want& target = wants[static_cast<std::size_t>(until)];
        for (auto& [listener, name] : target.tries) {
            if (!listener.found) continue;
            target.result.found = true;
            target.result.taps = listener.found->taps;
            target.result.end = listener.found->features;
            target.result.goalDone = name;
            return;
        }
    }
}

}  // namespace

bool solveGoals(const Options& options, const std::vector<std::string>& goals,
                std::vector<Result>& results, std::string& error, int until) {
    results.clear();
    std::vector<Want> wants;
    for (const std::string& name : goals) {
        const Goal* goal = findGoal(name);
        if (!goal) return failUnknownGoal(name, error);
        wants.push_back({goal, {}, {}});
    }
    LevelRun run;
    if (!run.load(options.dataDir, options.level, error)) return false;
    run.addTap(kIntroSkip);
    run.runUntil(kFirstDecision, true);
    if (!Scorekeeping::currentLevel || run.world() == 0) {
        error = options.level + ": not a level (it has no scorekeeper of a catalogue level)";
        return false;
    }
    for (Want& w : wants)
        for (auto& [needs, name] : triesOf(*w.goal, run)) w.tries.push_back({{needs, {}}, name});
    savestate::Hub hub(true);
    std::uint64_t root = 0;
    if (auto request = hub.take(root)) serveCopy(run, *request, options.maxFrames);
    Search search(options, run, hub, root);
    runPlan(options, search, wants, until);
    for (Want& w : wants) results.push_back(std::move(w.result));
    return true;
}

bool solve(const Options& options, Result& result, std::string& error) {
    result = Result{};
    if (!findGoal(options.goal)) return failUnknownGoal(options.goal, error);
    // The goal's own search first; should it fail, the other goals' searches, which may meet
    // it on their way.
    std::vector<std::string> goals = {options.goal};
    for (const Goal& g : kGoals)
        if (options.goal != g.name) goals.push_back(g.name);
    std::vector<Result> results;
    if (!solveGoals(options, goals, results, error, 0)) return false;
    result = results[0];
    for (std::size_t i = 1; i < results.size(); ++i) result.restores += results[i].restores;
    return true;
}

// Editing a schedule ------------------------------------------------------------------------------

namespace {

constexpr int kEditShift = 12;   // frames a tap may move in one edit
constexpr int kEditRounds = 16;  // edits made one upon another at most

// How far an ended attempt is from the needs: 0 when it meets them.
int distance(const Features& f, const Needs& n) {
    int d = f.victory ? 0 : 1000;
    if (n.jumps >= 0) d += 10 * std::abs(f.jumps - n.jumps);
    if (n.jumpsAbove >= 0) d += 10 * std::max(0, n.jumpsAbove + 1 - f.jumps);
    if (n.starsAtLeast >= 0) d += 10 * std::max(0, n.starsAtLeast - f.victoryStars);
    if (n.stars >= 0) d += 10 * std::abs(f.stars - n.stars);
    if (n.firstStars >= 0) d += 10 * std::abs(f.s1 - n.firstStars);
    if (n.secondStars >= 0) d += 10 * std::abs(f.s2 - n.secondStars);
    for (int k = 0; k < 3; ++k) d += n.achievements[k] && !f.achievements[k] ? 5 : 0;
    return d == 0 && !meets(f, n) ? 1 : d;
}

// One edit of a schedule: a tap dropped, moved, or added. `at` is the first frame it changes.
struct Edit {
    std::uint64_t at = 0;
    int kind = 0;  // 0 drop, 1 move, 2 add: the order they are preferred in
    bool remove = false;
    Tap removed;
    bool add = false;
    Tap added;
    int cost = 0;  // among edits of a kind, the smaller first
    std::size_t index = 0;
};

// Every single edit of the schedule of one kind, by the frame it acts from.
std::vector<Edit> editsOf(const std::vector<Tap>& taps, std::uint64_t endFrame, int kind) {
    std::vector<Edit> edits;
    auto free = [&](std::uint64_t frame, int runner, const Tap* except) {
        for (const Tap& t : taps)
            if (&t != except && t.runner == runner &&
                (t.frame > frame ? t.frame - frame : frame - t.frame) <= 1)
                return false;
        return frame >= kFirstDecision;
    };
    for (const Tap& t : taps) {
        if (t == kIntroSkip) continue;
        if (kind == 0) edits.push_back({t.frame, 0, true, t, false, {}, 0, 0});
        for (int d = -kEditShift; d <= kEditShift && kind == 1; ++d) {
            const auto to = static_cast<std::uint64_t>(static_cast<std::int64_t>(t.frame) + d);
            if (d == 0 || !free(to, t.runner, &t)) continue;
            edits.push_back(
                {std::min(t.frame, to), 1, true, t, true, {to, t.runner}, std::abs(d), 0});
        }
    }
    for (std::uint64_t f = kFirstDecision; f < endFrame && kind == 2; f += kSlot)
        for (int runner = 0; runner < 2; ++runner)
            if (free(f, runner, nullptr))
                edits.push_back({f, 2, false, {}, true, {f, runner}, 0, 0});
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.at < b.at; });
    for (std::size_t i = 0; i < edits.size(); ++i) edits[i].index = i;
    return edits;
}

// Plays every edit of the schedule to its end, from save states along its attempt; the ended
// attempts' features, by edit.
std::vector<std::optional<Features>> playEdits(const Options& options, const std::vector<Tap>& taps,
                                               const std::vector<Edit>& edits, const Goal& goal,
                                               Needs& needs, bool& loaded, std::string& error) {
    std::vector<std::optional<Features>> out(edits.size());
    LevelRun run;
    loaded = run.load(options.dataDir, options.level, error);
    if (!loaded) return out;
    for (const Tap& t : taps) run.addTap(t);
    run.runUntil(kFirstDecision, true);
    needs = goalNeeds(goal, run.world(), run.level());
    savestate::Hub hub(true);
    std::map<std::uint64_t, std::size_t> of;
    auto collect = [&](int leave) {
        while (hub.inFlight() > leave) {
            const savestate::Reply r = hub.wait();
            if (!r.lost) out[of[r.ticket]] = fromBytes<Features>(r.data);
        }
    };
    for (std::size_t i = 0; i < edits.size();) {
        const std::uint64_t at = edits[i].at;
        run.runUntil(at, true);
        if (run.frame() < at) break;  // the attempt ended first: the later edits change nothing
        std::uint64_t state = 0;
        if (auto request = hub.take(state)) serveCopy(run, *request, options.maxFrames);
        for (; i < edits.size() && edits[i].at == at; ++i) {
            collect(options.jobs - 1);
            Request r;
            r.toEnd = true;
            r.remove = edits[i].remove;
            r.removed = edits[i].removed;
            if (edits[i].add) r.taps[r.count++] = edits[i].added;
            of[hub.restore(state, bytesOf(r))] = i;
        }
        collect(0);
        hub.drop(state);
    }
    return out;
}

}  // namespace

bool editSchedule(const Options& options, const std::vector<Tap>& from, Result& result,
                  std::string& error) {
    result = Result{};
    const Goal* goal = findGoal(options.goal);
    if (!goal) return failUnknownGoal(options.goal, error);
    std::vector<Tap> taps = from;
    std::stable_sort(taps.begin(), taps.end(),
                     [](const Tap& x, const Tap& y) { return x.frame < y.frame; });
    // The schedule as it is: how near it comes, and where its attempt ends.
    LevelRun base;
    if (!base.load(options.dataDir, options.level, error)) return false;
    for (const Tap& t : taps) base.addTap(t);
    base.runUntil(options.maxFrames, true);
    Features end = base.features();
    int best = distance(end, goalNeeds(*goal, base.world(), base.level()));
    std::uint64_t endFrame = end.frame;
    for (int round = 0; round < kEditRounds && best > 0; ++round) {
        // Drops first, then moves, then additions: the first kind that comes nearer is taken,
        // its edit that comes nearest.
        std::vector<Edit> edits;
        std::vector<std::optional<Features>> played;
        const Edit* chosen = nullptr;
        int chosenDistance = best;
        for (int kind = 0; kind < 3 && !chosen; ++kind) {
            edits = editsOf(taps, endFrame, kind);
            Needs needs;
            bool loaded = false;
            played = playEdits(options, taps, edits, *goal, needs, loaded, error);
            if (!loaded) return false;
            result.restores += edits.size();
            for (const Edit& e : edits) {
                if (!played[e.index]) continue;
                const int d = distance(*played[e.index], needs);
                if (d < chosenDistance || (chosen && d == chosenDistance && e.cost < chosen->cost))
                    chosen = &e, chosenDistance = d;
            }
        }
        if (!chosen) return true;
        if (chosen->remove) std::erase(taps, chosen->removed);
        if (chosen->add) taps.push_back(chosen->added);
        std::stable_sort(taps.begin(), taps.end(),
                         [](const Tap& x, const Tap& y) { return x.frame < y.frame; });
        best = chosenDistance;
        endFrame = played[chosen->index]->frame;
        if (options.progress)
            options.progress(options.level + ": edit " + std::to_string(round + 1) + ", " +
                             std::to_string(taps.size()) + " taps, " + std::to_string(best) +
                             " from the goal");
        end = *played[chosen->index];
    }
    result.found = best == 0;
    result.taps = taps;
    result.end = end;
    result.goalDone = goal->name;
    return true;
}

// Windows
// -----------------------------------------------------------------------------------------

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
