#pragma once
// Sits on the level camera and chases the camera target with a per-frame speed limit, keeps the
// view inside optional level bounds measured from the visible frustum, and smooths the final
// move. Menus steer it by setting the chase point directly.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class FunCam : public engine::Component {
  public:
    engine::Vec2 pos{};        // aim in the plane, before clamping and smoothing
    engine::Vec2 futurePos{};  // the point chased
    float z = 0.0f;            // distance aim
    float futureZ = 0.0f;
    engine::Vec2 offsettPos{};
    bool funCam3D = false;  // chase in three dimensions instead of plane plus distance
    engine::Vec3 pos3D{};
    engine::Vec3 futurePos3D{};
    engine::Vec3 offsetPos3D{};
    float distanceFactor = 0.3f;  // fraction of the remaining distance covered per frame
    float maxSpeed = 200.0f;      // largest aim step per frame, world units
    bool followCamTarget = true;
    engine::Ref<engine::GameObject> camTarget;
    bool clampLeft = false;
    float minX = 0.0f;
    bool clampRight = false;
    float maxX = 0.0f;
    bool clampBottom = false;
    float minY = 0.0f;
    bool clampTop = false;
    float maxY = 0.0f;
    float frustumHeight = 0.0f;  // visible rectangle at z = 0
    float frustumWidth = 0.0f;
    engine::Vec3 vel{};  // velocity state of the final smoothing

    static constexpr float kFieldOfView = 34.0f;  // vertical, degrees

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void lateUpdate() override;

    void calculateFrustum();
    engine::Vec2 clamp(engine::Vec2 p) const;
    engine::Vec3 clamp(engine::Vec3 p) const;

    void setFuturePos(engine::Vec2 p) { futurePos = p; }
    void setFuturePos(engine::Vec3 p) { futurePos3D = p; }
    void setFutureZ(float value) { futureZ = value; }
    engine::Vec2 vector2ToFuture() const { return futurePos - pos + offsettPos; }
    engine::Vec3 vector3ToFuture() const { return futurePos3D - pos3D + offsetPos3D; }
    float distanceToFuture() const;

    void updatePosition();
    void usedToBeLateUpdate();

  private:
    engine::Camera* camera();
    // Critically damped approach of current to goal over one frame, with vel as its state.
    engine::Vec3 smooth(engine::Vec3 current, engine::Vec3 goal);
};
