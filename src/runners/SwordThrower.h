#pragma once
// Throws a sword into a level: in the first fixed step after the runner it watches has passed
// triggerX, it spawns the sword template at its own position and launches it, so that the sword
// comes down where that runner is about to be. A runner in the air when it lands is not hit.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Fields.h"

class NinjaKembo;
class Sword;

class SwordThrower : public engine::Component {
  public:
    engine::TemplateRef swordPrefab{"Sword"};
    engine::Vec2 launchSpeed{0.0f, 0.0f};  // world units per fixed step
    float triggerX = 0.0f;
    std::int32_t watches = -1;  // kemboNumber of the runner that sets it off; -1: either runner
    bool fired = false;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

    // The sword it threw; empty before it fired or when the template was unusable.
    Sword* thrown() const { return thrown_.get(); }

  private:
    std::vector<engine::Ref<NinjaKembo>> runners_;
    engine::Ref<Sword> thrown_;
};
