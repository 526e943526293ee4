#include "presentation/Pikselpartikkel.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/media/Rendering.h"
#include "platform/scene/Fields.h"
#include "sim/FunGridManager.h"
#include "sim/PlatformComponent.h"

using engine::Vec2;

namespace {
// Particles do not settle this close to a platform's end: they would hang over the edge.
constexpr float kEndMargin = 8.0f;
// Debris that fell this far below the lowest track is out of sight and can meet nothing again;
// it would otherwise fall for the rest of its long life.
constexpr float kRetireDepth = 2000.0f;

// No position qualifies on a platform shorter than 16, or on one without a polyline, whose length
// counts as 0.
bool awayFromEnds(const PlatformComponent& p, float t) {
    const float length = p.polyLine ? p.polyLine->totalLength : 0.0f;
    return t >= kEndMargin && t <= length - kEndMargin;
}
}  // namespace

void Pikselpartikkel::describe(engine::FieldVisitor& v) {
    PhysicsComponent::describe(v);
    v.field("sprites", sprites);
    v.field("initColor", initColor);
    v.field("initSpeed", initSpeed);
    v.field("initialized", initialized);
    v.field("maxLifetime", maxLifetime);
    v.field("lifetime", lifetime);
    v.field("minScale", minScale);
    v.field("maxScale", maxScale);
}

engine::SpriteRenderer* Pikselpartikkel::renderer() {
    // The lookup is repeated while the reference is empty, so callers must still check for null.
    if (!sr_) sr_ = getComponentInChildren<engine::SpriteRenderer>(true);
    return sr_.get();
}

void Pikselpartikkel::awake() {
    PhysicsComponent::awake();
    // Invisible until the first step gives it its size.
    transform().localScale = engine::Vec3{0.0f, 0.0f, 0.0f};
}

void Pikselpartikkel::init(engine::Rgba color, Vec2 speed) {
    initColor = color;
    initSpeed = speed;
}

// Life is in fixed steps; a negative value turns ageing off, so the particle does not expire by
// itself.
void Pikselpartikkel::init(engine::Rgba color, Vec2 speed, std::int32_t life) {
    init(color, speed);
    maxLifetime = life;
}

void Pikselpartikkel::init(engine::Rgba color, Vec2 speed, std::int32_t life, float minS,
                           float maxS) {
    init(color, speed, life);
    minScale = minS;
    maxScale = maxS;
}

void Pikselpartikkel::init(engine::Rgba color, Vec2 speed, std::int32_t life, float minS,
                           float maxS, Vec2 accel) {
    init(color, speed, life, minS, maxS);
    acceleration = accel;
}

void Pikselpartikkel::init(engine::Rgba color, Vec2 speed, std::int32_t life, Vec2 accel) {
    init(color, speed, life);
    acceleration = accel;
}

void Pikselpartikkel::fixedUpdate() {
    if (FunGridManager::paused) return;
    PhysicsComponent::fixedUpdate();

    engine::Random& rng = engine::random();
    if (!initialized) {
        initialized = true;
        engine::SpriteRenderer* r = renderer();
        if (r && !sprites.empty())
            r->sprite =
                sprites[static_cast<std::size_t>(rng.range(0, static_cast<int>(sprites.size())))];
        const float s = rng.range(minScale, maxScale);
        transform().localScale = engine::Vec3{s, s, s};
        if (r) r->color = initColor;
        speed = initSpeed;
        rotationSpeed = rng.range(4.0f, 8.0f);
        platform = nullptr;
        platformTouchPoint = Vec2{0.0f, rng.range(-1.0f, 1.0f)};
    }

    if (const PlatformComponent* p = platform.get(); p && !awayFromEnds(*p, platformPosition)) {
        // Slid up to an end: drop off it.
        platform = nullptr;
        const engine::Vec3 at = transform().position();
        updatePosition(Vec2{at.x, at.y - 3.0f});
        speed = Vec2{platformSpeed, 0.0f};
        return;
    }

    if (fallenForGood(kRetireDepth)) {
        engine::destroy(gameObject());
        return;
    }

    if (maxLifetime >= 0) {
        // Fades over its last six steps and goes on step maxLifetime + 1.
        const std::int32_t lived = lifetime++;
        if (lived >= maxLifetime - 5)
            if (engine::SpriteRenderer* r = renderer()) r->color.a *= 0.8f;
        if (lifetime > maxLifetime) engine::destroy(gameObject());
    }
}

void Pikselpartikkel::platformCollision() {
    const PlatformComponent* p = platform.get();
    // Settling lays the sprite flat and turns the horizontal part of its flight into sliding
    // speed; the vertical part is not carried over.
    if (p && !p->isKind("sprett") && awayFromEnds(*p, platformPosition)) {
        transform().setRotation(0.0f);
        platformSpeed = speed.x;
        platformSpeedChangeFactor = 0.9f;  // slides and slows
        return;
    }
    // Otherwise the platform is ignored and the particle advances by a full step of its speed.
    platform = nullptr;
    const engine::Vec3 at = transform().position();
    updatePosition(Vec2{at.x + speed.x, at.y + speed.y});
}
