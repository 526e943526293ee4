/*
 * Counts unpaused fixed steps and destroys its object once maxLifetime steps have gone before:
 * with 3, on the fourth.
 */
#include "presentation/Smoke.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/scene/Fields.h"
#include "sim/FunGridManager.h"

void Smoke::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("maxLifetime", maxLifetime);
    v.field("lifetime", lifetime);
    v.field("animator", animator);
}

void Smoke::start() {
    animator = getComponentInChildren<engine::Animator>();
    if (animator) playSpeed_ = animator->speed;
}

void Smoke::fixedUpdate() {
    if (FunGridManager::paused) return;
    // An animator found stopped on an unpaused step gets back the speed noted in start.
    if (engine::Animator* anim = animator.get(); anim && anim->speed == 0.0f)
        anim->speed = playSpeed_;
    const std::int32_t lived = lifetime++;
    if (lived >= maxLifetime) engine::destroy(gameObject());
}
