#pragma once
// A throwing star: it flies spinning with a smoke trail, and once it lies on the track it sets
// off TNT under it and kills a runner that runs into it.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "sim/PhysicsComponent.h"

class NinjaKembo;

class Ninjastjerne : public PhysicsComponent {
  private:
    engine::Vec2 initSpeed{0.0f, 0.0f};  // launch speed, applied in the first step
    bool initialized = false;
    std::vector<engine::Ref<NinjaKembo>> nts;  // the runners it can hurt

  public:
    void fixedUpdate() override;
    void platformCollision() override;

    // Whoever throws or places the star calls this; without it the star hurts nobody.
    void init(engine::Vec2 speed);

    bool launched() const { return initialized; }
    const std::vector<engine::Ref<NinjaKembo>>& runners() const { return nts; }
};
