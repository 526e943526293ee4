/*
 * Drives InputControl and TouchZoneComponent with simulated touches, keys, mouse and controller
 * buttons, and checks which runner takes off or which zone callbacks are heard. InputControlTest
 * queues events in pending_; frame() puts both runners back on the ground, opens the input frame,
 * replays the queue, runs the engine and reports the take-offs as a string. Its results therefore
 * show what one frame of input asked for, not how a jump develops. TouchZoneTest needs no runners:
 * it sends one touch event per frame to a recording zone in front of a camera.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RunnerScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Input.h"
#include "platform/media/Rendering.h"
#include "progression/Scorekeeping.h"
#include "runners/InputControl.h"
#include "runners/NinjaKembo.h"
#include "runners/TouchZoneComponent.h"
#include "sim/FunGridManager.h"

namespace {

using engine::Key;
using engine::TouchPhase;
using engine::Vec2;
using runners_test::RunnerScene;

constexpr float kW = 1280.0f;
constexpr float kH = 720.0f;
// Centres of the two screen halves, x 960 and x 320 on the 1280 wide screen. The right half
// belongs to the first runner, the left half to the second.
const Vec2 kRight{kW * 0.75f, kH * 0.5f};
const Vec2 kLeft{kW * 0.25f, kH * 0.5f};

// Two runners on long flat ground and the level's input.
class InputControlTest : public ::testing::Test {
  protected:
    RunnerScene s;
    // Kept so that frame() can put the runners back on it.
    PlatformComponent* ground = nullptr;

    void SetUp() override {
        engine::input().setScreen(static_cast<int>(kW), static_cast<int>(kH), 96.0f);
        ground = s.platform({-6000, 0}, {6000, 0});
        s.start();
        // Added only after the runners have started. InputControlStart covers the other order,
        // with the input created between them.
        engine::createObject("Input")->addComponent<InputControl>();
        s.engine.frame();
    }

    // Runs one frame with the runners standing on the ground, so that any jump request made
    // during the frame takes them off. Which of them took off, as "" "1" "2" or "12".
    std::string frame() {
        // A runner in the air would refuse or buffer a jump, so both are grounded again each time.
        // That is why a held finger reports a take-off on every call of frame().
        for (NinjaKembo* r : {s.first, s.second}) {
            const float x = r->transform().position().x;
            r->transform().setPosition({x, 0, 0});
            r->platform = ground;
            // The ground starts at x -6000, so the distance along it is x + 6000; a runner at
            // -5150 is 850 along. It has to agree with the position set above.
            r->platformPosition = x + 6000.0f;
            r->speed = {12, 0};
        }
        engine::input().beginFrame();
        // Events must follow beginFrame so that they count as this frame's input. The queue is
        // then emptied, which leaves a later frame() with fingers and keys still down but no new
        // press.
        for (const auto& event : pending_) event(engine::input());
        pending_.clear();
        s.engine.frame();
        std::string out;
        if (RunnerScene::tookOff(*s.first)) out += "1";
        if (RunnerScene::tookOff(*s.second)) out += "2";
        return out;
    }
    // Input events for the next frame, given after its beginFrame as a front end does.
    void touch(int finger, Vec2 pos, TouchPhase phase) {
        // Captures by value, because the event runs later, inside frame(), when the arguments are
        // gone.
        pending_.push_back([=](engine::Input& in) { in.touch(finger, pos, phase); });
    }
    void key(Key k, bool down) {
        pending_.push_back([=](engine::Input& in) { down ? in.keyDown(k) : in.keyUp(k); });
    }
    void mouse(bool down, Vec2 pos) {
        pending_.push_back([=](engine::Input& in) { in.mouseButton(0, down, pos); });
    }

  private:
    // Replayed in the order queued, so a test can lift one finger and put down another within the
    // same frame.
    std::vector<std::function<void(engine::Input&)>> pending_;
};

TEST_F(InputControlTest, EachHalfJumpsItsRunnerWhileTheFingerIsHeld) {
    touch(1, kRight, TouchPhase::Began);
    EXPECT_EQ(frame(), "1");
    EXPECT_EQ(frame(), "1") << "held";
    touch(1, kRight, TouchPhase::Ended);
    EXPECT_EQ(frame(), "");
    touch(2, kLeft, TouchPhase::Began);
    EXPECT_EQ(frame(), "2");
    touch(2, kLeft, TouchPhase::Canceled);
    EXPECT_EQ(frame(), "");
}

TEST_F(InputControlTest, HeldFingerHopsButNeverDoubleJumps) {
    // Without the per-frame resets of frame(): the runner rides, lands and takes off again.
    engine::input().beginFrame();
    // The touch is given once. The loop then only opens new input frames, so the finger counts as
    // held throughout.
    engine::input().touch(1, kRight, TouchPhase::Began);
    for (int i = 0; i < 150; ++i) {
        s.engine.frame();
        engine::input().beginFrame();
    }
    // At least three take-offs show that holding repeats the jump after landing, while the zero
    // double jumps show that holding does nothing extra in the air.
    EXPECT_GE(s.counters().firstNinjaJumps, 3);
    EXPECT_EQ(s.counters().firstNinjaDoubleJumps, 0);
    EXPECT_EQ(s.counters().secondNinjaJumps, 0);
}

// The half follows the finger that was put down last. Lifting an older finger changes nothing, but
// lifting the newest releases the half even with another finger still on it.
TEST_F(InputControlTest, TwoFingersOnOneHalf) {
    const Vec2 other = kLeft + Vec2{50, 0};
    touch(1, kLeft, TouchPhase::Began);
    frame();
    touch(2, other, TouchPhase::Began);
    frame();
    touch(1, kLeft, TouchPhase::Ended);
    EXPECT_EQ(frame(), "2") << "lifting the first finger keeps the half held";
    touch(2, other, TouchPhase::Ended);
    EXPECT_EQ(frame(), "");

    touch(3, kLeft, TouchPhase::Began);
    frame();
    touch(4, other, TouchPhase::Began);
    frame();
    touch(4, other, TouchPhase::Ended);
    EXPECT_EQ(frame(), "") << "lifting the second releases it, the first still down";
}

TEST_F(InputControlTest, MiddleLineIsALeftTapButARightHeldFinger) {
    // At x 640 the new tap goes to the second runner and the held finger to the first, so the
    // first frame gives both. The next frame has no new tap, which leaves the first runner alone.
    touch(1, {kW * 0.5f, kH * 0.5f}, TouchPhase::Began);
    EXPECT_EQ(frame(), "12");
    EXPECT_EQ(frame(), "1");
}

// Positions are fractions of the screen with y growing upwards. The corner at (128, 648) sends no
// jump, whereas (128, 576) and (256, 648) already count as the left half. During the tutorial the
// corner jumps like the rest of that half.
TEST_F(InputControlTest, PauseCornerOutsideTheTutorial) {
    const struct {
        const char* what;
        bool tutorial;
        Vec2 pos;
        std::string jumped;
        bool logged;
    } cases[] = {
        {"corner", false, {kW * 0.1f, kH * 0.9f}, "", true},
        {"corner in the tutorial", true, {kW * 0.1f, kH * 0.9f}, "2", false},
        {"below the corner", false, {kW * 0.1f, kH * 0.8f}, "2", false},
        {"right of the corner", false, {kW * 0.2f, kH * 0.9f}, "2", false},
        {"top right corner", false, {kW * 0.9f, kH * 0.9f}, "1", false},
    };
    int finger = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scorekeeping::tutorialLevel = c.tutorial;
        // Cleared for each case, or the message from the first one would still be found in the
        // later ones.
        engine::log().clear();
        touch(finger, c.pos, TouchPhase::Began);
        EXPECT_EQ(frame(), c.jumped);
        EXPECT_EQ(frame(), c.jumped) << "held";
        EXPECT_EQ(engine::log().contains("ikkje hopp på pauseknappen"), c.logged);
        touch(finger, c.pos, TouchPhase::Ended);
        frame();
        ++finger;
    }
}

TEST_F(InputControlTest, PauseHoldsTapsAndFingersUntilResumed) {
    Scorekeeping::pause();
    touch(1, kRight, TouchPhase::Began);
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(frame(), "");
    Scorekeeping::resume();
    // The tap itself is two frames old by now, so this take-off comes from the finger still being
    // held.
    EXPECT_EQ(frame(), "1") << "the finger put down during the pause hops from now on";

    // Finger 1 is still down on the right, so the empty result covers a held finger as well as the
    // new left tap. Finger 2 is lifted before the flag drops, so it cannot jump in the next round.
    for (bool* halt : {&Scorekeeping::gameover, &Scorekeeping::victory}) {
        *halt = true;
        touch(2, kLeft, TouchPhase::Began);
        EXPECT_EQ(frame(), "");
        touch(2, kLeft, TouchPhase::Ended);
        frame();
        *halt = false;
    }
}

TEST_F(InputControlTest, TutorialInstructionsWaitForTheirHalf) {
    Scorekeeping::tutorialLevel = true;
    // The scorekeeper holds the track and waits for a right tap.
    Scorekeeping::firstInstruction = true;
    FunGridManager::paused = true;
    touch(1, kLeft, TouchPhase::Began);
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(frame(), "") << "a finger held during the wait sends nothing";
    EXPECT_TRUE(Scorekeeping::firstInstruction);
    touch(1, kLeft, TouchPhase::Ended);
    touch(2, kRight, TouchPhase::Began);
    // The right tap does everything in one frame: it ends the wait, marks the instruction as
    // shown, lets the track move and still makes the runner jump.
    EXPECT_EQ(frame(), "1");
    EXPECT_FALSE(Scorekeeping::firstInstruction);
    EXPECT_TRUE(Scorekeeping::firstInstructionShown);
    EXPECT_FALSE(FunGridManager::paused);
    touch(2, kRight, TouchPhase::Ended);
    frame();

    // Then the left one: right taps do nothing until it is answered.
    Scorekeeping::secondInstruction = true;
    FunGridManager::paused = true;
    touch(3, kRight, TouchPhase::Began);
    EXPECT_EQ(frame(), "");
    touch(3, kRight, TouchPhase::Ended);
    touch(4, kLeft, TouchPhase::Began);
    EXPECT_EQ(frame(), "2");
    EXPECT_FALSE(Scorekeeping::secondInstruction);
    EXPECT_TRUE(Scorekeeping::secondInstructionShown);
    EXPECT_FALSE(FunGridManager::paused);
}

// Unlike a finger, a key jumps only in the frame it goes down. The left arrow serves the second
// runner and the right arrow the first, matching the screen halves.
TEST_F(InputControlTest, KeysTapOncePerPress) {
    const struct {
        Key key;
        std::string jumped;
    } cases[] = {{Key::LeftArrow, "2"}, {Key::RightArrow, "1"}};
    for (const auto& c : cases) {
        key(c.key, true);
        EXPECT_EQ(frame(), c.jumped);
        EXPECT_EQ(frame(), "") << "held keys do not repeat";
        key(c.key, false);
        EXPECT_EQ(frame(), "");
    }
}

TEST_F(InputControlTest, MouseButtonIsOneMoreFinger) {
    mouse(true, kLeft);
    EXPECT_EQ(frame(), "2");
    EXPECT_EQ(frame(), "2") << "held";
    mouse(false, kLeft);
    EXPECT_EQ(frame(), "");
}

TEST_F(InputControlTest, ControllerButtonsOnlyWhileConnected) {
    // Returns the take-offs of the press frame only. The release gets a frame of its own, so that
    // the next press counts as new.
    auto press = [&](Key k) {
        key(k, true);
        const std::string jumped = frame();
        key(k, false);
        frame();
        return jumped;
    };
    EXPECT_EQ(press(Key::JoystickButton0), "");

    engine::input().setJoystickNames({"pad"});
    for (int i = 0; i < 70; ++i) frame();  // the poll looks once a second
    EXPECT_TRUE(engine::log().contains("Joysticks Connected: 1"));
    EXPECT_EQ(press(Key::JoystickButton0), "1");
    EXPECT_EQ(press(Key::JoystickButton1), "2");

    engine::input().setJoystickNames({});
    // Emptying the name list is not enough by itself; the buttons go dead once the poll has
    // noticed.
    for (int i = 0; i < 70; ++i) frame();
    EXPECT_TRUE(engine::log().contains("Joystick Disconnected"));
    EXPECT_EQ(press(Key::JoystickButton0), "");
}

TEST(InputControlStart, FindsTheLeaderWhenStartedBetweenTheRunners) {
    // The first runner has already moved to its start place, the second has not.
    RunnerScene s;
    s.platform({-6000, 0}, {6000, 0});
    // Runner a begins at 100 and b at 50, so a leads. Once a stands at its start place, x -5150,
    // comparing positions would wrongly put b ahead.
    s.start(100, 50, [] { engine::createObject("Input")->addComponent<InputControl>(); });
    ASSERT_EQ(s.a->kemboNumber, 0);
    engine::input().beginFrame();
    engine::input().touch(1, kRight, TouchPhase::Began);
    s.engine.frame();
    EXPECT_TRUE(RunnerScene::tookOff(*s.a));
    EXPECT_FALSE(RunnerScene::tookOff(*s.b));
}

// A zone in front of a camera; touches are turned into world points at the zone's depth.
class TouchZoneTest : public ::testing::Test {
  protected:
    // Writes each callback as a word with a trailing space, so one string comparison checks both
    // which callbacks came and their order.
    struct Recorder : TouchZoneComponent {
        std::string heard;
        void touchStart() override { heard += "start "; }
        void touchUp() override { heard += "up "; }
        void touchCancel() override { heard += "cancel "; }
    };

    engine::Engine engine;
    Recorder* zone = nullptr;

    void SetUp() override {
        engine::input().setScreen(static_cast<int>(kW), static_cast<int>(kH), 96.0f);
        engine::GameObject* cam = engine::createObject("Camera");
        cam->tag = "MainCamera";
        // The camera is 1000 in front of the zone and centred on it, so the middle of the screen
        // falls inside the square and the pixel (10, 10) falls outside.
        cam->transform().localPosition = {0, 0, -1000};
        cam->addComponent<engine::Camera>();
        // Covers the middle of the screen.
        engine::GameObject* o = engine::createObject("Button");
        o->addComponent<EdgeOutline>()->points = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
        zone = o->addComponent<Recorder>();
        engine.frame();
    }

    void touchFrame(int finger, Vec2 pos, TouchPhase phase) {
        engine::input().beginFrame();
        engine::input().touch(finger, pos, phase);
        engine.frame();
    }
};

TEST_F(TouchZoneTest, TouchesThatBeginInsideEndAsUpOrCancel) {
    const Vec2 inside{kW * 0.5f, kH * 0.5f};
    const Vec2 outside{10, 10};
    // Where the touch began decides whether the zone hears it at all; where it ends decides
    // between up and cancel. A touch that slides in from outside stays silent, and one that slides
    // out gives a single cancel.
    const struct {
        Vec2 begin, end;
        TouchPhase endPhase;
        std::string heard;
    } cases[] = {
        {inside, inside, TouchPhase::Ended, "start up "},
        {inside, outside, TouchPhase::Ended, "start cancel "},
        {inside, outside, TouchPhase::Canceled, "start cancel "},
        {outside, inside, TouchPhase::Ended, ""},
    };
    for (const auto& c : cases) {
        zone->heard.clear();
        touchFrame(3, c.begin, TouchPhase::Began);
        touchFrame(3, c.end, TouchPhase::Moved);
        touchFrame(3, c.end, c.endPhase);
        EXPECT_EQ(zone->heard, c.heard);
    }
}

TEST_F(TouchZoneTest, OnlyTheFingerThatBeganInsideEndsIt) {
    const Vec2 inside{kW * 0.5f, kH * 0.5f};
    touchFrame(1, inside, TouchPhase::Began);
    // Finger 1 gets no event here and so stays down while finger 2 taps outside. The zone must not
    // take the end of finger 2 for its own.
    engine::input().beginFrame();
    engine::input().touch(2, {10, 10}, TouchPhase::Began);
    engine.frame();
    touchFrame(2, {10, 10}, TouchPhase::Ended);
    EXPECT_EQ(zone->heard, "start ");
    touchFrame(1, inside, TouchPhase::Ended);
    EXPECT_EQ(zone->heard, "start up ");
}

}  // namespace
