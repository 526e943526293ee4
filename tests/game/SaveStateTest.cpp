// Save states: a restored copy goes on bit for bit as the run it was taken from, on the fixture
// levels, with a thrown star and a sword in flight and timed sequences waiting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/Game.h"
#include "game/SaveState.h"
#include "game/StateHash.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/storage/Prefs.h"
#include "runners/Ninjastjerne.h"
#include "runners/Sword.h"

namespace {

const std::string kLevelDir = TAMBERLO_FIXTURES "/levels";

template <class T>
bool moving(engine::Engine& e) {
    for (T* body : e.findObjectsOfType<T>())
        if (body->speed.x != 0.0f || body->speed.y != 0.0f) return true;
    return false;
}

std::string hashBytes(std::uint64_t h) {
    return std::string(reinterpret_cast<char*>(&h), 8);
}

TEST(SaveState, ARestoredCopyGoesOnAsTheRunItWasTakenFrom) {
    registerGameComponents();
    struct Case {
        const char* scene;
        const char* taps;
        const char* what;
        std::function<bool(engine::Engine&)> snapshotWhen;
    };
    const Case cases[] = {
        {"HazardLevel", "hazards.taps", "a thrown star in flight", moving<Ninjastjerne>},
        {"HazardLevel", "hazards.taps", "a sword in flight", moving<Sword>},
        // Boxes, ice, an icebreaker, a mushroom and an underground run lie ahead.
        {"FixtureLevel", "win.taps", "the runners on their way",
         [](engine::Engine& e) { return e.time().frameCount == 200; }},
    };
    constexpr int kAfter = 90;  // frames run after the snapshot, past the end of the flights
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ", " + c.what);
        engine::SimOptions options;
        options.scene = c.scene;
        options.dataDir = kLevelDir;
        options.tapsPath = kLevelDir + "/taps/" + c.taps;
        options.prefsPath = "/nonexistent/tamberlo-prefs.json";
        engine::Simulation sim(options);
        std::string error;
        ASSERT_TRUE(sim.load(error)) << error;
        engine::prefs().openInMemory();
        engine::Engine& e = sim.engine();
        while (!c.snapshotWhen(e) && e.time().frameCount < 3000) e.frame();
        ASSERT_TRUE(c.snapshotWhen(e)) << "never came to pass";
        const std::uint64_t atSnapshot = stateHash(e);

        savestate::Hub hub;
        std::uint64_t state = 0;
        if (auto request = hub.take(state)) {
            // A restored copy: run the same frames and tell where they led.
            e.runFrames(kAfter);
            savestate::finish(hashBytes(stateHash(e)));
        }
        e.runFrames(kAfter);
        const std::uint64_t straight = stateHash(e);
        EXPECT_NE(straight, atSnapshot);
        // Twice: restoring leaves the save state as it was taken.
        for (int i = 0; i < 2; ++i) {
            hub.restore(state, "");
            const savestate::Reply reply = hub.wait();
            ASSERT_FALSE(reply.lost);
            EXPECT_FALSE(reply.kept);
            ASSERT_EQ(reply.data.size(), 8u);
            std::uint64_t restored = 0;
            std::memcpy(&restored, reply.data.data(), 8);
            EXPECT_EQ(restored, straight);
        }
        hub.drop(state);
        EXPECT_EQ(hub.states(), 0u);
    }
}

// A copy may keep itself as a save state, and one that dies before it answers is reported lost.
TEST(SaveState, CopiesKeepThemselvesAndACrashIsLost) {
    savestate::Hub hub;
    int counter = 0;
    std::uint64_t root = 0;
    if (auto request = hub.take(root)) {
        for (;;) {
            if (*request == "crash") ::_exit(7);
            counter += std::stoi(*request);
            if (counter >= 10) savestate::finish(std::to_string(counter));
            request = savestate::keep(std::to_string(counter));
        }
    }
    hub.restore(root, "4");
    savestate::Reply r = hub.wait();
    ASSERT_TRUE(r.kept);
    EXPECT_EQ(r.data, "4");
    const std::uint64_t four = r.ticket;
    hub.restore(four, "3");
    r = hub.wait();
    EXPECT_TRUE(r.kept);
    EXPECT_EQ(r.data, "7");
    hub.restore(four, "6");  // from 4 again, not from 7
    r = hub.wait();
    EXPECT_FALSE(r.kept);
    EXPECT_EQ(r.data, "10");
    hub.restore(root, "crash");
    r = hub.wait();
    EXPECT_TRUE(r.lost);
    EXPECT_EQ(counter, 0);  // this process never ran a request
    EXPECT_EQ(hub.states(), 3u);
}

}  // namespace
