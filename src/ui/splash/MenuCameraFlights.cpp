#include "ui/splash/MenuCameraFlights.h"

#include <cmath>

#include "platform/animation/Tween.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Fields.h"
#include "sim/FunGridComponent.h"
#include "ui/splash/MainMenuCamra.h"

using engine::Ease;
using engine::Vec3;

namespace {
constexpr const char* kFlight = "CAM_FLIGHT";
}

void CameraFlightTrigger::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("mainCamera", mainCamera);
    v.field("size", size);
}

void CameraFlightTrigger::update() {
    const Vec3 c = transform().position();
    bool inside = false;
    for (FunGridComponent* body : engine::Engine::get().findObjectsOfType<FunGridComponent>()) {
        const Vec3 p = body->transform().position();
        if (std::abs(p.x - c.x) <= size.x * 0.5f && std::abs(p.y - c.y) <= size.y * 0.5f) {
            inside = true;
            break;
        }
    }
    // Contact is the moment of entering; a body resting inside does not fire again.
    if (inside && !occupied_ && mainCamera) {
        // Two moves on one camera would pull against each other.
        if (auto* drift = mainCamera->getComponent<MainMenuCamra>()) drift->stopMoves();
        onContact();
    }
    occupied_ = inside;
}

void CameraFlightTrigger::rotateTo(Vec3 euler, float seconds, float delay, Ease curve) {
    engine::tweens().rotateTo(mainCamera.get(), euler.z, seconds).delay(delay).ease(curve);
}

void MainMenuMoveCameraRight::onContact() {
    engine::tweens().moveTo(mainCamera.get(), {16.95f, 2.83f, -9.84f}, 5.0f).ease(Ease::InOutCubic);
    rotateTo({359.7001f, 1.510056f, 1.0f}, 3.0f, 1.3f, Ease::InOutSpring);
}

void MainMenuMoveCamraLeft::onContact() {
    startCoroutine(positions());
    startCoroutine(rotations());
}

// Each leg starts as the wait after the one before ends; the last cuts the second short, so it
// stops the second instead of letting two moves pull at the camera.
engine::Task MainMenuMoveCamraLeft::positions() {
    engine::Tweens& t = engine::tweens();
    engine::GameObject* cam = mainCamera.get();
    t.moveTo(cam, {15.8f, 2.47f, -5.5f}, 1.3f).ease(Ease::Linear).name(kFlight);
    co_await engine::waitSeconds(1.3f);
    t.stop(kFlight);
    t.moveTo(cam, {27.05f, 0.9f, -4.9f}, 3.5f).ease(Ease::InOutCubic).name(kFlight);
    co_await engine::waitSeconds(3.2f);
    t.stop(kFlight);
    t.moveTo(cam, {27.05f, -1.0f, 0.0f}, 3.0f).ease(Ease::InOutCubic).name(kFlight);
}

engine::Task MainMenuMoveCamraLeft::rotations() {
    // The first rotation has no duration: the camera takes it at once.
    if (mainCamera) mainCamera->transform().setRotation(1.0f);
    rotateTo({359.7001f, -7.13f, 1.0f}, 1.3f, 0.0f, Ease::Linear);
    co_await engine::waitSeconds(1.3f);
    rotateTo({359.7001f, 2.0f, 1.0f}, 1.9f, 0.0f, Ease::OutCubic);
    co_await engine::waitSeconds(1.9f);
    rotateTo({359.7001f, -3.0f, 1.0f}, 1.1f, 0.0f, Ease::InCubic);
    co_await engine::waitSeconds(1.1f);
    rotateTo({370.0f, 10.0f, 1.0f}, 1.5f, 0.0f, Ease::InCubic);
}
