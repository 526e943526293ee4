/*
 * Gives the object its first alpha, then leaves the fade to a tween owned by that object.
 */
#include "presentation/FadeOut.h"

#include "platform/animation/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Fields.h"
#include "presentation/WipeHelpers.h"

void FadeOut::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("fromValue", fromValue);
    v.field("toValue", toValue);
    v.field("duration", duration);
    v.field("startDelay", startDelay);
}

void FadeOut::start() {
    engine::GameObject* o = gameObject();
    // Set here because the tween waits for startDelay; until then the object would show its old
    // alpha.
    setObjectAlpha(*o, fromValue);
    engine::tweens()
        .value(
            fromValue, toValue, duration, [o](float v) { setObjectAlpha(*o, v); }, o)
        .delay(startDelay);
}
