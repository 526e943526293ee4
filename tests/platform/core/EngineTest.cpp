/*
 * Tests the frame loop: the order of component hooks, deferred destruction, scene loading, the
 * game and fixed clocks, and replacing one engine by another. Recorder components write their
 * hooks to a shared journal, and most lifecycle tests step the engine and compare what drain()
 * returns with the exact expected order. The journal is shared, so a test drains or clears it
 * before the part it wants to measure. Several tests count frames first, because a fixed step is
 * 0.02 s and a frame 1/60 s, so some frames have no fixed step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "../TestComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

using enginetest::journal;
using enginetest::note;
using enginetest::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The journal lines written since the last call.
std::vector<std::string> drain() {
    // A moved-from vector may hold anything valid, so it is cleared explicitly before the next
    // hook writes to it.
    auto out = std::move(journal());
    journal().clear();
    return out;
}

// Takes the text by value: the coroutine frame keeps its own copy while suspended, whereas a
// reference to the caller's temporary would dangle.
engine::Task noteAtEndOfFrame(std::string text) {
    co_await engine::waitEndOfFrame();
    note(text);
}

TEST(EngineLifecycle, AwakeAndOnEnableAtCreationThenStartBeforeFirstUpdate) {
    engine::Engine e;
    e.createObject("A")->addComponent<Recorder>();
    EXPECT_THAT(drain(), ElementsAre("A.awake", "A.onEnable"));

    e.frame();  // 1/60 s: no fixed step is due yet
    EXPECT_EQ(e.time().fixedStepCount, 0u);
    EXPECT_THAT(drain(), ElementsAre("A.start", "A.update", "A.lateUpdate"));

    e.createObject("B")->addComponent<Recorder>();
    // Discards B's awake and onEnable, which ran at creation.
    drain();
    e.frame();  // 2/60 s: the first fixed step, which B must not see before its start()
    EXPECT_EQ(e.time().fixedStepCount, 1u);
    // Starts come before everything else, then each pass visits all objects before the next pass
    // begins. The order is not object by object.
    EXPECT_THAT(drain(), ElementsAre("B.start", "A.fixedUpdate", "B.fixedUpdate", "A.update",
                                     "B.update", "A.lateUpdate", "B.lateUpdate"));
}

TEST(EngineLifecycle, InactiveObjectsWaitForActivation) {
    engine::Engine e;
    engine::GameObject* parent = e.createObject("P");
    engine::GameObject* child = e.createObject("C", &parent->transform());
    parent->setActive(false);
    // The object counts as inactive through its parent, so even awake is held back.
    auto* rec = child->addComponent<Recorder>();
    e.frame();
    EXPECT_THAT(drain(), IsEmpty());

    // Activation runs awake and onEnable at once, inside setActive. Only start waits for the next
    // frame.
    parent->setActive(true);
    EXPECT_THAT(drain(), ElementsAre("C.awake", "C.onEnable"));
    e.frame();
    EXPECT_THAT(drain(), ElementsAre("C.start", "C.fixedUpdate", "C.update", "C.lateUpdate"));

    // onDisable comes at once, and the frame after it adds no line although a fixed step is due at
    // 0.05 s.
    rec->setEnabled(false);
    e.frame();
    EXPECT_THAT(drain(), ElementsAre("C.onDisable"));
    // Enabling again gives onEnable without a second awake, and deactivating the parent disables
    // the component although its own enabled flag is still set.
    rec->setEnabled(true);
    parent->setActive(false);
    EXPECT_THAT(drain(), ElementsAre("C.onEnable", "C.onDisable"));
}

TEST(EngineLifecycle, DestructionWaitsForTheEndOfTheFrame) {
    engine::Engine e;
    auto* a = e.createObject("A")->addComponent<Recorder>();
    engine::GameObject* b = e.createObject("B");
    b->addComponent<Recorder>();
    e.createObject("Child", &b->transform())->addComponent<Recorder>();
    e.runFrames(6);  // frame 7 has no fixed step
    e.drawHook = [] { note("draw"); };
    // Unlike the raw pointer b, the reference can be tested after the object is gone.
    engine::Ref<engine::GameObject> bRef(b);
    a->onUpdate = [&](Recorder& self) {
        // Destroying during A's update marks B. B is later in the list, so its update in this same
        // pass must be skipped.
        engine::destroy(b);
        self.startCoroutine(noteAtEndOfFrame("end of frame"));
        note(bRef ? "B still there" : "B gone");
        self.onUpdate = nullptr;
    };
    drain();
    e.frame();
    // B and its child get no more hooks once destroyed, and go only after the frame's end.
    EXPECT_THAT(drain(),
                ElementsAre("A.update", "B still there", "A.lateUpdate", "draw", "end of frame",
                            "Child.onDisable", "Child.onDestroy", "B.onDisable", "B.onDestroy"));
    EXPECT_FALSE(bRef);
    EXPECT_EQ(e.objects().size(), 1u);
}

// The object was already awake and enabled, so it still gets the matching onDisable and onDestroy,
// but no start and no step hooks.
TEST(EngineLifecycle, AnObjectDestroyedBeforeItsFirstFrameNeverStarts) {
    engine::Engine e;
    engine::GameObject* o = e.createObject("A");
    o->addComponent<Recorder>();
    engine::destroy(o);
    drain();
    e.frame();
    EXPECT_THAT(drain(), ElementsAre("A.onDisable", "A.onDestroy"));
}

TEST(EngineLifecycle, DestructionRunsInListOrderAndKeepsTheSurvivorsOrder) {
    engine::Engine e;
    std::vector<engine::GameObject*> o;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        o.push_back(e.createObject(name));
        o.back()->addComponent<Recorder>();
    }
    e.frame();
    // D is marked before B, yet B's hooks run first: teardown follows the object list, not the
    // order of the calls.
    engine::destroy(o[3]);  // marked out of order
    engine::destroy(o[1]);
    drain();
    e.frame();
    EXPECT_THAT(drain(),
                ElementsAre("A.fixedUpdate", "C.fixedUpdate", "E.fixedUpdate", "A.update",
                            "C.update", "E.update", "A.lateUpdate", "C.lateUpdate", "E.lateUpdate",
                            "B.onDisable", "B.onDestroy", "D.onDisable", "D.onDestroy"));
    // Destroys just the component. Its object E stays in the list, with no components left.
    e.destroy(o[4]->getComponent<Recorder>());
    engine::destroy(o[0]);
    e.frame();
    // New objects go to the end, after the survivors have closed up in their old order.
    e.createObject("F");
    std::vector<std::string> names;
    for (const auto& obj : e.objects()) names.push_back(obj->name);
    EXPECT_THAT(names, ElementsAre("C", "E", "F"));
    EXPECT_TRUE(o[4]->components().empty());
}

// The frame loop calls only the step hooks a class overrides.
TEST(EngineLifecycle, StepHooksAreTheOnesAClassOverrides) {
    struct LateOnly : engine::Component {
        void lateUpdate() override {}
    };
    // An override inherited from a base class counts too, so the mask here has both bits.
    struct LateAndFixed : LateOnly {
        void fixedUpdate() override {}
    };
    class Hidden : public engine::Component {
        void update() override {}  // private, still seen
    };
    using C = engine::Component;
    engine::Engine e;
    engine::GameObject* o = e.createObject("O");
    // A component that overrides no step hook has an empty mask and is left out of all three
    // passes.
    EXPECT_EQ(o->addComponent<enginetest::Marker>()->stepHooks(), 0);
    EXPECT_EQ(o->addComponent<LateOnly>()->stepHooks(), C::LateUpdateHook);
    EXPECT_EQ(o->addComponent<LateAndFixed>()->stepHooks(), C::LateUpdateHook | C::FixedUpdateHook);
    EXPECT_EQ(o->addComponent<Hidden>()->stepHooks(), C::UpdateHook);
    EXPECT_EQ(o->addComponent<Recorder>()->stepHooks(),
              C::FixedUpdateHook | C::UpdateHook | C::LateUpdateHook);
}

// Components added to objects made earlier join the passes at their object's place in the list,
// from the next pass on when added during one.
TEST(EngineLifecycle, AComponentAddedLaterRunsInItsObjectsPlace) {
    // Adds components to other objects in the middle of an update pass, then empties its list so
    // that this happens once.
    struct AddsRecorders : engine::Component {
        std::vector<engine::GameObject*> to;
        void update() override {
            for (engine::GameObject* o : to) o->addComponent<Recorder>();
            to.clear();
        }
    };
    engine::Engine e;
    std::vector<engine::GameObject*> o;
    for (const char* name : {"A", "B", "C", "D"}) {
        o.push_back(e.createObject(name));
        o.back()->addComponent<enginetest::Marker>();
    }
    o[1]->addComponent<Recorder>();
    o[2]->addComponent<AddsRecorders>()->to = {o[0], o[3]};
    // Keeps just the update lines, which leaves the order within that one pass to compare. It
    // drains the whole journal, so the other lines are lost.
    auto updates = [] {
        std::vector<std::string> out;
        for (const std::string& line : drain())
            if (line.ends_with(".update")) out.push_back(line);
        return out;
    };
    e.frame();
    // A and D received their recorders during C's update. D's place is still ahead in this pass,
    // yet it waits for the next one like A.
    EXPECT_THAT(updates(), ElementsAre("B.update"));
    e.frame();
    EXPECT_THAT(updates(), ElementsAre("A.update", "B.update", "D.update"));
    engine::destroy(o[1]);
    e.frame();
    // Called to discard the lines of the frame in which B was destroyed.
    updates();
    e.createObject("E")->addComponent<Recorder>();
    o[2]->addComponent<Recorder>();
    e.frame();
    // C got its recorder last, after E existed, but runs between A and D because the object's
    // place decides, not the time of adding.
    EXPECT_THAT(updates(), ElementsAre("A.update", "C.update", "D.update", "E.update"));
}

// The object must survive frame 29, at 0.483 s, and be gone once frame 30 has run.
TEST(EngineLifecycle, DelayedDestructionUsesTheGameClock) {
    engine::Engine e;
    engine::GameObject* o = e.createObject("O");
    engine::Ref<engine::GameObject> ref(o);
    e.destroy(o, 0.5f);
    e.runFrames(29);  // 29/60 s
    EXPECT_TRUE(ref);
    e.frame();  // 30/60 s = 0.5 s
    EXPECT_FALSE(ref);
}

TEST(EngineLifecycle, DestroyImmediateRunsTheHooksAtOnce) {
    engine::Engine e;
    engine::GameObject* o = e.createObject("O");
    o->addComponent<Recorder>();
    drain();
    // Unlike destroy(), this removes the object before it returns, so the following frame has no
    // hooks left to run.
    e.destroyImmediate(o);
    EXPECT_THAT(drain(), ElementsAre("O.onDisable", "O.onDestroy"));
    e.frame();
    EXPECT_THAT(drain(), IsEmpty());
    EXPECT_TRUE(e.objects().empty());
}

TEST(EngineLifecycle, SceneLoadHappensAfterTheFrame) {
    enginetest::registerTestComponents();
    engine::Engine e;
    e.setDataDir(TAMBERLO_FIXTURES);
    auto* a = e.createObject("A")->addComponent<Recorder>();
    e.runFrames(6);  // frame 7 has no fixed step
    e.drawHook = [] { note("draw"); };
    a->onUpdate = [&](Recorder& self) {
        e.loadScene("Lifecycle");
        self.onUpdate = nullptr;
    };
    drain();
    e.frame();
    // The load requested in update waits until drawing is done. The old objects are then torn down
    // before the new ones wake, all within the same frame() call.
    EXPECT_THAT(drain(), ElementsAre("A.update", "A.lateUpdate", "draw", "A.onDisable",
                                     "A.onDestroy", "N.awake", "N.onEnable"));
    EXPECT_EQ(e.activeScene()->name, "Lifecycle");
    e.frame();
    // The new object's start waits for the next frame, number 8, which has a fixed step.
    EXPECT_THAT(drain(),
                ElementsAre("N.start", "N.fixedUpdate", "N.update", "N.lateUpdate", "draw"));
}

// Fixed steps and clocks ----------------------------------------------------------------------

struct ClockCase {
    const char* what;
    engine::ClockMode mode;
    float timeScale;
    double frameSeconds;  // real time per frame (ignored in fixed frames)
    int frames;
    std::uint64_t fixedSteps;
    double gameClock;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.what;
}

class EngineClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(EngineClock, CountsFixedStepsFromTheGameClock) {
    const ClockCase& c = GetParam();
    engine::Engine e(c.mode);
    e.time().timeScale = c.timeScale;
    for (int i = 0; i < c.frames; ++i) e.frame(c.frameSeconds);
    EXPECT_EQ(e.time().fixedStepCount, c.fixedSteps) << c.what;
    // Allows just a few units in the last place, so rounding error that builds up over the
    // hour-long case would show.
    EXPECT_DOUBLE_EQ(e.gameClock(), c.gameClock) << c.what;
    EXPECT_EQ(e.time().frameCount, static_cast<std::uint64_t>(c.frames));
}

// Fixed steps are game time divided by 0.02 s, rounded down. Half speed: 120 frames are 2 s real
// and 1 s game time, so 50 steps. Slow frame: 5 s is cut to 1/3 s, and 0.333 / 0.02 = 16.7 gives
// 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineClock,
    ::testing::Values(
        ClockCase{"5 steps in 6 frames", engine::ClockMode::FixedFrames, 1.0f, 0, 6, 5, 0.1},
        ClockCase{"50 steps a second", engine::ClockMode::FixedFrames, 1.0f, 0, 60, 50, 1.0},
        ClockCase{"an hour does not drift", engine::ClockMode::FixedFrames, 1.0f, 0, 216000, 180000,
                  3600.0},
        ClockCase{"half speed", engine::ClockMode::FixedFrames, 0.5f, 0, 120, 50, 1.0},
        ClockCase{"paused", engine::ClockMode::FixedFrames, 0.0f, 0, 60, 0, 0.0},
        ClockCase{"real time", engine::ClockMode::RealTime, 1.0f, 0.05, 4, 10, 0.2},
        ClockCase{"a slow frame is capped at 1/3 s", engine::ClockMode::RealTime, 1.0f, 5.0, 1, 16,
                  static_cast<double>(1.0f / 3.0f)}));

// During fixedUpdate the shared time reports the fixed clock and a 0.02 s delta. After the frame
// it must show the frame's own time and delta again, as the last two checks require.
TEST(EngineClockTime, FixedUpdateSeesTheFixedClock) {
    struct Probe : engine::Component {
        std::vector<float> times, deltas;
        void fixedUpdate() override {
            times.push_back(engine::time().time);
            deltas.push_back(engine::time().deltaTime);
        }
    };
    engine::Engine e;
    auto* p = e.createObject("P")->addComponent<Probe>();
    e.runFrames(6);
    EXPECT_EQ(p->times, (std::vector<float>{0.02f, 0.04f, 0.06f, 0.08f, 0.1f}));
    EXPECT_EQ(p->deltas, std::vector<float>(5, 0.02f));
    EXPECT_FLOAT_EQ(e.time().time, 0.1f);
    EXPECT_FLOAT_EQ(e.time().deltaTime, 1.0f / 60.0f);
}

// Each stretch adds 0.5 s of game time: 30 frames, 60 at half speed, 30 again. That makes 1.5 s
// and 75 fixed steps, while 120 frames are 2 s of real time. Applying the current scale to the
// whole past would make the clock jump.
TEST(EngineClockTime, TimeScaleChangeKeepsTheClockContinuous) {
    engine::Engine e;
    e.runFrames(30);
    e.time().timeScale = 0.5f;
    e.runFrames(60);
    e.time().timeScale = 1.0f;
    e.runFrames(30);
    EXPECT_DOUBLE_EQ(e.gameClock(), 0.5 + 0.5 + 0.5);
    EXPECT_DOUBLE_EQ(e.realClock(), 2.0);
    EXPECT_EQ(e.time().fixedStepCount, 75u);
}

TEST(EngineObjects, TearingDownSurvivesHooksThatCreateObjects) {
    // Creates an object through the free function while the engine is being torn down, so the
    // engine must still be reachable then and its object list may grow during the walk.
    struct SpawnsOnDestroy : engine::Component {
        void onDestroy() override { engine::createObject("Effect")->addComponent<Recorder>(); }
    };
    // Held by pointer so that the engine can be destroyed here and the journal read afterwards.
    auto e = std::make_unique<engine::Engine>();
    for (int i = 0; i < 64; ++i) e->createObject("O")->addComponent<SpawnsOnDestroy>();
    journal().clear();
    e.reset();
    // The 64 objects made during teardown must be torn down as well, each with its own onDestroy.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "Effect.onDestroy"), 64);
}

TEST(EngineObjects, ASecondEngineIsReportedAndReplacesTheFirst) {
    auto first = std::make_unique<engine::Engine>();
    engine::Engine second;
    EXPECT_EQ(&engine::Engine::get(), &second);
    EXPECT_TRUE(
        engine::log().contains("Engine: a second engine was created; the first one is replaced"));
    // The first engine's destructor must clear the current-engine pointer only if it still points
    // to itself.
    first.reset();
    EXPECT_TRUE(engine::Engine::exists());  // destroying the old one leaves the new one current
}

}  // namespace
