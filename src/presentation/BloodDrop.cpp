/*
 * Carries a drop of blood through the air and decides, where it meets a platform, whether it
 * settles there or falls on. Both init overloads only store the launch speed; the first unpaused
 * fixedUpdate copies it into the physics state, so init has to come before that step. A drop that
 * settles can spawn smaller drops of the same class, which take the same path.
 */
#include "presentation/BloodDrop.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneLoader.h"
#include "sim/FunGridManager.h"
#include "sim/PlatformComponent.h"

using engine::Vec2;

namespace {
constexpr float kEndMargin = 8.0f;  // drops do not settle this close to a platform's end
// A drop this far below the lowest track is out of sight and can meet nothing again.
constexpr float kRetireDepth = 2000.0f;
}  // namespace

void BloodDrop::describe(engine::FieldVisitor& v) {
    PhysicsComponent::describe(v);
    v.field("initSpeed", initSpeed);
    v.field("initialized", initialized);
    v.field("bigdrop", bigdrop);
    v.field("bloodDropPrefab", bloodDropPrefab);
    v.field("animator", animator);
}

void BloodDrop::awake() {
    PhysicsComponent::awake();
    if (!animator) animator = getComponentInChildren<engine::Animator>(true);
}

void BloodDrop::play(const char* state) {
    if (engine::Animator* a = animator.get()) a->play(state);
}

void BloodDrop::start() {
    PhysicsComponent::start();
    play("bloodair");
}

void BloodDrop::init(Vec2 speed) {
    initSpeed = speed;
    play("bloodair");
}

void BloodDrop::init(Vec2 speed, float scale) {
    initSpeed = speed;
    transform().localScale = engine::Vec3{scale, scale, 1.0f};
    play("bloodair");
    bigdrop = false;
}

void BloodDrop::fixedUpdate() {
    if (FunGridManager::paused) return;
    PhysicsComponent::fixedUpdate();
    if (!initialized) {
        // The base step has already run once, before the launch speed applies, so any platform it
        // found is let go and its speed replaced.
        initialized = true;
        platform = nullptr;
        speed = initSpeed;
        platformTouchPoint = Vec2{0.0f, engine::random().range(-1.0f, 1.0f)};
        return;
    }
    if (fallenForGood(kRetireDepth)) engine::destroy(gameObject());
}

void BloodDrop::platformCollision() {
    const PlatformComponent* p = platform.get();
    const float length = p && p->polyLine ? p->polyLine->totalLength : 0.0f;
    // On a platform of length 100 a drop settles from 8 to 92; one shorter than 16, or without a
    // line (length 0), holds none.
    if (p && !p->isKind("sprett") && platformPosition >= kEndMargin &&
        platformPosition <= length - kEndMargin) {
        play("bloodhit");
        platformSpeedChangeFactor = 0.5f;
        // Every hit drop splashes; a droplet only one time in ten, so splashes die out.
        if (bigdrop || engine::random().range(0, 10) == 0) splash();
        return;
    }
    // No place to settle: the drop leaves the platform and moves on by one step of its speed.
    platform = nullptr;
    const engine::Vec3 at = transform().position();
    updatePosition(Vec2{at.x + speed.x, at.y + speed.y});
}

void BloodDrop::splash() {
    if (bloodDropPrefab.empty()) return;
    engine::Random& rng = engine::random();
    const engine::Vec3 at = transform().position();
    // The upper bound is left out, so a splash makes 0 to 3 droplets.
    const int droplets = rng.range(0, 4);
    for (int i = 0; i < droplets; ++i) {
        engine::GameObject* o =
            engine::instantiate(bloodDropPrefab.name, engine::Vec3{at.x, at.y + 10.0f, 0.0f});
        BloodDrop* drop = o ? o->getComponent<BloodDrop>() : nullptr;
        if (!drop) continue;
        const float vx = rng.range(-5.0f, 5.0f);
        const float vy = rng.range(3.0f, 9.0f);
        // This overload clears bigdrop, so a droplet splashes at one landing in ten, making on
        // average 1.5 * 0.1 = 0.15 more.
        drop->init(Vec2{vx, vy}, 0.5f);
    }
}
