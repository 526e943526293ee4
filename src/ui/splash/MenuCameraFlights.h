#pragma once
// Trigger volumes on the track-built menu: a body entering one flies the menu camera along a
// scripted path. The volume is a rectangle of `size` centred on the object.
#include "platform/animation/Easing.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

class CameraFlightTrigger : public engine::Component {
  public:
    engine::Ref<engine::GameObject> mainCamera;
    engine::Vec2 size{4.0f, 4.0f};

    void describe(engine::FieldVisitor& v) override;
    void update() override;
    // A body came into the volume: both sequences start.
    virtual void onContact() = 0;

  protected:
    // The engine's transform turns about z only: the z of each Euler target is applied.
    void rotateTo(engine::Vec3 euler, float seconds, float delay, engine::Ease curve);

  private:
    bool occupied_ = false;
};

class MainMenuMoveCameraRight : public CameraFlightTrigger {
  public:
    void onContact() override;
};

class MainMenuMoveCamraLeft : public CameraFlightTrigger {
  public:
    void onContact() override;

  private:
    engine::Task positions();
    engine::Task rotations();
};
