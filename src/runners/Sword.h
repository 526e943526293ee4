#pragma once
// The sword a dying runner throws: it flies spinning, sets off TNT it passes, sticks where it
// lands (falling on through mushrooms) and kills a runner it lands on.
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "sim/PhysicsComponent.h"

class NinjaKembo;

class Sword : public PhysicsComponent {
  private:
    engine::Vec2 initSpeed{0.0f, 0.0f};  // launch speed, applied in the first step
    float swordRotationSpeed = 0.0f;     // spin of the picture, degrees per step
    bool initialized = false;

  public:
    engine::Ref<engine::GameObject> bloodsword;    // shown once it has hit a runner
    engine::Ref<engine::GameObject> regularSword;  // the clean picture

  private:
    std::vector<engine::Ref<NinjaKembo>> nts;  // the runners of the scene

  public:
    engine::Ref<engine::GameObject> swordSprite;  // the spinning picture

    // Heights above this count as still flying in the flight estimate.
    static constexpr float kLandingHeight = 90.0f;
    // The estimate gives up here, for templates whose gravity does not bring the sword down.
    static constexpr std::int32_t kMaxAirtime = 500;

    void describe(engine::FieldVisitor& v) override;
    void fixedUpdate() override;
    void platformCollision() override;

    // Right after the sword is spawned: its launch speed.
    void init(engine::Vec2 speed);

    // Steps a body launched at height y with vertical speed v under gravity accY takes to drop to
    // kLandingHeight: at least 5, at most kMaxAirtime.
    static std::int32_t flightSteps(float y, float v, float accY);

    // A body's active crash points set off the TNT zones they are in: the blast reaches the first
    // two runners of nts. Shared with the throwing star.
    static void explodeTnt(PhysicsComponent& body, const std::vector<engine::Ref<NinjaKembo>>& nts);

    bool launched() const { return initialized; }
    float spin() const { return swordRotationSpeed; }
    const std::vector<engine::Ref<NinjaKembo>>& runners() const { return nts; }

  private:
    std::int32_t airtime() const;
};
