/*
 * Tests when coroutines resume, how they nest, and what ends them. The small coroutines here write
 * a frame number, a counter or a journal line through pointers or shared helpers, and the tests
 * start them on a component and step the engine. A sequence belongs to the component that started
 * it and runs inline up to its first wait. The targets of the pointers are locals of the test, so
 * they must outlive the waits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../TestComponents.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Engine.h"

namespace {

using enginetest::journal;
using enginetest::note;
using enginetest::Recorder;
using ::testing::ElementsAre;

std::uint64_t frameNow() {
    return engine::Engine::get().time().frameCount;
}

engine::Task waitThenRecord(float seconds, std::uint64_t* resumedIn) {
    co_await engine::waitSeconds(seconds);
    *resumedIn = frameNow();
}

engine::Task waitRealThenRecord(float seconds, std::uint64_t* resumedIn) {
    co_await engine::waitRealSeconds(seconds);
    *resumedIn = frameNow();
}

// One wait and the frame it must end in, worked out on the game clock.
struct WakeCase {
    std::uint64_t startFrame;  // started between this frame and the next
    float seconds;
    std::uint64_t resumeFrame;  // the first frame whose clock (frame / 60 s) reaches the deadline
};

// GoogleTest finds this by argument type and uses it to print the parameter in place of raw bytes.
void PrintTo(const WakeCase& c, std::ostream* os) {
    *os << c.seconds << " s from frame " << c.startFrame;
}

class CoroutineWake : public ::testing::TestWithParam<WakeCase> {};

TEST_P(CoroutineWake, ResumesInTheFirstFrameThatReachesTheDeadline) {
    const WakeCase& c = GetParam();
    engine::Engine e;
    auto* owner = e.createObject("O")->addComponent<enginetest::Marker>();
    e.runFrames(static_cast<int>(c.startFrame));
    // Zero means "not resumed yet". The loop below gives up at frame 1000, so a wait that never
    // ends fails the check instead of hanging the test.
    std::uint64_t resumed = 0;
    owner->startCoroutine(waitThenRecord(c.seconds, &resumed));
    while (resumed == 0 && e.time().frameCount < 1000) e.frame();
    EXPECT_EQ(resumed, c.resumeFrame)
        << "wait of " << c.seconds << " s from frame " << c.startFrame;
}

// Deadlines that fall exactly on a frame are the delicate ones. As a float, 0.1f is slightly above
// 0.1, yet frame 6 at 6/60 s must still count as reaching it and not slip to frame 7.
INSTANTIATE_TEST_SUITE_P(Cases, CoroutineWake,
                         ::testing::Values(WakeCase{0, 0.0f, 1},      // never in the same frame
                                           WakeCase{5, 0.01f, 6},     // 0.0933 s: frame 6
                                           WakeCase{0, 0.1f, 6},      // exactly at 0.1 s
                                           WakeCase{30, 0.5f, 60},    // exactly at 1 s
                                           WakeCase{7, 0.1f, 13},     // 7/60 + 0.1 = 13/60
                                           WakeCase{20, 0.3f, 38},    // 20/60 + 0.3 = 38/60
                                           WakeCase{1, 0.02f, 3},     // 0.0367 s: frame 3
                                           WakeCase{45, 0.35f, 66},   // 0.75 + 0.35 = 1.1
                                           WakeCase{0, 2.5f, 150}));  // 2.5 s

TEST(CoroutineClock, WaitsRunOnScaledTimeAndRealWaitsDoNot) {
    engine::Engine e;
    auto* owner = e.createObject("O")->addComponent<enginetest::Marker>();
    std::uint64_t scaled = 0, real = 0, slowed = 0;
    owner->startCoroutine(waitThenRecord(1.0f, &slowed));
    e.runFrames(30);            // 0.5 s of game time
    e.time().timeScale = 0.5f;  // the other 0.5 s take 60 frames
    owner->startCoroutine(waitRealThenRecord(0.5f, &real));
    e.runFrames(70);
    // 30 frames at full speed give 0.5 s, and the other 0.5 s at half speed take 60 more: frame
    // 90.
    EXPECT_EQ(slowed, 90u);
    // Started after frame 30, 0.5 s of real time is 30 frames whatever the time scale.
    EXPECT_EQ(real, 60u);

    e.time().timeScale = 0.0f;
    owner->startCoroutine(waitThenRecord(0.1f, &scaled));
    e.runFrames(100);
    EXPECT_EQ(scaled, 0u);  // paused game time never reaches the deadline
}

engine::Task noteEachPhase() {
    note("begin");
    co_await engine::nextFrame();
    note("next frame");
    co_await engine::waitEndOfFrame();
    note("end of frame");
    // Waiting for the end of the frame while already in that phase means the next frame's end.
    // Resuming in the same pass would never let the frame finish for a coroutine that loops on
    // this wait.
    co_await engine::waitEndOfFrame();
    note("end of next frame");
}

TEST(CoroutinePhases, NextFrameResumesAfterUpdateAndEndOfFrameAfterDrawing) {
    engine::Engine e;
    auto* rec = e.createObject("A")->addComponent<Recorder>();
    e.drawHook = [] { note("draw"); };
    // Six frames are 0.1 s, or five fixed steps of 0.02 s. Frame 7 ends at 0.117 s, before the
    // sixth is due at 0.12 s, so it has none.
    e.runFrames(6);
    // The callback clears itself so that the sequence starts once.
    rec->onUpdate = [](Recorder& self) {
        self.startCoroutine(noteEachPhase());
        self.onUpdate = nullptr;
    };
    journal().clear();
    e.runFrames(3);  // frames 7, 8, 9; 8 and 9 have a fixed step
    EXPECT_THAT(journal(),
                ElementsAre("A.update", "begin", "A.lateUpdate", "draw",                // 7
                            "A.fixedUpdate", "A.update", "next frame", "A.lateUpdate",  // 8
                            "draw", "end of frame",                                     //
                            "A.fixedUpdate", "A.update", "A.lateUpdate", "draw",        // 9
                            "end of next frame"));
}

engine::Task child(std::uint64_t* doneIn) {
    co_await engine::waitSeconds(0.5f);
    *doneIn = frameNow();
}

engine::Task parent(std::uint64_t* childDone, std::uint64_t* parentGoesOn) {
    co_await child(childDone);
    *parentGoesOn = frameNow();
}

// Never suspends, so awaiting it must return to the parent without costing a frame.
engine::Task instant(int* n) {
    ++*n;
    co_return;
}

engine::Task parentOfInstant(int* n, std::uint64_t* after) {
    co_await instant(n);
    co_await instant(n);
    *after = frameNow();
}

TEST(CoroutineNesting, TheParentGoesOnInTheFrameTheChildEnds) {
    engine::Engine e;
    auto* owner = e.createObject("O")->addComponent<enginetest::Marker>();
    // The 99 lets the test tell an untouched value from a written 0, the frame number before the
    // first frame.
    std::uint64_t childDone = 0, parentGoesOn = 0, after = 99;
    int n = 0;
    owner->startCoroutine(parent(&childDone, &parentGoesOn));
    owner->startCoroutine(parentOfInstant(&n, &after));
    EXPECT_EQ(n, 2);       // a child that never waits runs inline
    EXPECT_EQ(after, 0u);  // ... and so does the rest of its parent
    e.runFrames(40);
    // 0.5 s is 30 frames, and the parent must continue in that frame, not one later.
    EXPECT_EQ(childDone, 30u);
    EXPECT_EQ(parentGoesOn, 30u);
    EXPECT_EQ(e.coroutines().running(), 0u);
}

// Lives as a local inside a coroutine, so its destructor counts how many coroutine frames were
// really freed, not merely left suspended.
struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

engine::Task guarded(int* destroyed, int* resumed) {
    Guard g{destroyed};
    co_await engine::waitSeconds(1.0f);
    ++*resumed;
}

// Has no end of its own. It stops when something outside destroys it.
engine::Task tickForever(int* ticks) {
    for (;;) {
        co_await engine::nextFrame();
        ++*ticks;
    }
}

engine::Task awaitTicker(int* ticks) {
    co_await tickForever(ticks);
}

TEST(CoroutineOwner, DestroyingOrDeactivatingTheOwnerEndsItsSequences) {
    engine::Engine e;
    engine::GameObject* a = e.createObject("A");
    engine::GameObject* b = e.createObject("B");
    int destroyed = 0, resumed = 0;
    a->addComponent<enginetest::Marker>()->startCoroutine(guarded(&destroyed, &resumed));
    b->addComponent<enginetest::Marker>()->startCoroutine(guarded(&destroyed, &resumed));
    e.runFrames(10);
    e.destroy(a);
    b->setActive(false);
    // Destruction is deferred, so one frame has to pass before both sequences are gone.
    e.frame();
    EXPECT_EQ(destroyed, 2);  // both frames are gone, locals destroyed
    // Runs past the 1 s deadline, when a surviving sequence would have resumed.
    e.runFrames(60);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(e.coroutines().running(), 0u);

    b->setActive(true);  // a sequence does not come back with its object
    e.runFrames(60);
    EXPECT_EQ(resumed, 0);
}

TEST(CoroutineOwner, StoppingASequenceStopsTheOneItAwaits) {
    engine::Engine e;
    auto* owner = e.createObject("O")->addComponent<enginetest::Marker>();
    int ticks = 0;
    const engine::CoroutineId id = owner->startCoroutine(awaitTicker(&ticks));
    e.runFrames(3);
    EXPECT_EQ(ticks, 3);
    // The id belongs to the outer sequence. The ticker it awaits has no id here and has to stop
    // along with it.
    owner->stopCoroutine(id);
    e.runFrames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(e.coroutines().running(), 0u);
}

TEST(CoroutineOwner, NoSequenceStartsOnAnInactiveObject) {
    engine::Engine e;
    engine::GameObject* o = e.createObject("O");
    auto* m = o->addComponent<enginetest::Marker>();
    o->setActive(false);
    int ticks = 0;
    // An id of 0 means that no sequence was started.
    EXPECT_EQ(m->startCoroutine(tickForever(&ticks)), 0u);
    e.runFrames(3);
    EXPECT_EQ(ticks, 0);
}

}  // namespace
