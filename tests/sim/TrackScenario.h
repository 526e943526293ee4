#pragma once
// Scenario builders shared by the track tests and the track benchmarks: small hand-made tracks
// and generated ones (polylines drawn left to right in lanes along a long level).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "sim/EdgeOutline.h"
#include "sim/FunGridManager.h"
#include "sim/ObstacleComponent.h"
#include "sim/PhysicsComponent.h"
#include "sim/PlatformComponent.h"
#include "sim/ZoneComponent.h"

namespace scenario {

using engine::Vec2;

// Small, portable generator so that generated tracks are the same everywhere.
struct Rng {
    std::uint64_t state;
    explicit Rng(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint32_t>(state >> 32);
    }
    float uniform(float a, float b) {
        return a + (b - a) * static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
    }
    int range(int a, int b) {  // [a, b)
        return b <= a ? a : a + static_cast<int>(next() % static_cast<std::uint32_t>(b - a));
    }
};

// A track object at `position` with its outline in the local frame.
template <class T>
T* addEdge(const std::string& name, Vec2 position, std::vector<Vec2> outline,
           engine::Transform* parent = nullptr) {
    engine::GameObject* o = engine::createObject(name, parent);
    o->transform().localPosition = {position.x, position.y, 0.0f};
    o->addComponent<EdgeOutline>()->points = std::move(outline);
    return o->addComponent<T>();
}

inline PlatformComponent* addPlatform(Vec2 position, std::vector<Vec2> outline,
                                      const std::string& name = "Platform") {
    return addEdge<PlatformComponent>(name, position, std::move(outline));
}
inline ObstacleComponent* addObstacle(Vec2 position, std::vector<Vec2> outline,
                                      const std::string& name = "Obstacle") {
    return addEdge<ObstacleComponent>(name, position, std::move(outline));
}
inline ZoneComponent* addZone(Vec2 position, std::vector<Vec2> outline,
                              const std::string& name = "Zone") {
    return addEdge<ZoneComponent>(name, position, std::move(outline));
}

// The registry comes last: its awake() collects what exists.
inline FunGridManager* addRegistry() {
    return engine::createObject("Registry")->addComponent<FunGridManager>();
}

template <class T = PhysicsComponent>
T* addBody(Vec2 position, Vec2 speed, const std::string& name = "Body") {
    engine::GameObject* o = engine::createObject(name);
    o->transform().localPosition = {position.x, position.y, 0.0f};
    T* body = o->addComponent<T>();
    body->speed = speed;
    return body;
}

// Generated tracks ---------------------------------------------------------------------------

struct TrackPlan {
    int segments = 10000;
    int lanes = 4;
    float laneSpacing = 400.0f;
    int minVertices = 5;
    int maxVertices = 50;
    std::uint64_t seed = 1;
    // Groups of platforms and a wall carried by a parent that moves (see buildWorld).
    int carriedGroups = 0;
};

struct Polyline {
    Vec2 position;             // the object's position: its first vertex
    std::vector<Vec2> points;  // local frame
};

// Polylines of 5 to 50 vertices drawn left to right, dealt round-robin to the lanes, with gaps.
inline std::vector<Polyline> generateTrack(const TrackPlan& plan) {
    Rng rng(plan.seed);
    std::vector<float> laneX(static_cast<std::size_t>(plan.lanes), 0.0f);
    std::vector<Polyline> out;
    int segments = 0;
    for (int lane = 0; segments < plan.segments; lane = (lane + 1) % plan.lanes) {
        const int n = std::min(rng.range(plan.minVertices, plan.maxVertices + 1),
                               plan.segments - segments + 1);
        const float baseY = static_cast<float>(lane) * plan.laneSpacing;
        Polyline p;
        float& x = laneX[static_cast<std::size_t>(lane)];
        x += rng.uniform(20.0f, 150.0f);
        p.position = {x, baseY + rng.uniform(-60.0f, 60.0f)};
        Vec2 v{0.0f, 0.0f};
        p.points.push_back(v);
        for (int i = 1; i < n; ++i) {
            v.x += rng.uniform(10.0f, 40.0f);
            v.y = std::clamp(v.y + rng.uniform(-15.0f, 15.0f), -120.0f, 120.0f);
            p.points.push_back(v);
        }
        x = p.position.x + v.x;
        segments += n - 1;
        out.push_back(std::move(p));
    }
    return out;
}

struct Motion {
    Vec2 from, to;
};

// Short motions (10 to 40 units, one body step) starting near the track; about a quarter cross it.
inline std::vector<Motion> generateMotions(const std::vector<Polyline>& track, int count,
                                           std::uint64_t seed) {
    Rng rng(seed);
    std::vector<Motion> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Polyline& p =
            track[static_cast<std::size_t>(rng.range(0, static_cast<int>(track.size())))];
        const int s = rng.range(0, static_cast<int>(p.points.size()) - 1);
        const Vec2 a = p.points[static_cast<std::size_t>(s)] + p.position;
        const Vec2 b = p.points[static_cast<std::size_t>(s) + 1] + p.position;
        const float f = rng.uniform(0.0f, 1.0f);
        const Vec2 on = a + (b - a) * f;
        const Vec2 from = on + Vec2{rng.uniform(-10.0f, 10.0f), rng.uniform(-32.0f, 32.0f)};
        const float angle = rng.uniform(0.0f, 6.2831853f);
        const float length = rng.uniform(10.0f, 40.0f);
        out.push_back({from, from + Vec2{std::cos(angle), std::sin(angle)} * length});
    }
    return out;
}

// Closed outlines of 4 to 12 vertices (star-like, not always convex) along the lanes.
inline std::vector<Polyline> generateZones(int count, float levelLength, int lanes,
                                           float laneSpacing, std::uint64_t seed) {
    Rng rng(seed);
    std::vector<Polyline> out;
    for (int i = 0; i < count; ++i) {
        Polyline z;
        z.position = {
            rng.uniform(0.0f, levelLength),
            static_cast<float>(rng.range(0, lanes)) * laneSpacing + rng.uniform(-80.0f, 120.0f)};
        const int n = rng.range(4, 13);
        const float radius = rng.uniform(15.0f, 60.0f);
        for (int k = 0; k < n; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
            const float r = radius * rng.uniform(0.5f, 1.0f);
            z.points.push_back({std::cos(angle) * r, std::sin(angle) * r});
        }
        out.push_back(std::move(z));
    }
    return out;
}

inline float trackLength(const std::vector<Polyline>& track) {
    float x = 0.0f;
    for (const Polyline& p : track) x = std::max(x, p.position.x + p.points.back().x);
    return x;
}

// Creates the generated polylines as scene objects of type T.
template <class T>
std::vector<T*> instantiate(const std::vector<Polyline>& polylines, const std::string& name) {
    std::vector<T*> out;
    out.reserve(polylines.size());
    for (const Polyline& p : polylines) out.push_back(addEdge<T>(name, p.position, p.points));
    return out;
}

// Bodies ---------------------------------------------------------------------------------------

// A pixel-particle-like body: falls under gravity, lands and slides with friction, rides across
// linked platforms, flies off ends, bounces off walls. It lives a while (or until it falls out
// of the level) and is then thrown in again above the track, so a run keeps them all busy.
struct Particle : PhysicsComponent {
    Rng rng{1};
    float levelLength = 1000.0f;
    float top = 500.0f;
    float bottom = -1000.0f;
    int life = 0;
    int landings = 0;
    int bounces = 0;
    int flights = 0;

    void throwIn() {
        updatePosition(Vec2{rng.uniform(0.0f, levelLength), top * rng.uniform(0.0f, 1.0f)});
        speed = {rng.uniform(-8.0f, 8.0f), rng.uniform(-2.0f, 6.0f)};
        platform = nullptr;
        life = rng.range(60, 240);
    }
    void fixedUpdate() override {
        if (FunGridManager::paused) return;
        PhysicsComponent::fixedUpdate();
        if (--life <= 0 || transform().position().y < bottom) throwIn();
    }
    int carriedLandings = 0;  // on platforms carried by a parent

    void platformCollision() override {
        ++landings;
        if (platform && platform->transform().parent()) ++carriedLandings;
        platformSpeed = speed.x;
        platformSpeedChangeFactor = 0.995f;
    }
    void offPlatform() override { ++flights; }
    void obstacleCollision(ObstacleComponent*, Vec2) override { ++bounces; }
};

// Moves the parent of a carried group by code each step, as the endless track and scripted
// scenery do, and tells the registry.
struct ScriptedCarrier : engine::Component {
    enum class Kind { Scale, Recycle };
    Kind kind = Kind::Scale;
    float levelLength = 1000.0f;
    int steps = 0;
    void fixedUpdate() override {
        if (FunGridManager::paused) return;
        engine::Transform& t = transform();
        ++steps;
        if (kind == Kind::Scale) {
            // Grows and shrinks: the children off the pivot move in and out.
            t.localScale.x = steps % 40 < 20 ? 1.25f : 0.8f;
        } else if (steps % 30 == 0) {
            // Leapfrogs ahead, wrapping at the level's end, like a recycled piece.
            t.localPosition.x += 0.37f * levelLength;
            if (t.localPosition.x > levelLength) t.localPosition.x -= levelLength;
            t.localPosition.y = 50.0f + static_cast<float>(steps % 7) * 40.0f;
        }
        FunGridManager::trackMoved(t);
    }
};

struct World {
    std::vector<Polyline> lines;
    std::vector<PlatformComponent*> platforms;
    std::vector<ObstacleComponent*> walls;
    std::vector<Particle*> bodies;
    std::vector<engine::GameObject*> carriers;
    float length = 0.0f;
};

// Group g's parent moves by its speed (g % 4 = 0), turns by its rotation speed (1), is scaled
// by code (2) or leapfrogs by code (3); its three platforms and wall sit off its pivot. The
// speed and the turn move the children further in a step than the index's slack for movers.
inline engine::GameObject* addCarriedGroup(int g, Vec2 at, float levelLength, Rng& rng) {
    engine::GameObject* parent = engine::createObject("Carrier");
    parent->transform().localPosition = {at.x, at.y, 0.0f};
    switch (g % 4) {
        case 0:
            parent->addComponent<FunGridComponent>()->speed = {5.0f, 0.4f};
            break;
        case 1:
            parent->addComponent<FunGridComponent>()->rotationSpeed = 3.0f;
            break;
        default: {
            auto* s = parent->addComponent<ScriptedCarrier>();
            s->kind = g % 4 == 2 ? ScriptedCarrier::Kind::Scale : ScriptedCarrier::Kind::Recycle;
            s->levelLength = levelLength;
        }
    }
    for (int k = 0; k < 3; ++k) {
        const Vec2 local{static_cast<float>(k) * 140.0f - 120.0f, rng.uniform(-40.0f, 40.0f)};
        addEdge<PlatformComponent>("CarriedPlatform", local,
                                   {{0, 0}, {40, rng.uniform(-10, 10)}, {100, 0}},
                                   &parent->transform());
    }
    addEdge<ObstacleComponent>("CarriedWall", {200, 0}, {{0, -5}, {0, 40}}, &parent->transform());
    return parent;
}

// A generated track with walls on it, linked neighbours in each lane, a few platforms that move
// by their own speed, the registry, then the bodies.
inline World buildWorld(const TrackPlan& plan, int bodyCount, std::uint64_t seed) {
    World w;
    w.lines = generateTrack(plan);
    w.length = trackLength(w.lines);
    w.platforms = instantiate<PlatformComponent>(w.lines, "Platform");
    Rng rng(seed);
    for (std::size_t i = 0; i < w.platforms.size(); ++i) {
        // Neighbours in the same lane are dealt `lanes` apart.
        const std::size_t next = i + static_cast<std::size_t>(plan.lanes);
        if (next < w.platforms.size() && rng.range(0, 3) != 0) {
            w.platforms[i]->right = w.platforms[next];
            w.platforms[next]->left = w.platforms[i];
        }
        if (rng.range(0, 25) == 0)
            w.platforms[i]->speed = {rng.uniform(-0.5f, 0.5f), rng.uniform(-0.3f, 0.3f)};
        if (rng.range(0, 3) == 0) {
            const Polyline& l = w.lines[i];
            const Vec2 foot =
                l.points[static_cast<std::size_t>(rng.range(1, static_cast<int>(l.points.size())))];
            w.walls.push_back(addObstacle(l.position + foot, {{0, -5}, {0, 40}}, "Wall"));
            w.walls.back()->speedReflectFactor = 0.7f;
        }
    }
    // With carried groups, half the bodies step before the carriers move (and query the index
    // first in each step), the other half after them.
    const int early = plan.carriedGroups > 0 ? bodyCount / 2 : 0;
    auto addParticle = [&](int i) {
        auto* b = addBody<Particle>({0, 0}, {0, 0}, "Particle");
        b->rng = Rng(seed * 1000 + static_cast<std::uint64_t>(i));
        b->levelLength = w.length;
        b->top = static_cast<float>(plan.lanes) * plan.laneSpacing;
        b->bottom = -plan.laneSpacing;
        b->acceleration = {0.0f, -0.5f};
        b->crashPoints = {{0.0f, 2.0f}};
        b->crashPointsPosSpeedX = {{2.0f, 1.0f}};
        b->crashPointsNegSpeedX = {{-2.0f, 1.0f}};
        b->rotationSettings = PhysicsComponent::RotationSettings::RotateTowardsPlatformRotation;
        b->throwIn();
        w.bodies.push_back(b);
    };
    for (int i = 0; i < early; ++i) addParticle(i);
    for (int g = 0; g < plan.carriedGroups; ++g) {
        const Vec2 at{
            w.length * (static_cast<float>(g) + 0.5f) / static_cast<float>(plan.carriedGroups),
            100.0f + static_cast<float>(g % plan.lanes) * plan.laneSpacing};
        w.carriers.push_back(addCarriedGroup(g, at, w.length, rng));
    }
    addRegistry();
    for (int i = early; i < bodyCount; ++i) addParticle(i);
    return w;
}

}  // namespace scenario
