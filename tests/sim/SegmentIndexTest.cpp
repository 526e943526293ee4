// The registry's grid index against the plain walk: every answer must be the same, bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>

#include "TrackScenario.h"
#include "platform/core/Engine.h"
#include "sim/SegmentIndex.h"

using engine::Vec2;
using scenario::Motion;
using scenario::Rng;

namespace {

struct Answer {
    bool found = false;
    const void* who = nullptr;
    std::uint32_t bits[5] = {};  // destination, t, reflection
    bool operator==(const Answer&) const = default;
};

std::uint32_t bitsOf(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

Answer platformAnswer(Vec2 from, Vec2 to, bool indexed) {
    FunGridManager::indexEnabled = indexed;
    Answer a;
    Vec2 d{1, 1};
    PlatformComponent* p = nullptr;
    float t = 1;
    a.found = FunGridManager::platformCollision(from, to, d, p, t);
    a.who = p;
    a.bits[0] = bitsOf(d.x);
    a.bits[1] = bitsOf(d.y);
    a.bits[2] = bitsOf(t);
    FunGridManager::indexEnabled = true;
    return a;
}

Answer obstacleAnswer(Vec2 from, Vec2 to, bool indexed) {
    FunGridManager::indexEnabled = indexed;
    Answer a;
    Vec2 d{1, 1}, r{1, 1};
    ObstacleComponent* o = nullptr;
    float t = 1;
    a.found = FunGridManager::obstacleCollision(from, to, d, o, t, r);
    a.who = o;
    a.bits[0] = bitsOf(d.x);
    a.bits[1] = bitsOf(d.y);
    a.bits[2] = bitsOf(t);
    a.bits[3] = bitsOf(r.x);
    a.bits[4] = bitsOf(r.y);
    FunGridManager::indexEnabled = true;
    return a;
}

const void* zoneAnswer(Vec2 p, bool indexed) {
    FunGridManager::indexEnabled = indexed;
    ZoneComponent* z = nullptr;
    FunGridManager::inZone(p, z);
    FunGridManager::indexEnabled = true;
    return z;
}

struct Tally {
    int queries = 0;
    int hits = 0;
    int mismatches = 0;
};

// Compares both query kinds for one motion.
void check(const Motion& m, Tally& tally) {
    const Answer pi = platformAnswer(m.from, m.to, true);
    const Answer pw = platformAnswer(m.from, m.to, false);
    const Answer oi = obstacleAnswer(m.from, m.to, true);
    const Answer ow = obstacleAnswer(m.from, m.to, false);
    tally.queries += 2;
    tally.hits += pw.found + ow.found;
    if (!(pi == pw) || !(oi == ow)) {
        if (++tally.mismatches <= 5)
            ADD_FAILURE() << "index and walk differ for (" << m.from.x << ", " << m.from.y
                          << ") -> (" << m.to.x << ", " << m.to.y << ")";
    }
}

// A generated track registered twice, as platforms and as obstacles, with the awkward cases
// added: coincident copies (ties between list entries), vertical and zero-length segments, a
// rotated and scaled parent, a reshaped polyline and an object parked out of the level.
struct Track {
    std::vector<scenario::Polyline> lines;
    std::vector<PlatformComponent*> platforms;
    std::vector<ObstacleComponent*> obstacles;
    engine::GameObject* turned = nullptr;
    std::vector<engine::GameObject*> carriers;  // groups carried by a moving parent
};

Track buildTrack(std::uint64_t seed, int segments, int carriedGroups = 0) {
    Track track;
    scenario::TrackPlan plan;
    plan.segments = segments;
    plan.lanes = 3;
    plan.seed = seed;
    track.lines = scenario::generateTrack(plan);
    Rng rng(seed + 7);
    // Copies of a few polylines at the same place, and odd shapes.
    for (int i = 0; i < 6; ++i)
        track.lines.push_back(track.lines[static_cast<std::size_t>(
            rng.range(0, std::min<int>(40, static_cast<int>(track.lines.size()))))]);
    track.lines.push_back({{300, 0}, {{0, -50}, {0, 50}, {0, 50}, {20, 50}, {20, -50}}});
    track.lines.push_back({{-10000, 0}, {{0, 0}, {100, 0}}});
    track.platforms = scenario::instantiate<PlatformComponent>(track.lines, "Platform");
    track.obstacles = scenario::instantiate<ObstacleComponent>(track.lines, "Obstacle");
    track.turned = engine::createObject("Turned");
    track.turned->transform().localPosition = {500, 100, 0};
    track.turned->transform().localRotation = 30;
    track.turned->transform().localScale = {1.5f, 0.75f, 1};
    for (int i = 0; i < 5; ++i) {
        const auto& l = track.lines[static_cast<std::size_t>(i)];
        track.platforms.push_back(scenario::addEdge<PlatformComponent>(
            "TurnedPlatform", Vec2{static_cast<float>(i) * 40, 0}, l.points,
            &track.turned->transform()));
        track.obstacles.push_back(scenario::addEdge<ObstacleComponent>(
            "TurnedObstacle", Vec2{static_cast<float>(i) * 40, 0}, l.points,
            &track.turned->transform()));
    }
    const float length = scenario::trackLength(track.lines);
    for (int g = 0; g < carriedGroups; ++g)
        track.carriers.push_back(scenario::addCarriedGroup(
            g, {length * static_cast<float>(g + 1) / static_cast<float>(carriedGroups + 1), 150},
            length, rng));
    scenario::addRegistry();
    return track;
}

// Random motions near the track, and the special ones: along segments, through vertices,
// vertical probes, zero-length and very long motions.
std::vector<Motion> motionsFor(const Track& track, std::uint64_t seed, int count) {
    std::vector<Motion> out = scenario::generateMotions(track.lines, count, seed);
    Rng rng(seed * 3 + 1);
    for (int i = 0; i < count / 4; ++i) {
        const auto& l = track.lines[static_cast<std::size_t>(
            rng.range(0, static_cast<int>(track.lines.size())))];
        const std::size_t s =
            static_cast<std::size_t>(rng.range(0, static_cast<int>(l.points.size()) - 1));
        const Vec2 a = l.points[s] + l.position;
        const Vec2 b = l.points[s + 1] + l.position;
        out.push_back({a, b});                                      // coincident with a segment
        out.push_back({a + (b - a) * 0.25f, a + (b - a) * 0.75f});  // parallel, overlapping
        out.push_back({a + Vec2{0, 20}, a + Vec2{0, -20}});         // vertical through a vertex
        out.push_back({b + Vec2{-5, 5}, b});                        // ending on a vertex
        out.push_back({a + Vec2{0, 100}, a + Vec2{0, -200}});       // a shadow probe
        out.push_back({a, a});                                      // no motion at all
        // Starting or ending exactly on a vertex in world coordinates: in the polyline's frame
        // the ends round, which the index's padding must absorb.
        const float angle = rng.uniform(0.0f, 6.2831853f);
        const Vec2 step = Vec2{std::cos(angle), std::sin(angle)} * rng.uniform(10.0f, 40.0f);
        out.push_back({a, a + step});
        out.push_back({b - step, b});
    }
    out.push_back({{-20000, 0}, {20000, 10}});  // across the whole level
    out.push_back({{-10050, 0}, {-9950, 1}});   // at the parked object
    return out;
}

TEST(SegmentIndex, MatchesTheWalkOnRandomTracks) {
    for (std::uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        engine::Engine e;
        Track track = buildTrack(seed, 600);
        Tally tally;
        for (const Motion& m : motionsFor(track, seed, 500)) check(m, tally);

        // Reshape one polyline and move others without telling the index: the next frame's
        // reread puts them in their new cells.
        track.platforms[3]->polyLine->rotate({0, 0}, 0.4f);
        track.obstacles[3]->polyLine->rotate({0, 0}, 0.4f);
        for (int i = 10; i < 20; ++i) {
            track.platforms[static_cast<std::size_t>(i)]->transform().localPosition.y += 35;
            track.obstacles[static_cast<std::size_t>(i)]->transform().localPosition.y += 35;
        }
        track.turned->transform().localRotation = -50;
        e.runFrames(1);
        for (const Motion& m : motionsFor(track, seed + 100, 500)) check(m, tally);

        EXPECT_EQ(tally.mismatches, 0);
        EXPECT_GT(tally.hits, tally.queries / 6) << "the queries should often hit";
        EXPECT_LT(tally.hits, tally.queries / 2);
    }
}

// A test component that runs queries in the middle of the fixed step and compares.
struct Prober : engine::Component {
    Track* track = nullptr;
    Tally* tally = nullptr;
    std::uint64_t seed = 0;
    void fixedUpdate() override {
        for (const Motion& m : scenario::generateMotions(track->lines, 30, seed++))
            check(m, *tally);
    }
};

// Queries near the carried track objects where they are now.
struct CarriedProber : engine::Component {
    Track* track = nullptr;
    Tally* tally = nullptr;
    std::uint64_t seed = 0;
    void fixedUpdate() override {
        std::vector<scenario::Polyline> now;
        for (engine::GameObject* c : track->carriers)
            for (EdgeComponent* e : c->getComponentsInChildren<EdgeComponent>(true))
                now.push_back({e->offset(), e->polyLine->points});
        for (const Motion& m : scenario::generateMotions(now, 40, seed++)) check(m, *tally);
    }
};

// Moves track objects while the step runs: out of the level (as collected stars are) and,
// through updatePosition, back in; between steps it moves them about freely. A move into a
// place where bodies look must go through updatePosition (or FunGridManager::trackMoved) to be
// seen within the same step; any other move is seen from the next step or frame on.
struct Mover : engine::Component {
    Track* track = nullptr;
    Rng rng{5};
    void fixedUpdate() override {
        for (int i = 0; i < 3; ++i) {
            const auto k =
                static_cast<std::size_t>(rng.range(0, static_cast<int>(track->platforms.size())));
            const engine::Vec3 away{rng.uniform(0, 20000), -10000, 0};
            track->platforms[k]->transform().setPosition(away);
            track->obstacles[k]->transform().setPosition(away);
            const auto j =
                static_cast<std::size_t>(rng.range(0, static_cast<int>(track->platforms.size())));
            const auto& l = track->lines[j % track->lines.size()];
            track->platforms[j]->updatePosition(l.position + Vec2{rng.uniform(-30, 30), 0});
            track->obstacles[j]->updatePosition(l.position + Vec2{0, rng.uniform(-30, 30)});
            track->platforms[j]->setEnabled(rng.range(0, 2) == 0);  // disabled ones still answer
            // Back in by other code, which tells the registry.
            const auto r =
                static_cast<std::size_t>(rng.range(0, static_cast<int>(track->lines.size())));
            track->obstacles[r]->transform().setPosition(engine::Vec3(track->lines[r].position));
            FunGridManager::trackMoved(track->obstacles[r]);
        }
    }
    void update() override {
        const auto k =
            static_cast<std::size_t>(rng.range(0, static_cast<int>(track->lines.size())));
        track->platforms[k]->transform().setPosition(
            engine::Vec3(track->lines[k].position + Vec2{0, rng.uniform(-40, 40)}));
        track->turned->transform().localPosition.x += 7;
    }
};

TEST(SegmentIndex, MatchesTheWalkWhileTheTrackMoves) {
    engine::Engine e;
    // Queries before anything moves in the step, so the index is read before the carriers move.
    auto* early = engine::createObject("Early")->addComponent<Prober>();
    Track track = buildTrack(9, 500, 8);
    // Some platforms and obstacles move by their own speed every step.
    for (std::size_t i = 0; i < track.platforms.size(); i += 7) {
        track.platforms[i]->speed = {0.5f, 1.5f};
        track.obstacles[i]->speed = {-2, 0};
        track.obstacles[i]->acceleration = {0, 0.05f};
    }
    Tally tally;
    auto prober = [&](std::uint64_t seed) {
        auto* p = engine::createObject("Prober")->addComponent<Prober>();
        p->track = &track;
        p->tally = &tally;
        p->seed = seed;
    };
    early->track = &track;
    early->tally = &tally;
    early->seed = 500;
    prober(1);
    engine::createObject("Mover")->addComponent<Mover>()->track = &track;
    prober(1000);
    auto* carried = engine::createObject("CarriedProber")->addComponent<CarriedProber>();
    carried->track = &track;
    carried->tally = &tally;
    carried->seed = 2000;
    e.runFrames(60);
    EXPECT_EQ(tally.mismatches, 0);
    EXPECT_GT(tally.queries, 5000);
    EXPECT_GT(tally.hits, tally.queries / 16);
}

// A track object carried by its parent: the parent moves (by its speed, by code, by turning or
// scaling) after a body has already queried in the step, and a later query looks for the child
// at its new place. The walk finds it every step; so must the index.
struct EarlyQuery : engine::Component {
    void fixedUpdate() override {
        Vec2 d;
        PlatformComponent* p;
        float t;
        FunGridManager::platformCollision({-500, -500}, {-500, -510}, d, p, t);
    }
};

struct CodeMover : engine::Component {
    std::function<void(engine::Transform&)> move;
    engine::Transform* target = nullptr;
    bool inFrame = false;  // moves in update(), between steps, and tells nobody
    void fixedUpdate() override {
        if (!inFrame) move(*target);
    }
    void update() override {
        if (inFrame) move(*target);
    }
};

struct LateProbe : engine::Component {
    PlatformComponent* child = nullptr;
    int walkHits = 0, steps = 0, mismatches = 0;
    void fixedUpdate() override {
        const Vec2 at = child->offset() + Vec2{50, 0};
        const Answer walk = platformAnswer(at + Vec2{0, 10}, at + Vec2{0, -10}, false);
        const Answer index = platformAnswer(at + Vec2{0, 10}, at + Vec2{0, -10}, true);
        ++steps;
        walkHits += walk.found && walk.who == child;
        mismatches += !(walk == index);
    }
};

TEST(SegmentIndex, FollowsTrackCarriedByAMovingParent) {
    using Move = std::function<void(engine::Transform&)>;
    struct Case {
        const char* name;
        Vec2 speed;
        float rotationSpeed;
        Move move;  // by code, in the step, telling the registry
        bool inFrame;
    };
    const Case cases[] = {
        {"by its speed", {0, 50}, 0, nullptr, false},
        {"turning by its rotation speed", {0, 0}, 30, nullptr, false},
        {"by code through updatePosition",
         {0, 0},
         0,
         [](engine::Transform& t) {
             t.gameObject()->getComponent<FunGridComponent>()->updatePosition(t.position().xy() +
                                                                              Vec2{40, 35});
         },
         false},
        {"by code through its transform, then told",
         {0, 0},
         0,
         [](engine::Transform& t) {
             t.localPosition.y -= 45;
             FunGridManager::trackMoved(t);
         },
         false},
        {"scaled by code, then told",
         {0, 0},
         0,
         [](engine::Transform& t) {
             t.localScale.x *= 1.5f;
             FunGridManager::trackMoved(t);
         },
         false},
        {"turned by code, then told",
         {0, 0},
         0,
         [](engine::Transform& t) {
             t.rotate(25);
             FunGridManager::trackMoved(t);
         },
         false},
        {"by code in the frame, untold",
         {0, 0},
         0,
         [](engine::Transform& t) {
             t.localPosition += engine::Vec3{30, 60, 0};
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        engine::createObject("Early")->addComponent<EarlyQuery>();
        engine::GameObject* carrier = engine::createObject("Carrier");
        auto* grid = carrier->addComponent<FunGridComponent>();
        grid->speed = c.speed;
        grid->rotationSpeed = c.rotationSpeed;
        // Off the carrier's own place, so that turning and scaling move it.
        auto* child = scenario::addEdge<PlatformComponent>("Child", {200, 0}, {{0, 0}, {100, 0}},
                                                           &carrier->transform());
        scenario::addPlatform({-2000, 0}, {{0, 0}, {100, 0}});  // something else to index
        scenario::addRegistry();
        if (c.move) {
            auto* mover = engine::createObject("Mover")->addComponent<CodeMover>();
            mover->move = c.move;
            mover->target = &carrier->transform();
            mover->inFrame = c.inFrame;
        }
        auto* probe = engine::createObject("Probe")->addComponent<LateProbe>();
        probe->child = child;
        // Three fixed steps (the first frame's step runs the starts).
        while (probe->steps < 3) e.frame();
        EXPECT_EQ(probe->walkHits, 3);
        EXPECT_EQ(probe->mismatches, 0);
    }
}

TEST(SegmentIndex, RebuildsWhenTheTrackLeavesTheGrid) {
    engine::Engine e;
    Track track = buildTrack(4, 400);
    FunGridManager::platformIndexStats();  // built for the track as it was
    // Like an endless track marching on: most pieces move far beyond the grid's end.
    for (std::size_t i = 0; i < track.platforms.size(); i += 2)
        track.platforms[i]->transform().localPosition.x += 200000;
    e.runFrames(1);
    Tally tally;
    std::vector<scenario::Polyline> moved = track.lines;
    for (std::size_t i = 0; i < moved.size(); i += 2) moved[i].position.x += 200000;
    for (const Motion& m : scenario::generateMotions(moved, 1500, 77)) check(m, tally);
    const IndexStats after = FunGridManager::platformIndexStats();
    EXPECT_EQ(tally.mismatches, 0);
    EXPECT_GT(tally.hits, 0);
    // The new grid spans the moved pieces.
    EXPECT_GT(after.cellSize * static_cast<float>(after.columns), 200000);
    EXPECT_LT(after.outside, 64);
}

TEST(ZoneIndex, MatchesTheWalk) {
    engine::Engine e;
    const auto zones = scenario::generateZones(300, 10000, 3, 400, 11);
    std::vector<ZoneComponent*> made = scenario::instantiate<ZoneComponent>(zones, "Zone");
    // Zones within zones, and coincident ones: the later one in the list answers.
    for (std::size_t i = 0; i < 40; ++i) {
        const auto& z = zones[i];
        std::vector<Vec2> smaller;
        for (Vec2 p : z.points) smaller.push_back(p * 0.5f);
        made.push_back(scenario::addZone(z.position, smaller, "Inner"));
        made.push_back(scenario::addZone(z.position, z.points, "Copy"));
    }
    scenario::addRegistry();
    Rng rng(3);
    int inside = 0, mismatches = 0;
    auto probe = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const auto& z =
                zones[static_cast<std::size_t>(rng.range(0, static_cast<int>(zones.size())))];
            const Vec2 p = z.position + Vec2{rng.uniform(-70, 70), rng.uniform(-70, 70)};
            const void* w = zoneAnswer(p, false);
            inside += w != nullptr;
            mismatches += zoneAnswer(p, true) != w;
            // Vertices and bounding-box edges exactly.
            const Vec2 v = z.points[static_cast<std::size_t>(
                               rng.range(0, static_cast<int>(z.points.size())))] +
                           z.position;
            mismatches += zoneAnswer(v, true) != zoneAnswer(v, false);
        }
    };
    probe(1500);
    // Used stars go out of the level mid-step; others move back later.
    for (std::size_t i = 0; i < made.size(); i += 5)
        made[i]->transform().setPosition({0, -10000, 0});
    probe(700);
    for (std::size_t i = 0; i < made.size(); i += 10)
        made[i]->updatePosition(zones[i % zones.size()].position);
    probe(700);
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(inside, 400);
}

}  // namespace

namespace {

// The debug check answers each query by the walk too: a move the index was not told of within a
// step (its one blind spot) shows up as a counted mismatch, and a told move as none.
TEST(SegmentIndex, CrossCheckCountsWhereTheIndexAndTheWalkDiffer) {
    engine::Engine e;
    PlatformComponent* p = scenario::addPlatform({0, 0}, {{0, 0}, {100, 0}});
    scenario::addPlatform({-1000, 0}, {{0, 0}, {100, 0}});
    scenario::addRegistry();
    FunGridManager::crossCheck = true;
    Vec2 d;
    PlatformComponent* hit = nullptr;
    float t = 0;
    EXPECT_TRUE(FunGridManager::platformCollision({50, 10}, {50, -10}, d, hit, t));
    EXPECT_EQ(FunGridManager::crossCheckMismatches, 0);
    p->transform().localPosition = {500, 300, 0};  // untold, in the same step
    EXPECT_FALSE(FunGridManager::platformCollision({550, 310}, {550, 290}, d, hit, t));
    EXPECT_EQ(FunGridManager::crossCheckMismatches, 1);
    FunGridManager::trackMoved(p->transform());
    EXPECT_TRUE(FunGridManager::platformCollision({550, 310}, {550, 290}, d, hit, t));
    EXPECT_EQ(FunGridManager::crossCheckMismatches, 1);
    EXPECT_EQ(FunGridManager::crossCheckQueries, 3);
    FunGridManager::crossCheck = false;
}

}  // namespace
