#pragma once
// A runner on a menu scene: it runs on the spot and hops while its half of the screen is held.
#include "platform/core/Object.h"
#include "sim/FunGridComponent.h"

namespace engine {
class Animator;
}

class MenuKembo : public FunGridComponent {
  private:
    float initY = 0.0f;  // the resting height
    bool jumping = false;

  public:
    bool left = true;  // reacts to the left half of the screen; false: the right half

  private:
    float jumpSpeedY = 16.0f;  // launch speed of a hop, units per fixed step
    engine::Ref<engine::Animator> anim;

  public:
    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    // Starts a hop unless one is under way.
    void jump();

    bool isJumping() const { return jumping; }
};
