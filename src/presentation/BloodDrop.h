#pragma once
// A drop of blood: a track body that flies, splashes into droplets where it lands and stains the
// platform. Drops have no lifetime; they stay until the scene goes.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Fields.h"
#include "sim/PhysicsComponent.h"

namespace engine {
class Animator;
}

class BloodDrop : public PhysicsComponent {
  public:
    engine::Vec2 initSpeed{};
    bool initialized = false;
    bool bigdrop = true;                     // a drop from a hit, as opposed to a splash droplet
    engine::TemplateRef bloodDropPrefab;     // the droplets it splashes into
    engine::Ref<engine::Animator> animator;  // states "bloodair" and "bloodhit"

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void platformCollision() override;

    void init(engine::Vec2 speed);
    // A splash droplet of the given size.
    void init(engine::Vec2 speed, float scale);

  private:
    void play(const char* state);
    void splash();
};
