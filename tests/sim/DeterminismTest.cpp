// A generated world run twice, and once on the walk: the same bits every time.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "TrackScenario.h"
#include "platform/core/Engine.h"

namespace {

struct Outcome {
    std::uint64_t hash = 0;
    int landings = 0;
    int bounces = 0;
    int flights = 0;
    int carriedLandings = 0;
};

std::uint64_t mix(std::uint64_t h, float f) {
    return (h ^ std::bit_cast<std::uint32_t>(f)) * 0x100000001B3ull;  // FNV-1a step
}

Outcome run(bool indexed, int frames, int carriedGroups = 0) {
    engine::Engine e;
    FunGridManager::indexEnabled = indexed;
    scenario::TrackPlan plan;
    plan.segments = 1500;
    plan.seed = 21;
    plan.carriedGroups = carriedGroups;
    scenario::World world = scenario::buildWorld(plan, 60, 5);
    e.runFrames(frames);
    Outcome out;
    out.hash = 0xCBF29CE484222325ull;
    for (const scenario::Particle* b : world.bodies) {
        const engine::Vec3 p = b->transform().position();
        for (float f : {p.x, p.y, b->speed.x, b->speed.y, b->platformPosition, b->platformSpeed,
                        b->transform().rotation()})
            out.hash = mix(out.hash, f);
        out.landings += b->landings;
        out.bounces += b->bounces;
        out.flights += b->flights;
        out.carriedLandings += b->carriedLandings;
    }
    for (const PlatformComponent* p : world.platforms) {
        const engine::Vec3 q = p->transform().position();
        out.hash = mix(mix(out.hash, q.x), q.y);
    }
    for (const engine::GameObject* c : world.carriers) {
        const engine::Vec3 q = c->transform().position();
        out.hash = mix(mix(out.hash, q.x), q.y);
    }
    FunGridManager::indexEnabled = true;
    return out;
}

TEST(TrackDeterminism, SameWorldSameBits) {
    const Outcome first = run(true, 240);
    const Outcome second = run(true, 240);
    const Outcome walked = run(false, 240);
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.hash, walked.hash);
    // The run exercised every kind of event.
    EXPECT_GT(first.landings, 30);
    EXPECT_GT(first.bounces, 5);
    EXPECT_GT(first.flights, 5);
    EXPECT_EQ(first.landings, walked.landings);
}

// Platforms and walls carried by parents that move by speed, turn, are scaled and leapfrog by
// code, with bodies stepping both before and after the carriers in each step.
TEST(TrackDeterminism, CarriedTrackSameBitsAsTheWalk) {
    const Outcome indexed = run(true, 400, 16);
    const Outcome walked = run(false, 400, 16);
    EXPECT_EQ(indexed.hash, walked.hash);
    EXPECT_EQ(indexed.landings, walked.landings);
    EXPECT_EQ(indexed.carriedLandings, walked.carriedLandings);
    EXPECT_GT(walked.carriedLandings, 10) << "bodies should land on the carried platforms";
}

}  // namespace
