/*
 * Both components take a coordinate from another object every frame and keep their own others;
 * with nothing to follow they stay put.
 */
#include "presentation/Followers.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/interface/RectTransform.h"
#include "platform/scene/Fields.h"

void InheritPosition::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("rect", rect);
    v.field("old", old);
    v.field("multi", multi);
}

void InheritPosition::update() {
    engine::RectTransform* moved = rect ? rect.get() : getComponent<engine::RectTransform>();
    if (!moved || !old) return;
    moved->anchoredPosition = {multi * old->anchoredPosition.x, moved->anchoredPosition.y};
}

void FollowYCoord::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("target", target);
}

void FollowYCoord::update() {
    if (!target) return;
    const engine::Vec3 p = transform().position();
    const float ty = std::min(kCeiling, target->transform().position().y);
    // Closes 5% of the gap per frame, from a point 0.12 higher: at 10 with a target of 20 it moves
    // to 10.614. It therefore comes to rest 2.28 above the capped target height.
    transform().setPosition({p.x, engine::lerp(p.y + 0.12f, ty, 0.05f), p.z});
}
