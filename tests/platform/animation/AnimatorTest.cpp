/*
 * Drives the Animator state machine with small JSON controllers and checks which state it is in,
 * how far that state has played, what was logged and which behaviour callbacks ran. Most tests get
 * an animator from the fixture, set parameters, advance time with step and then look at the
 * result; a few let the engine's frames do the stepping, and the last loads controllers from files
 * by name. Callbacks go to one journal shared by the whole process, which the fixture clears
 * before each test. Step sizes are mostly binary fractions such as 0.125, so that times add up
 * exactly and can be compared for equality.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;
using engine::Animator;
using engine::AnimatorStateInfo;

namespace {

// Every behaviour callback, in order, as "enter idle", "update run", ...
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// One type serves all states: the state's name in each line tells which of them was called.
struct Recorder : engine::StateMachineBehaviour {
    void onStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
        journal().push_back("enter " + s.name);
    }
    void onStateUpdate(Animator&, const AnimatorStateInfo& s, int) override {
        journal().push_back("update " + s.name);
    }
    void onStateExit(Animator&, const AnimatorStateInfo& s, int) override {
        journal().push_back("exit " + s.name);
    }
};

// Plays "other" as soon as its state is entered.
struct Redirect : engine::StateMachineBehaviour {
    // Calls play while the play or step that caused this enter is still running, which is the
    // nested case the animator has to cope with.
    void onStateEnter(Animator& a, const AnimatorStateInfo&, int layer) override {
        a.play("other", layer);
    }
};

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Controllers refer to behaviours by these names and parse refuses a name that isn't
        // registered, so this has to come before any controller is parsed.
        engine::behaviourRegistry().add<Recorder>("Recorder");
        engine::behaviourRegistry().add<Redirect>("Redirect");
        // The list is static and outlives the fixture, so lines from an earlier test in the same
        // process would otherwise turn up in this one's.
        journal().clear();
    }

    // An animator on a fresh object running the controller given as JSON.
    Animator& make(const std::string& json) {
        std::string error;
        auto data = engine::AnimatorController::parse(json, "test.json", error);
        // Not an ASSERT, because this function returns a value and gtest's fatal checks need a
        // void one.
        EXPECT_TRUE(data) << error;
        // The object's name appears in the animator's warnings; the log checks that expect
        // "Animator (Thing)" depend on it.
        Animator* a = eng.createObject("Thing")->addComponent<Animator>();
        a->setController(data);
        return *a;
    }

    engine::Engine eng;
};

// While a transition is running this still gives the state being left; nextStateInfo has the one
// being entered.
std::string name(const Animator& a, int layer = 0) {
    return a.currentStateInfo(layer).name;
}

}  // namespace

TEST_F(AnimatorTest, ConditionsDecideTheTransition) {
    struct Case {
        const char* parameter;  // JSON of the parameter
        const char* condition;  // JSON of the condition
        // Runs after the animator is made and before its single step. An empty function leaves the
        // parameter at its default, which tests the default itself.
        std::function<void(Animator&)> set;
        bool moves;
    };
    // The comparisons are strict: 4 passes "greater 3" and 3 does not, and a default of 3 fails
    // "less 3". The float values are exact in binary, so "equals" and "notEqual" can be tested on
    // them.
    const Case cases[] = {
        {R"({"name": "p", "type": "trigger"})", R"({"parameter": "p"})",
         [](Animator& a) { a.setTrigger("p"); }, true},
        {R"({"name": "p", "type": "trigger"})", R"({"parameter": "p"})", [](Animator&) {}, false},
        {R"({"name": "p", "type": "trigger"})", R"({"parameter": "p"})",
         [](Animator& a) {
             a.setTrigger("p");
             a.resetTrigger("p");
         },
         false},
        {R"({"name": "p", "type": "bool"})", R"({"parameter": "p", "value": true})",
         [](Animator& a) { a.setBool("p", true); }, true},
        {R"({"name": "p", "type": "bool", "default": true})",
         R"({"parameter": "p", "value": true})", [](Animator& a) { a.setBool("p", false); }, false},
        {R"({"name": "p", "type": "bool"})",
         R"({"parameter": "p", "mode": "notEqual", "value": true})", [](Animator&) {}, true},
        {R"({"name": "p", "type": "int"})", R"({"parameter": "p", "mode": "greater", "value": 3})",
         [](Animator& a) { a.setInteger("p", 4); }, true},
        {R"({"name": "p", "type": "int"})", R"({"parameter": "p", "mode": "greater", "value": 3})",
         [](Animator& a) { a.setInteger("p", 3); }, false},
        {R"({"name": "p", "type": "int"})", R"({"parameter": "p", "mode": "less", "value": 3})",
         [](Animator& a) { a.setInteger("p", 2); }, true},
        {R"({"name": "p", "type": "int", "default": 3})",
         R"({"parameter": "p", "mode": "less", "value": 3})", [](Animator&) {}, false},
        {R"({"name": "p", "type": "int"})", R"({"parameter": "p", "mode": "equals", "value": -2})",
         [](Animator& a) { a.setInteger("p", -2); }, true},
        {R"({"name": "p", "type": "int"})", R"({"parameter": "p", "mode": "notEqual", "value": 0})",
         [](Animator&) {}, false},
        {R"({"name": "p", "type": "float"})",
         R"({"parameter": "p", "mode": "greater", "value": 0.5})",
         [](Animator& a) { a.setFloat("p", 0.5f); }, false},
        {R"({"name": "p", "type": "float"})", R"({"parameter": "p", "mode": "less", "value": 0.5})",
         [](Animator& a) { a.setFloat("p", 0.25f); }, true},
        {R"({"name": "p", "type": "float", "default": 0.75})",
         R"({"parameter": "p", "mode": "equals", "value": 0.75})", [](Animator&) {}, true},
        {R"({"name": "p", "type": "float"})",
         R"({"parameter": "p", "mode": "notEqual", "value": 1})",
         [](Animator& a) { a.setFloat("p", 1.0f); }, false},
    };
    for (const Case& c : cases) {
        // Wraps the row's parameter and condition in a controller with a single transition from
        // "idle" to "moved", so the state after one step depends on that condition alone. The
        // animator is new for each row, so nothing set by an earlier row carries over.
        Animator& a = make(std::string(R"({"parameters": [)") + c.parameter +
                           R"(], "layers": [{"states": [{"name": "idle", "loop": true},
                               {"name": "moved"}], "transitions": [{"from": "idle", "to": "moved",
                               "conditions": [)" +
                           c.condition + "]}]}]}");
        c.set(a);
        a.step(0.1f);
        EXPECT_EQ(a.isInState("moved"), c.moves) << c.parameter << " " << c.condition;
    }
}

TEST_F(AnimatorTest, AllConditionsMustHoldAndTheFirstTransitionListedWins) {
    // Once the trigger is set, the conditions of both transitions hold. "run" must win because it
    // is listed first, not because it has more conditions.
    Animator& a = make(R"({"parameters": [{"name": "go", "type": "trigger"},
        {"name": "fast", "type": "bool"}],
      "layers": [{"states": [{"name": "idle"}, {"name": "walk"}, {"name": "run"}],
        "transitions": [
          {"from": "idle", "to": "run", "conditions": [{"parameter": "go"}, {"parameter": "fast",
            "value": true}]},
          {"from": "idle", "to": "walk", "conditions": [{"parameter": "go"}]}]}]})");
    a.setBool("fast", true);
    // With "fast" set but not "go", one of the first transition's two conditions holds, and that
    // must not be enough to leave "idle".
    a.step(0.1f);
    EXPECT_EQ(name(a), "idle");
    a.setTrigger("go");
    a.step(0.1f);
    EXPECT_EQ(name(a), "run");
    EXPECT_FALSE(a.getBool("go")) << "the transition used the trigger up";
}

TEST_F(AnimatorTest, ATriggerServesOneTransitionAndWaitsUntilOneUsesIt) {
    Animator& a = make(R"({"parameters": [{"name": "flip", "type": "trigger"}],
      "layers": [{"states": [{"name": "a"}, {"name": "b"}, {"name": "c"}],
        "transitions": [
          {"from": "a", "to": "b", "conditions": [{"parameter": "flip"}]},
          {"from": "b", "to": "a", "conditions": [{"parameter": "flip"}]},
          {"from": "c", "to": "a", "exitTime": 0.5}]}]})");
    a.setTrigger("flip");
    a.step(0.1f);
    EXPECT_EQ(name(a), "b");
    // "b" also has a transition on the same trigger; had the first one not used it up, this step
    // would lead back to "a".
    a.step(0.1f);
    EXPECT_EQ(name(a), "b") << "one trigger, one transition";
    // This state's one transition has an exit time and no conditions, so it can fire without
    // touching the trigger set on the next line.
    a.play("c");
    a.setTrigger("flip");
    a.step(0.25f);
    EXPECT_EQ(name(a), "c");
    EXPECT_TRUE(a.getBool("flip")) << "no transition of c uses it: it stays set";
    // Brings "c" to 0.5, its exit time. The move to "a" leaves the trigger set, and "a" uses it on
    // the following step.
    a.step(0.25f);
    EXPECT_EQ(name(a), "a");
    a.step(0.1f);
    EXPECT_EQ(name(a), "b") << "the kept trigger is used by the next state that tests it";
}

TEST_F(AnimatorTest, ExitTimes) {
    Animator& a = make(R"({"parameters": [{"name": "ok", "type": "bool"}],
      "layers": [{"states": [{"name": "once", "length": 2}, {"name": "loop", "length": 1,
        "loop": true},
                             {"name": "done"}, {"name": "late", "length": 1, "loop": true}],
        "transitions": [
          {"from": "once", "to": "done", "exitTime": 0.5, "conditions": [{"parameter": "ok",
            "value": true}]},
          {"from": "loop", "to": "done", "exitTime": 0.5, "conditions": [{"parameter": "ok",
            "value": true}]},
          {"from": "late", "to": "done", "exitTime": 2.5}]}]})");
    // A state that does not loop: the exit time, once reached, stays reached.
    a.setBool("ok", true);
    // The state is 2 seconds long, so half a second is 0.25 of it.
    a.step(0.5f);
    EXPECT_EQ(name(a), "once") << "0.25 of the way; the exit time is not reached";
    a.setBool("ok", false);
    // 1.25 of 2 seconds is 0.625: the exit time has gone by, but the condition was switched off
    // first and holds the state back.
    a.step(0.75f);
    EXPECT_EQ(name(a), "once");
    // The total of 2.75 seconds would be 1.375 of the length; without looping, the time stops at
    // 1.
    a.step(1.5f);
    EXPECT_EQ(a.currentStateInfo().normalizedTime, 1.0f) << "held at its end";
    a.setBool("ok", true);
    // No time passes in this step. The exit time was reached long ago, so the condition turning
    // true is enough to leave.
    a.step(0.0f);
    EXPECT_EQ(name(a), "done");

    // A looping state: only the frames that pass 0.5, 1.5, ... count.
    a.setBool("ok", false);
    a.play("loop");
    // Goes past 0.5 while the condition is false, so this chance is lost.
    a.step(0.625f);
    a.setBool("ok", true);
    // From 0.625 to 0.75: the condition holds now, but no exit point lies within this step, unlike
    // in the state that doesn't loop.
    a.step(0.125f);
    EXPECT_EQ(name(a), "loop") << "0.5 passed while the condition was false";
    a.step(0.625f);
    EXPECT_EQ(name(a), "loop");
    EXPECT_EQ(a.currentStateInfo().normalizedTime, 1.375f) << "grows past 1";
    // From 1.375 to 1.5, the next exit point after the missed 0.5, and this time with the
    // condition true.
    a.step(0.125f);
    EXPECT_EQ(name(a), "done");

    // An exit time beyond 1 on a looping state: once, at that time.
    a.play("late");
    // Runs past 0.5 and 1.5 without leaving: an exit time of 2.5 isn't reduced to its fraction and
    // repeated on each loop.
    a.step(2.375f);
    EXPECT_EQ(name(a), "late");
    a.step(0.125f);
    EXPECT_EQ(name(a), "done");
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndSkipTheirOwnTarget) {
    Animator& a = make(R"({"parameters": [{"name": "dead", "type": "bool"},
        {"name": "again", "type": "trigger"}],
      "layers": [{"states": [{"name": "run", "loop": true}, {"name": "jump"}, {"name": "crash",
        "loop": true}],
        "transitions": [
          {"from": "run", "to": "jump", "exitTime": 0.1},
          {"from": "any", "to": "crash", "conditions": [{"parameter": "dead", "value": true}]},
          {"from": "any", "to": "run", "conditions": [{"parameter": "again"}],
            "canTransitionToSelf": true}]}]})");
    a.setBool("dead", true);
    // Attached to this one state after the controller is loaded, so the journal stays silent about
    // "run" and "jump".
    a.addBehaviour<Recorder>("crash");
    // One step makes two transitions ready: the exit at 0.1 towards "jump" and the "any"
    // transition on "dead". The order between them is what's tested.
    a.step(0.25f);
    EXPECT_EQ(name(a), "crash") << "before the state's own exit-time transition";
    a.step(0.25f);
    a.step(0.25f);
    // The parameter stays true for all three steps, yet there is a single enter: an "any"
    // transition is skipped while its target is the current state, unless it allows a transition
    // to itself.
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter crash", "update crash", "update crash"}))
        << "not re-entered while the condition holds";
    // Has to be cleared first: the transition to "crash" is listed before the one to "run", so
    // once in "run" it would win over the second trigger and lead straight back.
    a.setBool("dead", false);
    a.setTrigger("again");
    a.step(0.1f);
    EXPECT_EQ(name(a), "run");
    EXPECT_NEAR(a.currentStateInfo().normalizedTime, 0.0f, 1e-6f);
    a.setTrigger("again");
    // Shorter than the exit time of 0.1, so "jump" can't interfere. Without the re-entry the time
    // would now read 0.05, not 0.
    a.step(0.05f);
    EXPECT_EQ(name(a), "run") << "re-entered through the self transition";
    EXPECT_NEAR(a.currentStateInfo().normalizedTime, 0.0f, 1e-6f);
}

TEST_F(AnimatorTest, BehavioursHearEnterUpdateExitInOrder) {
    // Each state has the recording behaviour, so the journal shows the full order of calls. The
    // first transition has no duration and switches at once; the second overlaps its two states
    // for 0.25 seconds.
    Animator& a = make(R"({"layers": [{"states": [
        {"name": "idle", "length": 1, "behaviours": ["Recorder"]},
        {"name": "run", "length": 1, "loop": true, "behaviours": ["Recorder"]},
        {"name": "fall", "length": 1, "behaviours": ["Recorder"]}],
      "transitions": [
        {"from": "idle", "to": "run", "exitTime": 0.5},
        {"from": "run", "to": "fall", "exitTime": 0.5, "duration": 0.25}]}]})");
    a.step(0.25f);  // enters the default state
    // 0.25 + 0.25 reaches 0.5. The journal shows an exit and no last update for "idle" in this
    // frame, and an enter without an update for "run".
    a.step(0.25f);  // reaches the exit time
    a.step(0.25f);
    a.step(0.25f);  // run reaches 0.5: fall is entered, run still current
    EXPECT_TRUE(a.isInTransition());
    // The state being left stays the current one until the blend ends, so code that asks for the
    // current state sees the change late.
    EXPECT_EQ(name(a), "run");
    EXPECT_EQ(a.nextStateInfo().name, "fall");
    a.step(0.125f);
    a.step(0.125f);  // the duration has passed: run is left
    a.step(0.125f);
    EXPECT_EQ(name(a), "fall");
    // The new state's clock starts when it is entered, not when the blend ends: three steps of
    // 0.125 make 0.375.
    EXPECT_NEAR(a.currentStateInfo().normalizedTime, 0.375f, 1e-6f);
    // The entries follow the seven steps above in order. A state's enter frame brings it no
    // update, and during the blend the old state is updated before the new one.
    const std::vector<std::string> expected = {
        "enter idle",                  // the first frame
        "exit idle",   "enter run",    // idle's exit time
        "update run",                  //
        "enter fall",  "update run",   // the transition begins
        "update run",  "update fall",  // both play
        "exit run",    "update fall",  // its duration has passed
        "update fall",
    };
    EXPECT_EQ(journal(), expected);
}

TEST_F(AnimatorTest, PlayChangesTheStateAtOnce) {
    Animator& a = make(R"({"layers": [
        {"states": [{"name": "run", "length": 0.5, "loop": true, "behaviours": ["Recorder"]},
                    {"name": "skid", "behaviours": ["Recorder"]},
                    {"name": "warp", "behaviours": ["Redirect"]}, {"name": "other"}]},
        {"name": "Face", "states": [{"name": "blink"}, {"name": "stare"}]}]})");
    a.step(0.25f);
    // A normalised time: 0.25 seconds of a state that lasts 0.5.
    EXPECT_EQ(a.currentStateInfo().normalizedTime, 0.5f);
    // Names the current state without a time, which does nothing: no restart, and no exit or enter
    // in the journal.
    a.play("run");
    EXPECT_EQ(a.currentStateInfo().normalizedTime, 0.5f) << "already playing: it keeps its time";
    // The third argument is a normalised time as well, and giving one forces a restart with a full
    // exit and enter.
    a.play("run", 0, 0.25f);
    EXPECT_EQ(a.currentStateInfo().normalizedTime, 0.25f) << "a time given restarts it there";
    a.play("skid");
    EXPECT_EQ(name(a), "skid");
    EXPECT_EQ(a.currentStateInfo().normalizedTime, 0.0f);
    // Four calls so far, the first step and three plays, but the play that kept its time left no
    // lines, so "run" is entered twice and not three times.
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter run", "exit run", "enter run", "exit run",
                                                   "enter skid"}));

    a.play("stare", 1);
    // Layers keep separate current states: the change in layer 1 leaves layer 0 on "skid".
    EXPECT_EQ(name(a, 1), "stare");
    EXPECT_EQ(name(a), "skid");

    // Entering "warp" plays "other" from inside this call. When the outer call returns it must not
    // put "warp" back.
    a.play("warp");
    EXPECT_EQ(name(a), "other") << "a behaviour that plays from its enter has the last word";

    // Asked twice to show that the same warning is logged once. A layer that doesn't exist gets
    // the same kind of warning, and neither call moves the current state.
    a.play("nowhere");
    a.play("nowhere");
    a.play("run", 5);
    EXPECT_EQ(name(a), "other");
    EXPECT_EQ(engine::log().count("Animator (Thing): no state \"nowhere\" in layer 0"), 1u);
    EXPECT_EQ(engine::log().count("Animator (Thing): no state \"run\" in layer 5"), 1u);
}

TEST_F(AnimatorTest, PlaybackSpeedAndStateSpeedScaleTheFrameTime) {
    Animator& a = make(
        R"({"layers": [{"states": [{"name": "run", "length": 2, "loop": true, "speed": 2}]}]})");
    a.speed = 0.5f;
    // One second at animator speed 0.5 and state speed 2 is one second of state time; over a
    // length of 2 that is 0.5.
    eng.runFrames(60);  // one second of update()
    EXPECT_NEAR(a.currentStateInfo().normalizedTime, 0.5f, 1e-5f);
    a.speed = 0.0f;
    eng.runFrames(60);
    EXPECT_NEAR(a.currentStateInfo().normalizedTime, 0.5f, 1e-5f) << "speed 0 freezes it";
}

TEST_F(AnimatorTest, ParameterMistakesWarnOnceAndChangeNothing) {
    Animator& a = make(R"({"parameters": [{"name": "n", "type": "int", "default": 4}],
                           "layers": [{"states": [{"name": "s"}]}]})");
    // The parameter is an int, so setting it as a bool is refused and its default of 4 survives.
    a.setBool("n", true);
    a.setBool("n", true);
    a.setFloat("missing", 1.0f);
    EXPECT_EQ(a.getInteger("n"), 4);
    // Reading an unknown parameter gives 0. The warning has the same text as the one from
    // setFloat, so it isn't logged a second time.
    EXPECT_EQ(a.getFloat("missing"), 0.0f);
    // Compares the whole log and not just the two lines, so an extra or repeated warning fails the
    // test too.
    EXPECT_EQ(engine::log().texts(),
              (std::vector<std::string>{"Animator (Thing): parameter \"n\" is of another type",
                                        "Animator (Thing): no parameter \"missing\""}));
}

TEST_F(AnimatorTest, BrokenControllersNameTheFileAndPlace) {
    const struct {
        // Each text breaks a single rule and is otherwise a complete controller, apart from the
        // first, which ends in the middle of the list. The place in the error is a JSON pointer
        // with indexes from 0.
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"layers": [)",
         "test.json: /layers/0: not JSON: parse error at line 1, column 13: syntax error while "
         "parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {R"({"layers": []})", "test.json: /layers: expected a non-empty array of layers"},
        {R"({"layer": []})", "test.json: /layer: unknown key"},
        {R"({"layers": [{"states": [{"name": "a", "lenght": 1}]}]})",
         "test.json: /layers/0/states/0/lenght: unknown key"},
        {R"({"layers": [{"states": [{"name": "a", "length": 0}]}]})",
         "test.json: /layers/0/states/0/length: expected a number above 0"},
        {R"({"layers": [{"states": [{"name": "a"}, {"name": "a"}]}]})",
         "test.json: /layers/0/states/1/name: \"a\" is listed twice"},
        {R"({"layers": [{"states": [{"name": "a", "behaviours": ["Nobody"]}]}]})",
         "test.json: /layers/0/states/0/behaviours/0: no state behaviour type \"Nobody\""},
        {R"({"layers": [{"defaultState": "b", "states": [{"name": "a"}]}]})",
         "test.json: /layers/0/defaultState: no state \"b\" in this layer"},
        {R"({"layers": [{"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b",
          "exitTime": 1}]}]})",
         "test.json: /layers/0/transitions/0/to: no state \"b\" in this layer"},
        {R"({"layers": [{"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a"}]}]})",
         "test.json: /layers/0/transitions/0: a transition needs conditions or an exit time"},
        {R"({"layers": [{"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a",
             "conditions": [{"parameter": "x"}]}]}]})",
         "test.json: /layers/0/transitions/0/conditions/0/parameter: no parameter \"x\""},
        {R"({"parameters": [{"name": "x", "type": "int"}], "layers": [{"states": [{"name": "a"}],
             "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "x",
               "mode": "greater", "value": 1.5}]}]}]})",
         "test.json: /layers/0/transitions/0/conditions/0/value: expected a whole number, found a "
         "fraction"},
        {R"({"parameters": [{"name": "x", "type": "bool"}], "layers": [{"states": [{"name": "a"}],
             "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "x",
               "mode": "greater", "value": true}]}]}]})",
         "test.json: /layers/0/transitions/0/conditions/0/mode: a flag is tested with \"equals\" "
         "or \"notEqual\""},
        {R"({"parameters": [{"name": "x", "type": "trigger"}],
          "layers": [{"states": [{"name": "a"}],
             "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "x",
               "value": true}]}]}]})",
         "test.json: /layers/0/transitions/0/conditions/0/value: a trigger takes no value"},
        {R"({"parameters": [{"name": "x", "type": "text"}],
          "layers": [{"states": [{"name": "a"}]}]})",
         "test.json: /parameters/0/type: expected \"trigger\", \"bool\", \"int\" or \"float\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(engine::AnimatorController::parse(c.json, "test.json", error), nullptr) << c.json;
        // The entire message must match, so a change of wording in parse has to be made in this
        // table as well. The first row also contains the JSON parser's own text.
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(AnimatorTest, AComponentLoadsItsControllerByNameWithFreshBehaviours) {
    // An array and not a pointer to a literal, because mkdtemp overwrites the trailing X
    // characters in place.
    char tmp[] = "/tmp/tamberlo-animators-XXXXXX";
    ASSERT_NE(mkdtemp(tmp), nullptr);
    // Taken after mkdtemp has filled in the final name; the path copies the text as it is at this
    // moment.
    const fs::path dir = tmp;
    fs::create_directories(dir / "animators");
    // Component names map to files under the data folder: "door" is read from animators/door.json.
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // loaded.
    std::ofstream(dir / "animators" / "door.json")
        << R"({"parameters": [{"name": "open", "type": "bool"}],
              "layers": [{"states": [{"name": "shut", "behaviours": ["Recorder"]},
                {"name": "ajar"}],
                "transitions": [{"from": "shut", "to": "ajar",
                  "conditions": [{"parameter": "open", "value": true}]}]}]})";
    std::ofstream(dir / "animators" / "broken.json") << "{";
    // Must come before the first spawn, since controller files are looked up under this folder.
    eng.setDataDir(dir.string());

    auto spawn = [&](const std::string& controller) {
        engine::GameObject* o = eng.createObject("Door");
        // The object is switched off before the component is added, because awake would otherwise
        // run before the controller's name is set on it.
        o->setActive(false);
        auto* a = o->addComponent<Animator>();
        a->controller = controller;
        o->setActive(true);  // awake runs now, as after a scene load
        return a;
    };
    Animator* first = spawn("door");
    Animator* second = spawn("door");
    ASSERT_NE(first->controllerData(), nullptr);
    // The same pointer for both: the second animator reuses the data parsed for the first.
    EXPECT_EQ(first->controllerData(), second->controllerData()) << "parsed once";
    // Behaviour objects are not shared even though the controller data is, so state kept in one
    // door's behaviour can't leak into the other's.
    EXPECT_NE(first->getBehaviour<Recorder>(), second->getBehaviour<Recorder>());
    first->setBool("open", true);
    eng.runFrames(1);
    EXPECT_TRUE(first->isInState("ajar"));
    EXPECT_TRUE(second->isInState("shut"));
    // Both states are entered during the frame, in order of creation. The first door enters "shut"
    // and leaves it within the same frame, before the second enters its own; "ajar" has no
    // behaviour and leaves no line.
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter shut", "exit shut", "enter shut"}));

    spawn("broken");
    spawn("broken");
    const std::string broken =
        "Animator (Door): " + (dir / "animators" / "broken.json").string() + ": /: not JSON";
    std::size_t reported = 0;
    // rfind with position 0 tests whether the line starts with the text, and the resulting bool
    // adds 0 or 1 to the count. The rest of the line, the parser's own message, is left unchecked.
    for (const auto& line : engine::log().lines()) reported += line.text.rfind(broken, 0) == 0;
    EXPECT_EQ(reported, 1u) << "reported once";
    fs::remove_all(dir);
}
