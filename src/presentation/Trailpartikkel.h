#pragma once
// A fading sprite left behind by thrown objects. It shows after a short delay, fades out over its
// lifetime in fixed steps and then destroys itself; all of it stands still while the track is
// paused.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class SpriteRenderer;
}

class Trailpartikkel : public engine::Component {
  public:
    engine::Color32 initColor{};
    std::int32_t maxLifetime = 0;  // fixed steps
    std::int32_t lifetime = 0;
    bool initialized = false;
    engine::Ref<engine::SpriteRenderer> sr;
    std::int32_t delay = 2;  // steps before it becomes visible

    void describe(engine::FieldVisitor& v) override;
    void fixedUpdate() override;

    void init(engine::Color32 color, std::int32_t lifetimeInFrames) {
        init(color, lifetimeInFrames, 0.5f);
    }
    void init(engine::Color32 color, std::int32_t lifetimeInFrames, float scale);

  private:
    void tint();
};
