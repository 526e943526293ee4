#pragma once
// A pixel particle: a track body that flies, lands, slides to a halt along its platform, ages and
// fades. Dust, debris, crashes and breaking ice are made of them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "sim/PhysicsComponent.h"

namespace engine {
class SpriteRenderer;
}

class Pikselpartikkel : public PhysicsComponent {
  public:
    std::vector<std::string> sprites;  // one is chosen at random
    engine::Rgba initColor{};          // tint applied on the first step
    engine::Vec2 initSpeed{};          // speed applied on the first step
    bool initialized = false;
    std::int32_t maxLifetime = -1;  // steps to live; negative means forever
    std::int32_t lifetime = 0;      // steps lived
    float minScale = 0.2f;
    float maxScale = 0.6f;

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
    void fixedUpdate() override;
    void platformCollision() override;

    // These store the values only; the first step applies them.
    void init(engine::Rgba color, engine::Vec2 speed);
    void init(engine::Rgba color, engine::Vec2 speed, std::int32_t life);
    void init(engine::Rgba color, engine::Vec2 speed, std::int32_t life, float minScale,
              float maxScale);
    void init(engine::Rgba color, engine::Vec2 speed, std::int32_t life, float minScale,
              float maxScale, engine::Vec2 acceleration);
    void init(engine::Rgba color, engine::Vec2 speed, std::int32_t life, engine::Vec2 acceleration);

  private:
    engine::SpriteRenderer* renderer();
    engine::Ref<engine::SpriteRenderer> sr_;
};
