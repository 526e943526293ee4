/*
 * Keeps a canvas's shown state, its timers and its optional animator in step. Showing or hiding
 * sets the state first and then calls a hook for derived classes; the per-frame step advances the
 * matching timer and finishes a delayed hide.
 */
#include "ui/CanvasController.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/interface/Canvas.h"
#include "platform/scene/Fields.h"

void CanvasController::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("showTransition", showTransition);
    v.field("hideTransition", hideTransition);
    v.field("show", show);
    v.field("showTime", showTime);
    v.field("showDelay", showDelay);
    v.field("hideTime", hideTime);
    v.field("canvasDisableOnHideTime", canvasDisableOnHideTime);
    v.field("canvas", canvas);
    v.field("animator", animator);
}

// A canvas that starts hidden is just disabled: neither hook runs. One that starts shown goes
// through showCanvas, so onShowingCanvas does run.
void CanvasController::awake() {
    if (!canvas) canvas = getComponent<engine::Canvas>();
    if (!animator) animator = getComponent<engine::Animator>();
    if (!show) {
        setCanvasEnabled(false);
    } else {
        showCanvas(showTransition);
        showAnimation();
    }
}

bool CanvasController::canvasEnabled() const {
    const engine::Canvas* c = canvas.get();
    return c && c->enabled();
}

void CanvasController::setCanvasEnabled(bool enabled) {
    if (engine::Canvas* c = canvas.get()) c->setEnabled(enabled);
}

void CanvasController::showCanvas(bool transition) {
    showTime = 0.0f;
    show = true;
    setCanvasEnabled(true);
    showTransition = transition;
    // Called last, so an override sees the new flags and an enabled canvas.
    onShowingCanvas();
}

void CanvasController::hideCanvas(bool transition) {
    hideTime = 0.0f;
    show = false;
    hideTransition = transition;
    // With a transition the canvas stays enabled here, and baseStep disables it later.
    if (!transition) setCanvasEnabled(false);
    onHidingCanvas();
}

void CanvasController::showAnimation() {
    if (engine::Animator* a = animator.get()) {
        setCanvasEnabled(true);
        a->setBool("show", true);
    }
}

void CanvasController::hideAnimation() {
    if (engine::Animator* a = animator.get()) a->setBool("show", false);
}

void CanvasController::baseStep() {
    const float dt = engine::Engine::get().time().deltaTime;
    if (show) {
        setCanvasEnabled(true);
        showTime += dt;
        return;
    }
    // With a limit of 0.5 and steps of 0.25 s, the second step after a hide disables the canvas. A
    // limit of 0 leaves it enabled.
    hideTime += dt;
    if (canvasDisableOnHideTime > 0.0f && hideTime >= canvasDisableOnHideTime)
        setCanvasEnabled(false);
}
