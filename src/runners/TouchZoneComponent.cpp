/*
 * Turns the input's touch list into start, up and cancel reactions. A touch beginning inside the
 * zone is remembered by its finger id, and an end is acted on only for that finger.
 */
#include "runners/TouchZoneComponent.h"

#include "platform/core/Transform.h"
#include "platform/media/Input.h"
#include "platform/media/Rendering.h"

void TouchZoneComponent::update() {
    touchUpdate();
}

void TouchZoneComponent::touchUpdate() {
    for (const engine::Touch& t : engine::input().touches()) {
        switch (t.phase) {
            case engine::TouchPhase::Began:
                touchCheck(t.position, t.fingerId);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                endCheck(t.position, t.fingerId);
                break;
            default:
                break;
        }
    }
}

bool TouchZoneComponent::worldPoint(engine::Vec2 screenTouch, engine::Vec2& out) const {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    // Distance from camera to zone along z: a zone at 0 and a camera at -10 give 10.
    const float depth = transform().position().z - cam->transform().position().z;
    out = cam->screenToWorldPoint({screenTouch.x, screenTouch.y, depth}).xy();
    return true;
}

void TouchZoneComponent::touchCheck(engine::Vec2 screenTouch, int fId) {
    engine::Vec2 p;
    // worldPoint has to run first because it fills p; a miss leaves the remembered finger alone.
    if (!worldPoint(screenTouch, p) || !containsPoint(p)) return;
    fingerId = fId;
    touching = true;
    touchStart();
}

void TouchZoneComponent::endCheck(engine::Vec2 screenTouch, int fId) {
    // The id alone is not enough: it starts at 0 and keeps its value after a release.
    if (fId != fingerId || !touching) return;
    engine::Vec2 p;
    // Without a camera the end cannot be placed; it cannot have been inside.
    if (worldPoint(screenTouch, p) && containsPoint(p))
        touchUp();
    else
        touchCancel();
    touching = false;
}
