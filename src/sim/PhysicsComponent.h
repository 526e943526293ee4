#pragma once
// A body that falls, lands on platforms, rides them by arc length, moves on to linked platforms
// or flies off their ends, and bounces off or stops at obstacles. Runners, thrown objects and
// effect bodies derive from it and react through the four hooks.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "sim/FunGridComponent.h"

class PlatformComponent;
class ObstacleComponent;

class PhysicsComponent : public FunGridComponent {
  public:
    enum class RotationSettings : std::int32_t {
        RotationAsPlatformRotation = 0,
        RotateTowardsPlatformRotation = 1,
        RotateTowardsStraight = 2,
        NoRotation = 3,
    };
    enum class CollisionSettings : std::int32_t {
        CollideOnlyWhenFalling = 0,
        CollideBothWays = 1,  // lands on a platform from below too
        NoCollisions = 2,
    };
    enum class ObstacleSettings : std::int32_t {
        ReflectSpeed = 0,
        ZeroSpeed = 1,
    };
    enum class LandingSpeedTSettings : std::int32_t {
        SpeedTIsSpeedX = 0,
        SpeedTIs0 = 1,
        SpeedTIsLastSpeedT = 2,
    };

    // Offsets are from the body's position, in world units, and do not turn with the body.
    engine::Vec2 platformTouchPoint{0.0f, 0.0f};  // the feet
    std::vector<engine::Vec2> activeCrashPoints;  // rebuilt each step by updateCrashPoints
    bool noObstacleCollisions = false;
    std::vector<engine::Vec2> crashPoints;  // always tested
    std::vector<engine::Vec2> crashPointsPosSpeedX;
    std::vector<engine::Vec2> crashPointsNegSpeedX;
    std::vector<engine::Vec2> crashPointsPosSpeedY;
    std::vector<engine::Vec2> crashPointsNegSpeedY;
    std::vector<engine::Vec2> crashPointsPosPlatformSpeed;
    std::vector<engine::Vec2> crashPointsNegPlatformSpeed;

  private:
    float currentZRot = 0.0f;  // degrees, for the two easing rotation modes

  public:
    engine::Ref<PlatformComponent> platform;  // none while airborne
    float platformPosition = 0.0f;            // arc length of the touch point on `platform`
    float platformSpeed = 0.0f;               // arc length per step; negative rides backwards
    float platformAcceleration = 0.0f;
    float platformSpeedChangeFactor = 1.0f;  // friction when below 1
    RotationSettings rotationSettings = RotationSettings::NoRotation;
    float rotationTweenFactor = 0.5f;  // divisor of an easing step
    CollisionSettings collisionSettings = CollisionSettings::CollideOnlyWhenFalling;
    ObstacleSettings obstacleSettings = ObstacleSettings::ReflectSpeed;
    float obstacleSpeedReflectingFactor = 1.0f;
    LandingSpeedTSettings landingSpeedTSettings = LandingSpeedTSettings::SpeedTIsSpeedX;

  private:
    engine::Vec2 curPos{0.0f, 0.0f};  // touch point at the start of the step
    engine::Vec2 newPos{0.0f, 0.0f};  // where the touch point goes this step

    // The last platform step that left the body where it was: while none of its inputs change
    // and the slowed speed no longer moves the arc length, a step repeats it exactly.
    struct Rest {
        engine::Ref<PlatformComponent> on;
        float t = 0.0f;
        engine::Vec2 touch{};
        engine::Vec2 speed{};
        engine::Vec3 position{};
        engine::Vec2 platformAt{};
    };
    Rest rest_;
    bool resting_ = false;

  public:
    void describe(engine::FieldVisitor& v) override;
    void awake() override;

    // Right after a landing; position, platform, platformPosition and platformSpeed are set.
    virtual void platformCollision() {}
    // After riding off an end without a link; platform is already none.
    virtual void offPlatform() {}
    // One step of the body. Subclasses with their own step call it when they are not paused;
    // for a body without one the pause flag is checked here.
    void fixedUpdate() override;
    // After an obstacle hit changed the speed; collisionPoint is where the crash point was.
    virtual void obstacleCollision(ObstacleComponent* /*obstacle*/,
                                   engine::Vec2 /*collisionPoint*/) {}

    void updateCrashPoints();

    float getCurrentZRot() const { return currentZRot; }

    // Airborne, falling, pulled only further down, and more than `margin` below every platform
    // and obstacle: nothing the track does can meet it again.
    bool fallenForGood(float margin) const;

  private:
    void updateCurPos();
    void updateCollisions();
    // Landing test of the airborne move; true when the body landed.
    bool land();
    void updateObstacles();
    void updatePlatformSpeed();
    void updatePlatformPosition();
    void updatePlatformRotation();
    bool restCandidate() const;
    // True when this step was a repeat of the resting one and has been applied.
    bool stepAtRest();
    void noteRest(float tBefore, engine::Vec3 positionBefore);
};
