/*
 * Detaches the visible body from its runner at wake-up, then eases it towards the runner's
 * position plus an offset in each frame. Without a parent there is nothing to follow and the body
 * stays put.
 */
#include "runners/SmoothNinjaMove.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/scene/Fields.h"
#include "runners/NinjaKembo.h"

using engine::Vec3;

void SmoothNinjaMove::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("tweenFaktor", tweenFaktor);
    v.field("tweenFaktorY", tweenFaktorY);
}

void SmoothNinjaMove::awake() {
    // Both lookups go through the hierarchy, so they must run before setParent(nullptr) cuts the
    // link.
    if (NinjaKembo* runner = getComponentInParent<NinjaKembo>())
        runner->smoothNinjaParent = gameObject();
    engine::Transform* parent = transform().parent();
    follow = parent ? parent->gameObject() : nullptr;
    transform().setParent(nullptr);
    jumpToRunner();
}

void SmoothNinjaMove::onEnable() {
    jumpToRunner();
}

void SmoothNinjaMove::jumpToRunner() {
    if (engine::GameObject* f = follow.get()) transform().setPosition(f->transform().position());
}

void SmoothNinjaMove::update() {
    engine::GameObject* f = follow.get();
    if (!f) return;
    const Vec3 target = f->transform().position();
    if (Vec3::distance(target, transform().position()) > kJumpDistance) jumpToRunner();
    const float dt = engine::time().deltaTime;
    Vec3 p = transform().position();
    // Each frame closes a share of the remaining gap: 20 at 0.02 seconds gives 0.4. A share above
    // 1 would overshoot.
    p.x += (target.x + offset.x - p.x) * tweenFaktor * dt;
    p.y += (target.y + offset.y - p.y) * tweenFaktorY * dt;
    transform().setPosition(p);
}
