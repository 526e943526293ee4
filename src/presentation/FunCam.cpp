/*
 * Moves a camera in two stages: lateUpdate takes the target's position as the chase point,
 * updatePosition steps an aim towards it, and usedToBeLateUpdate brings the transform to that aim
 * through the bounds and the smoothing. The aim is kept apart from the transform, so it can run
 * past a bound while the view is held back. Plane mode and 3D mode have separate aims and chase
 * points but share vel.
 */
#include "presentation/FunCam.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/media/Rendering.h"
#include "platform/scene/Fields.h"

using engine::Vec2;
using engine::Vec3;

void FunCam::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("pos", pos);
    v.field("futurePos", futurePos);
    v.field("z", z);
    v.field("futureZ", futureZ);
    v.field("offsettPos", offsettPos);
    v.field("funCam3D", funCam3D);
    v.field("pos3D", pos3D);
    v.field("futurePos3D", futurePos3D);
    v.field("offsetPos3D", offsetPos3D);
    v.field("distanceFactor", distanceFactor);
    v.field("maxSpeed", maxSpeed);
    v.field("followCamTarget", followCamTarget);
    v.field("camTarget", camTarget);
    v.field("clampLeft", clampLeft);
    v.field("minX", minX);
    v.field("clampRight", clampRight);
    v.field("maxX", maxX);
    v.field("clampBottom", clampBottom);
    v.field("minY", minY);
    v.field("clampTop", clampTop);
    v.field("maxY", maxY);
    v.field("frustumHeight", frustumHeight);
    v.field("frustumWidth", frustumWidth);
    v.field("vel", vel);
}

engine::Camera* FunCam::camera() {
    return getComponent<engine::Camera>();
}

// The field of view is set first because calculateFrustum reads it. The aim starts where it would
// rest if the chase point were the camera's own position.
void FunCam::start() {
    if (engine::Camera* cam = camera()) cam->fieldOfView = kFieldOfView;
    calculateFrustum();
    const Vec3 p = transform().position();
    if (funCam3D) {
        pos3D = p + offsetPos3D;
    } else {
        z = futureZ = p.z;
        pos = Vec2{p.x + offsettPos.x, p.y + offsettPos.y};
    }
}

void FunCam::lateUpdate() {
    if (followCamTarget) {
        // While there is a target to follow, the chase point is overwritten on each call, so a
        // value from setFuturePos lasts only with following off or no target.
        if (engine::GameObject* target = camTarget.get()) {
            const Vec3 t = target->transform().position();
            if (funCam3D) {
                futurePos3D = t;
            } else {
                futurePos = t.xy();
                futureZ = t.z;
            }
        }
    }
    updatePosition();
    usedToBeLateUpdate();
}

void FunCam::calculateFrustum() {
    engine::Camera* cam = camera();
    const float fov = cam ? cam->fieldOfView : kFieldOfView;
    const float aspect = cam ? cam->aspect() : 16.0f / 9.0f;
    const float depth = std::fabs(transform().position().z);
    frustumHeight = depth * 2.0f * std::tan(fov * 0.5f * engine::kDeg2Rad);
    frustumWidth = frustumHeight * aspect;
}

Vec2 FunCam::clamp(Vec2 p) const {
    // Left after right and bottom after top: when the bounds are narrower than the view, the left
    // and bottom bounds win.
    if (clampRight) p.x = std::min(maxX - frustumWidth * 0.5f, p.x);
    // With minX 0, maxX 50 and a width of 80, the line above allows at most 10 and this one raises
    // it to 40.
    if (clampLeft) p.x = std::max(minX + frustumWidth * 0.5f, p.x);
    if (clampTop) p.y = std::min(maxY - frustumHeight * 0.5f, p.y);
    if (clampBottom) p.y = std::max(minY + frustumHeight * 0.5f, p.y);
    return p;
}

Vec3 FunCam::clamp(Vec3 p) const {
    const Vec2 c = clamp(p.xy());
    return Vec3{c.x, c.y, p.z};
}

float FunCam::distanceToFuture() const {
    return funCam3D ? vector3ToFuture().magnitude() : vector2ToFuture().magnitude();
}

void FunCam::updatePosition() {
    if (funCam3D) {
        const Vec3 v = vector3ToFuture();
        const float length = v.magnitude();
        const float s = length * distanceFactor;
        // The snap also catches a length of zero, which the division below could not take. At
        // factor 0.3 a distance of 100 gives a step of 30, and 1000 gives 300, cut to a maxSpeed
        // of 200.
        if (s < 0.5f) {
            pos3D = futurePos3D + offsetPos3D;
        } else {
            pos3D += v / length * std::min(s, maxSpeed);
        }
        return;
    }
    const Vec2 v = vector2ToFuture();
    const float s = v.magnitude() * distanceFactor;
    if (s < 0.5f) {
        pos = futurePos + offsettPos;
    } else {
        const float a = std::atan2(v.y, v.x);
        const float m = std::min(s, maxSpeed);
        pos += Vec2{m * std::cos(a), m * std::sin(a)};
    }
    z += distanceFactor * (futureZ - z);
}

// 3D mode clamps the smoothed result; plane mode clamps the goal before smoothing and leaves pos
// itself unclamped.
void FunCam::usedToBeLateUpdate() {
    engine::Transform& t = transform();
    if (funCam3D) {
        t.setPosition(clamp(smooth(t.position(), pos3D)));
    } else {
        const Vec2 c = clamp(pos);
        t.setPosition(smooth(t.position(), Vec3{c.x, c.y, z}));
    }
}

Vec3 FunCam::smooth(Vec3 current, Vec3 goal) {
    // The smoothing time is one frame.
    const float dt = engine::time().deltaTime;
    Vec3 out = engine::springStep(current, goal, vel, dt, dt);
    // Positive when out lies beyond goal along the way travelled: from 0 to 10, landing on 12
    // gives 10 * 2. Clearing vel stops the next step from carrying on past the goal.
    if (Vec3::dot(goal - current, out - goal) > 0.0f) {  // overshot
        out = goal;
        vel = Vec3{};
    }
    return out;
}
