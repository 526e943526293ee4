/*
 * Moves the menu camera with named tweens. Enabling starts an endless drift between position1 and
 * position2; each zoom first calls stopMoves, then issues its own move through moveTo. Escape
 * requests a quit through Application.
 */
#include "ui/splash/MainMenuCamra.h"

#include "platform/animation/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/media/Input.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "ui/splash/Application.h"

void MainMenuCamra::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("position1", position1);
    v.field("position2", position2);
    v.field("isLocal", isLocal);
}

void MainMenuCamra::registerOperations() {
    engine::registerOperation<MainMenuCamra>("zoomIn", &MainMenuCamra::zoomIn);
    engine::registerOperation<MainMenuCamra>("zoomOut", &MainMenuCamra::zoomOut);
    engine::registerOperation<MainMenuCamra>("zoomInTriangle", &MainMenuCamra::zoomInTriangle);
}

void MainMenuCamra::onEnable() {
    engine::time().targetFrameRate = 60;
    idle_ = startCoroutine(idleLoop());
}

// Forgets the loop's id, so idling() reports false and stopMoves does not use an old id.
void MainMenuCamra::onDisable() {
    idle_ = 0;
}

void MainMenuCamra::update() {
    if (engine::input().getKey(engine::Key::Escape)) Application::quit();
}

void MainMenuCamra::moveTo(engine::Vec3 to, float seconds) {
    // The tweens move the local position; in world space the target is taken to the parent's.
    if (!isLocal) {
        if (engine::Transform* parent = transform().parent())
            to = parent->inverseTransformPoint(to);
    }
    engine::tweens().moveTo(gameObject(), to, seconds).name(cAMANIM).ease(engine::Ease::InOutQuad);
}

// Each wait is as long as its move, so one leg ends as the next begins: 6 seconds each way, 12 for
// a round. It has no exit of its own.
engine::Task MainMenuCamra::idleLoop() {
    for (;;) {
        moveTo(position1, RANDOM_DURATION);
        co_await engine::waitSeconds(RANDOM_DURATION);
        moveTo(position2, RANDOM_DURATION);
        co_await engine::waitSeconds(RANDOM_DURATION);
    }
}

void MainMenuCamra::stopMoves() {
    // Stopping the tween alone would not be enough: the loop would start its next leg within 6
    // seconds and pull the camera out of the zoom.
    if (idle_) stopCoroutine(idle_);
    idle_ = 0;
    engine::tweens().stop(cAMANIM);
}

void MainMenuCamra::zoomIn() {
    stopMoves();
    moveTo({-0.3f, 0.93f, -10.7f}, 0.3f);
}

// The camera stays at position1 afterwards; the drift starts again only with onEnable.
void MainMenuCamra::zoomOut() {
    stopMoves();
    moveTo(position1, 1.0f);
}

void MainMenuCamra::zoomInTriangle() {
    stopMoves();
    const engine::Vec3 from{-0.3f, 0.93f, -11.07f};
    // Jumps to the starting point in the same space moveTo uses, then glides 1.57 units along z,
    // from -11.07 to -9.5.
    if (isLocal)
        transform().localPosition = from;
    else
        transform().setPosition(from);
    moveTo({-0.3f, 0.93f, -9.5f}, 2.0f);
}
