/*
 * Runs one fading sprite from set-up to destruction. init() stores colour, life span and scale and
 * tints the sprite through tint(); fixedUpdate() then derives the alpha from the age, hides the
 * sprite while it is younger than the delay, and destroys the object at the end. A particle that
 * never had init() called is tinted on its first unpaused step from its field values.
 */
#include "presentation/Trailpartikkel.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/media/Rendering.h"
#include "platform/scene/Fields.h"
#include "sim/FunGridManager.h"

void Trailpartikkel::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("initColor", initColor);
    v.field("maxLifetime", maxLifetime);
    v.field("lifetime", lifetime);
    v.field("initialized", initialized);
    v.field("sr", sr);
    v.field("delay", delay);
}

namespace {
engine::Rgba toRgba(engine::Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}
}  // namespace

// The renderer is looked up once and kept in sr. initialized is set even when none is found, so
// fixedUpdate() does not search again on every step.
void Trailpartikkel::tint() {
    if (!sr) sr = getComponentInChildren<engine::SpriteRenderer>(true);
    if (engine::SpriteRenderer* r = sr.get()) r->color = toRgba(initColor);
    initialized = true;
}

void Trailpartikkel::init(engine::Color32 color, std::int32_t lifetimeInFrames, float scale) {
    initColor = color;
    maxLifetime = lifetimeInFrames;
    transform().localScale = engine::Vec3{scale, scale, 0.0f};
    tint();
}

void Trailpartikkel::fixedUpdate() {
    // Returning before the age is counted keeps a pause from using up any of the life span.
    if (FunGridManager::paused) return;
    if (!initialized) tint();
    if (engine::SpriteRenderer* r = sr.get()) {
        // A lifetime of zero or less would divide to infinity or NaN; such a sprite is fully
        // faded (it is destroyed on this step anyway).
        float alpha = std::floor(255.0f - static_cast<float>(lifetime) * 255.0f /
                                              static_cast<float>(maxLifetime));
        // Written as a negation so that NaN (age 0 over span 0) also becomes 0; the cast to an
        // 8-bit value below needs a number from 0 to 255. With a span of 10, age 3 gives 255 -
        // 76.5, floored to 178.
        if (!(alpha >= 0.0f)) alpha = 0.0f;
        if (alpha > 255.0f) alpha = 255.0f;
        engine::Color32 c = initColor;
        c.a = static_cast<std::uint8_t>(alpha);
        r->color = toRgba(c);
        // With a delay of 2 the steps at ages 0 and 1 are hidden, though the fade already runs
        // during them.
        const bool show = lifetime >= delay;
        if (r->enabled() != show) r->setEnabled(show);
    }
    // Compares the age before the increment, so a span of 10 is destroyed on the step of age 10,
    // where the alpha has just reached 0.
    const std::int32_t lived = lifetime++;
    if (lived >= maxLifetime) engine::destroy(gameObject());
}
