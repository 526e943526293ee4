#include "runners/InputControl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Input.h"
#include "progression/Scorekeeping.h"
#include "runners/NinjaKembo.h"
#include "sim/FunGridManager.h"

namespace {
float screenWidth() {
    return static_cast<float>(engine::input().screenWidth());
}
float screenHeight() {
    return static_cast<float>(engine::input().screenHeight());
}
}  // namespace

void InputControl::awake() {
    startCoroutine(controllerPoll());
}

void InputControl::start() {
    const std::vector<NinjaKembo*> runners = engine::findObjectsOfType<NinjaKembo>();
    if (runners.size() < 2) {
        if (runners.size() == 1) ninja1 = runners[0];
        return;
    }
    NinjaKembo* a = runners[0];
    NinjaKembo* b = runners[1];
    const bool firstLeads = NinjaKembo::firstFoundLeads(*a, *b);
    ninja1 = firstLeads ? a : b;
    ninja2 = firstLeads ? b : a;
}

void InputControl::update() {
    touchUpdate();
    desktopUpdate();
}

bool InputControl::levelHalted() {
    return Scorekeeping::paused || Scorekeeping::gameover || Scorekeeping::victory;
}

bool InputControl::inPauseCorner(engine::Vec2 pos) {
    return !Scorekeeping::tutorialLevel && pos.x < screenWidth() * 0.15f &&
           pos.y > screenHeight() * 0.85f;
}

void InputControl::fingerBegan(int fingerId, engine::Vec2 pos) {
    touching(pos);
    // A finger on the pause button is not holding the left half: it would jump the runner the
    // tap was kept from jumping.
    if (inPauseCorner(pos)) return;
    // The middle line itself is a left tap but a right held finger.
    if (pos.x < screenWidth() * 0.5f) {
        leftFingerId = fingerId;
        leftIsDown = true;
    } else {
        rightFingerId = fingerId;
        rightIsDown = true;
    }
}

void InputControl::fingerEnded(int fingerId) {
    if (fingerId == rightFingerId) rightIsDown = false;
    if (fingerId == leftFingerId) leftIsDown = false;
}

void InputControl::touchUpdate() {
    const engine::Input& in = engine::input();
    for (const engine::Touch& t : in.touches()) {
        switch (t.phase) {
            case engine::TouchPhase::Began:
                fingerBegan(t.fingerId, t.position);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                fingerEnded(t.fingerId);
                break;
            default:
                break;
        }
    }
    // The primary mouse button is one more finger: a press taps, holding hops, and like a held
    // finger it never double-jumps. A front end that already reports the mouse as that finger's
    // touch is not counted twice.
    const bool mouseIsTouch =
        std::any_of(in.touches().begin(), in.touches().end(),
                    [](const engine::Touch& t) { return t.fingerId == kMouseFingerId; });
    if (!mouseIsTouch) {
        if (in.getMouseButtonDown(0)) fingerBegan(kMouseFingerId, in.mousePosition());
        if (in.getMouseButtonUp(0)) fingerEnded(kMouseFingerId);
    }

    // While the track stands still (a pause, or a tutorial instruction waiting for its tap) held
    // fingers wait too; a finger still down when it moves again hops from then on.
    if (levelHalted() || FunGridManager::paused) return;
    if (leftIsDown && ninja2) ninja2->jump(true, false);
    if (rightIsDown && ninja1) ninja1->jump(true, false);
}

void InputControl::desktopUpdate() {
    const engine::Input& in = engine::input();
    const float w = screenWidth();
    const float h = screenHeight();
    if (in.getKeyDown(engine::Key::LeftArrow)) touching({w * 0.4f, 10.0f});
    if (in.getKeyDown(engine::Key::RightArrow)) touching({w * 0.6f, 10.0f});
    // R restarts the attempt; Space, which players press to jump, never does.
    if (in.getKeyUp(engine::Key::R)) {
        if (Scorekeeping* keeper = Scorekeeping::Instance()) keeper->reload(0.0f);
    }
    if (connected) {
        if (in.getKeyDown(engine::Key::JoystickButton0)) touching({w * 0.75f, h * 0.5f});
        if (in.getKeyDown(engine::Key::JoystickButton1)) touching({w * 0.25f, h * 0.5f});
    }
}

void InputControl::touching(engine::Vec2 pos) {
    if (levelHalted()) return;
    if (pos.x > screenWidth() * 0.5f) {
        if (Scorekeeping::firstInstruction) {
            Scorekeeping::firstInstruction = false;
            Scorekeeping::firstInstructionShown = true;
            Scorekeeping::rightTouchSpotPressed();
        }
        if (Scorekeeping::secondInstruction) return;  // the tutorial waits for the left spot
        if (ninja1) ninja1->jump(false, false);
        return;
    }
    if (inPauseCorner(pos)) {
        engine::log().message("ikkje hopp på pauseknappen");
        return;
    }
    if (Scorekeeping::secondInstruction) {
        Scorekeeping::secondInstruction = false;
        Scorekeeping::secondInstructionShown = true;
        Scorekeeping::leftTouchSpotPressed();
    }
    if (Scorekeeping::firstInstruction) return;
    if (ninja2) ninja2->jump(false, false);
}

engine::Task InputControl::controllerPoll() {
    for (;;) {
        const std::size_t sticks = engine::input().joystickNames().size();
        if (connected && sticks == 0) {
            connected = false;
            engine::log().message("Joystick Disconnected");
        } else if (!connected && sticks > 0) {
            connected = true;
            engine::log().message("Joysticks Connected: " + std::to_string(sticks));
        }
        co_await engine::waitSeconds(1.0f);
    }
}
