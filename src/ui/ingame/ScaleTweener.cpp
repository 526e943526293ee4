/*
 * Scales an object between its hidden and shown sizes, using the progress and direction supplied
 * by NewUITweener.
 */
#include "ui/ingame/ScaleTweener.h"

#include "platform/core/Transform.h"
#include "platform/interface/RectTransform.h"
#include "platform/scene/Fields.h"

void ScaleTweener::describe(engine::FieldVisitor& v) {
    NewUITweener::describe(v);
    v.field("initScale", initScale);
    v.field("hideScale", hideScale);
    v.field("rectTransform", rectTransform);
}

void ScaleTweener::awake() {
    if (!rectTransform) rectTransform = getComponent<engine::RectTransform>();
    NewUITweener::awake();
}

// The shown scale is read from the transform and replaces any value loaded into initScale, so this
// has to run before tween first changes the scale.
void ScaleTweener::start() {
    initScale = transform().localScale;
}

void ScaleTweener::tween(bool towardsShown, float t) {
    const engine::Vec3 from = towardsShown ? hideScale : initScale;
    const engine::Vec3 to = towardsShown ? initScale : hideScale;
    // Each axis is blended separately: from 0 to 2 at t = 0.25 gives 0.5, and a t above 1
    // overshoots the target.
    transform().localScale = {LerpUnclamped(from.x, to.x, t), LerpUnclamped(from.y, to.y, t),
                              LerpUnclamped(from.z, to.z, t)};
}
