#pragma once
// Makes the camera's bloom flicker: now and then the threshold swings from its standard value
// to maxBloom and back, then after another pause to minBloom and back.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"

namespace engine {
class BloomEffect;
}

class BloomFlickerScript : public engine::Component {
  public:
    float standardBloom = 0.5f;
    float minBloom = 0.5f;
    float maxBloom = 0.5f;
    float minFlickerInterval = 1.5f;  // seconds
    float maxFlickerInterval = 3.0f;
    static constexpr float FLICKER_DURATION = 0.5f;
    // Switches a bloom that is off on when it starts; a passing flash (an explosion) leaves it as
    // the scene has it.
    bool switchOn = true;
    // On its object, else on the main camera, whose bloom stays off until a flicker switches it
    // on: only the scenes that want the glow pay for it.
    engine::Ref<engine::BloomEffect> bloom;

    void describe(engine::FieldVisitor& v) override;
    void start() override;

    void ChangeFlicker(float val);

  private:
    engine::Task flicker();
    // Its own generator, so the flicker never shifts the game's random sequence.
    engine::Random random_;
};
