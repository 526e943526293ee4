#pragma once
// Base of every simulated track object: a speed, an acceleration rule and a turn rate, applied
// once per fixed step. Speeds are world units per fixed step, accelerations per step squared,
// turns degrees per step; nothing is scaled by elapsed time.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class FunGridComponent : public engine::Component {
  public:
    enum class AccelerationSettings : std::int32_t {
        StandardAcceleration = 0,
        SpeedYDependentAcceleration = 1,  // rising and falling bodies feel different gravity
        SpeedXDependentAcceleration = 2,
    };

    std::string id;                  // free identifier; the simulation never reads it
    std::vector<std::string> kinds;  // kind tags, compared exactly
    engine::Vec2 speed{0.0f, 0.0f};
    engine::Vec2 acceleration{0.0f, 0.0f};
    AccelerationSettings accelerationSettings = AccelerationSettings::StandardAcceleration;
    engine::Vec2 positiveSpeedXAcceleration{0.0f, 0.0f};
    engine::Vec2 negativeSpeedXAcceleration{0.0f, 0.0f};
    engine::Vec2 positiveSpeedYAcceleration{0.0f, 0.0f};
    engine::Vec2 negativeSpeedYAcceleration{0.0f, 0.0f};
    engine::Vec2 speedChangeFactor{1.0f, 1.0f};  // per-axis drag after the acceleration
    float rotationSpeed = 0.0f;                  // degrees per step, visual only

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
    // Placed polylines and other objects without a step of their own: speed, position, turn.
    void fixedUpdate() override;

    bool isKind(std::string_view kind) const;

    void updateSpeed();
    void updatePosition();
    // Puts the object at (x, y) of nextPosition, keeping its z.
    void updatePosition(engine::Vec2 nextPosition);
    void updateRotation();

  protected:
    // Called after either updatePosition moved the object: the registry re-files the track
    // objects that move with it (its own, and those among its children).
    virtual void moved();
    // Called after the object turned: children off its pivot have moved.
    void turned();
    // Logs a scene value outside its enumeration; callers fall back to the default.
    void warnBadEnum(const char* field, int value) const;

  private:
    // Puts the object at nextPosition unless it is already there; p is its world position now.
    void moveTo(engine::Vec2 nextPosition, engine::Vec3 p);
};
