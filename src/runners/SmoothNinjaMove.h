#pragma once
// The visible body of a runner: it leaves the runner's hierarchy (so the body's turns and
// mirroring stay out of the picture) and follows it each frame with an offset and a lag.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class SmoothNinjaMove : public engine::Component {
  private:
    engine::Vec3 offset{10.0f, 60.0f, 0.0f};  // from the runner's feet to the body
    engine::Ref<engine::GameObject> follow;   // the simulated runner

  public:
    float tweenFaktor = 20.0f;   // per second, x
    float tweenFaktorY = 20.0f;  // per second, y
    // Further than this from the runner the body jumps onto it before smoothing.
    static constexpr float kJumpDistance = 200.0f;

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void update() override;

    engine::GameObject* followed() const { return follow.get(); }

  private:
    void jumpToRunner();
};
