#pragma once
// A short-lived smoke puff. Its lifetime counts running fixed steps, so it waits out a pause.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
}

class Smoke : public engine::Component {
  public:
    std::int32_t maxLifetime = 25;  // fixed steps
    std::int32_t lifetime = 0;
    engine::Ref<engine::Animator> animator;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

  private:
    // The runners stop the puffs' animation during a pause; the puff picks it up again after.
    float playSpeed_ = 1.0f;
};
