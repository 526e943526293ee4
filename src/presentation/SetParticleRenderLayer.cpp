/*
 * Assigns the sprite's layer and order once, at start, so later changes to the sprite do not reach
 * the particles. Without both parts on the object it does nothing.
 */
#include "presentation/SetParticleRenderLayer.h"

#include "platform/core/GameObject.h"
#include "platform/media/Rendering.h"
#include "platform/scene/Fields.h"

void SetParticleRenderLayer::start() {
    auto* particles = getComponent<engine::ParticleSystem>();
    auto* sprite = getComponent<engine::SpriteRenderer>();
    if (!particles || !sprite) return;
    particles->sortingLayerName = sprite->sortingLayerName;
    particles->sortingOrder = sprite->sortingOrder;
}

void Turnoff::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("turnoffGroup1", turnoffGroup1);
}
