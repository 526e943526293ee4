/*
 * Moves a body by one fixed step in one of two modes: flying, driven by speed, or riding, driven
 * by a position and speed along a platform's polyline. fixedUpdate() picks the mode by whether
 * platform is set. A flying step accelerates, tries to land, and failing that handles obstacles
 * and moves. A riding step advances along the line, passes to a neighbour or flies off at an end,
 * then handles obstacles. curPos and newPos are places of the touch point, not of the object, and
 * updateCurPos() must refresh them first. A riding body whose step changes nothing but its speed
 * takes the short path of stepAtRest().
 */
#include "sim/PhysicsComponent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Transform.h"
#include "platform/scene/Fields.h"
#include "sim/FunGridManager.h"
#include "sim/NearestHit.h"
#include "sim/ObstacleComponent.h"
#include "sim/PlatformComponent.h"

using engine::Vec2;

void PhysicsComponent::describe(engine::FieldVisitor& v) {
    FunGridComponent::describe(v);
    v.field("platformTouchPoint", platformTouchPoint);
    v.field("activeCrashPoints", activeCrashPoints);
    v.field("noObstacleCollisions", noObstacleCollisions);
    v.field("crashPoints", crashPoints);
    v.field("crashPointsPosSpeedX", crashPointsPosSpeedX);
    v.field("crashPointsNegSpeedX", crashPointsNegSpeedX);
    v.field("crashPointsPosSpeedY", crashPointsPosSpeedY);
    v.field("crashPointsNegSpeedY", crashPointsNegSpeedY);
    v.field("crashPointsPosPlatformSpeed", crashPointsPosPlatformSpeed);
    v.field("crashPointsNegPlatformSpeed", crashPointsNegPlatformSpeed);
    v.field("platform", platform);
    v.field("platformPosition", platformPosition);
    v.field("platformSpeed", platformSpeed);
    v.field("platformAcceleration", platformAcceleration);
    v.field("platformSpeedChangeFactor", platformSpeedChangeFactor);
    v.field("rotationSettings", rotationSettings);
    v.field("rotationTweenFactor", rotationTweenFactor);
    v.field("collisionSettings", collisionSettings);
    v.field("obstacleSettings", obstacleSettings);
    v.field("obstacleSpeedReflectingFactor", obstacleSpeedReflectingFactor);
    v.field("landingSpeedTSettings", landingSpeedTSettings);
}

void PhysicsComponent::awake() {
    FunGridComponent::awake();
    // Only logs: the bad value stays in its field and falls through the later tests. An unknown
    // collisionSettings, for example, makes land() skip its query.
    auto check = [this](const char* field, auto value, int last) {
        const int i = static_cast<int>(value);
        if (i < 0 || i > last) warnBadEnum(field, i);
    };
    check("rotationSettings", rotationSettings, 3);
    check("collisionSettings", collisionSettings, 2);
    check("obstacleSettings", obstacleSettings, 1);
    check("landingSpeedTSettings", landingSpeedTSettings, 2);
}

void PhysicsComponent::fixedUpdate() {
    if (FunGridManager::paused) return;
    updateCurPos();
    if (!platform) {
        updateSpeed();
        updateCollisions();
        return;
    }
    if (stepAtRest()) return;
    const float tBefore = platformPosition;
    const engine::Vec3 positionBefore = transform().position();
    // Rest is noted only if the step ends on the platform it began on; on another one, the two
    // values of platformPosition would measure different lines.
    const PlatformComponent* before = platform.get();
    updatePlatformSpeed();
    updatePlatformPosition();
    // updatePlatformPosition() may have flown off, and a bounce in that same step may have landed
    // the body again, so platform is tested afresh.
    if (platform) {
        updatePlatformRotation();
        if (platform.get() == before) noteRest(tBefore, positionBefore);
    } else {
        updateRotation();
    }
}

namespace {
// Compares bytes instead of using ==, so 0.0 and -0.0 count as a change and an unchanged NaN does
// not.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool sameBits(Vec2 a, Vec2 b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y);
}
bool sameBits(engine::Vec3 a, engine::Vec3 b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}
Vec2 worldXY(const engine::Transform& t) {
    const engine::Vec3 p = t.position();
    return {p.x, p.y};
}
}  // namespace

bool PhysicsComponent::restCandidate() const {
    // What a platform step reads besides these (obstacles, its own turn, track it carries, a
    // parent's frame) can change under a body that stands still, so only bodies free of all
    // four rest.
    return noObstacleCollisions && rotationSettings == RotationSettings::NoRotation &&
           transform().childCount() == 0 && transform().parent() == nullptr;
}

// Records a rest when a full step left the position bit for bit the same. That can happen before
// the speed is zero: at position 50 a speed of 1e-9 is lost in float rounding, so 50 stays 50.
void PhysicsComponent::noteRest(float tBefore, engine::Vec3 positionBefore) {
    // Cleared first, so that every early return leaves the body not resting.
    resting_ = false;
    PlatformComponent* p = platform.get();
    if (!restCandidate() || !sameBits(platformPosition, tBefore)) return;
    // Inside the polyline the step took its plain path: no link, no end.
    if (!(platformPosition >= 0.0f && platformPosition <= p->polyLine->totalLength)) return;
    const engine::Vec3 position = transform().position();
    if (!sameBits(position, positionBefore)) return;
    rest_ = Rest{p, platformPosition, platformTouchPoint, speed, position, worldXY(p->transform())};
    resting_ = true;
}

bool PhysicsComponent::stepAtRest() {
    if (!resting_) return false;
    PlatformComponent* p = platform.get();
    // Must stay the same arithmetic as updatePlatformSpeed() and updatePlatformPosition(), or the
    // short path drifts from the full one.
    const float nextSpeed = (platformSpeed + platformAcceleration) * platformSpeedChangeFactor;
    const float nextT = platformPosition + nextSpeed;
    const bool same = p == rest_.on.get() && restCandidate() && sameBits(nextT, rest_.t) &&
                      sameBits(platformPosition, rest_.t) &&
                      sameBits(platformTouchPoint, rest_.touch) && sameBits(speed, rest_.speed) &&
                      sameBits(transform().position(), rest_.position) &&
                      sameBits(worldXY(p->transform()), rest_.platformAt);
    if (!same) {
        // The full step then runs in the same fixedUpdate() and may note a new rest.
        resting_ = false;
        return false;
    }
    // The full step's only change: the slowed speed (and the crash points that follow its sign).
    updateCurPos();
    platformSpeed = nextSpeed;
    platformPosition = nextT;
    // Nothing to gather makes the same empty list the full step would.
    if (!(activeCrashPoints.empty() && crashPoints.empty() && crashPointsPosPlatformSpeed.empty() &&
          crashPointsNegPlatformSpeed.empty()))
        updateCrashPoints();
    return true;
}

// An object at (10, 4) with touch point (0, -1) gives (10, 3). newPos starts there too, so a step
// that finds no new place keeps the body where it is.
void PhysicsComponent::updateCurPos() {
    const engine::Vec3 p = transform().position();
    curPos = Vec2{p.x, p.y} + platformTouchPoint;
    newPos = curPos;
}

// A landing places and turns the body itself, so the rest is skipped. Otherwise obstacles come
// before the move, because a bounce replaces the speed that updatePosition() then adds.
void PhysicsComponent::updateCollisions() {
    if (land()) return;
    updateObstacles();
    updatePosition();
    updateRotation();
}

// Sweeps the touch point along one step of speed, so a line crossed between two positions is still
// found. It relies on a curPos that matches the current position.
bool PhysicsComponent::land() {
    const bool test =
        collisionSettings == CollisionSettings::CollideBothWays ||
        (collisionSettings == CollisionSettings::CollideOnlyWhenFalling && speed.y < 0.0f);
    if (!test) return false;
    Vec2 destination;
    PlatformComponent* found = nullptr;
    float t = 0.0f;
    const bool hit =
        FunGridManager::platformCollision(curPos, curPos + speed, destination, found, t);
    // Written on a miss as well: the query then gives null and 0, and the body goes on flying.
    platform = found;
    platformPosition = t;
    // newPos keeps the body's own place on a miss: after an obstacle bounce of a body that just
    // flew off, the riding move puts the body at newPos, and the query's zero would be the origin.
    if (!hit) return false;
    newPos = destination;
    // By default the horizontal speed carries over: landing at (3, -5) rides on at 3.
    // SpeedTIsLastSpeedT keeps whatever platformSpeed the previous ride left.
    switch (landingSpeedTSettings) {
        case LandingSpeedTSettings::SpeedTIs0:
            platformSpeed = 0.0f;
            break;
        case LandingSpeedTSettings::SpeedTIsLastSpeedT:
            break;
        default:
            platformSpeed = speed.x;
            break;
    }
    // The touch point, not the object's origin, goes on the line: a hit at (20, 5) with touch
    // point (0, -1) puts the object at (20, 6).
    updatePosition(newPos - platformTouchPoint);
    updatePlatformRotation();
    // The body's own hook, not the registry's query of that name; it runs last, with platform,
    // place and speed along the line already set.
    platformCollision();
    return true;
}

// Gathers the fixed points first, then those for the direction of travel: flying at (2, -1) adds
// the positive X and negative Y lists, and a zero component adds none. The order matters, since of
// equally near hits the earlier point wins.
void PhysicsComponent::updateCrashPoints() {
    // One buffer, reused every step.
    activeCrashPoints.clear();
    auto add = [this](const std::vector<Vec2>& points) {
        activeCrashPoints.insert(activeCrashPoints.end(), points.begin(), points.end());
    };
    add(crashPoints);
    if (!platform) {
        if (speed.x < 0.0f) {
            add(crashPointsNegSpeedX);
        } else if (speed.x > 0.0f) {
            add(crashPointsPosSpeedX);
        }
        if (speed.y > 0.0f) {
            add(crashPointsPosSpeedY);
        } else if (speed.y < 0.0f) {
            add(crashPointsNegSpeedY);
        }
    } else if (platformSpeed > 0.0f) {
        add(crashPointsPosPlatformSpeed);
    } else if (platformSpeed < 0.0f) {
        add(crashPointsNegPlatformSpeed);
    }
}

void PhysicsComponent::updateObstacles() {
    const engine::Vec3 position = transform().position();
    const Vec2 p{position.x, position.y};
    // Done before the early return, so the list follows the direction even when obstacle
    // collisions are off.
    updateCrashPoints();
    if (noObstacleCollisions) return;

    // The crash point that meets an obstacle first.
    NearestHit nearest;
    ObstacleComponent* obstacle = nullptr;
    Vec2 reflection, crashPoint, offset;
    for (const Vec2 c : activeCrashPoints) {
        const Vec2 from = p + c;
        Vec2 hit, r;
        ObstacleComponent* o = nullptr;
        float t = 0.0f;
        if (!FunGridManager::obstacleCollision(from, p + speed + c, hit, o, t, r)) continue;
        // Distance counts from each point's own start, so the point with the least travel left
        // wins: 0.2 beats 0.5, and the whole body is then moved by that 0.2.
        if (nearest.nearer(hit - from)) {
            obstacle = o;
            reflection = r;
            crashPoint = c;
            offset = hit - from;
        }
    }
    if (!nearest.found()) return;

    if (!platform) {
        // The crash point now sits on the obstacle.
        updatePosition(p + offset);
        if (obstacleSettings == ObstacleSettings::ZeroSpeed) {
            speed = {0.0f, 0.0f};
        } else {
            // Both factors apply: 0.5 on the body and 0.8 on the obstacle leave 0.4 of the
            // reflection.
            speed = reflection * obstacleSpeedReflectingFactor * obstacle->speedReflectFactor;
        }
        // Position and speed have just changed, so the landing sweep needs a new starting point.
        updateCurPos();
        land();
    } else {
        // The step's advance is undone: the body stays where it was.
        platformPosition -= platformSpeed;
        newPos -= speed;
        if (obstacleSettings == ObstacleSettings::ZeroSpeed) {
            platformSpeed = 0.0f;
        } else {
            platformSpeed =
                -platformSpeed * obstacleSpeedReflectingFactor * obstacle->speedReflectFactor;
        }
    }
    // p was read on entry, so the hook gets the crash point's place from before the bounce, not
    // the hit.
    obstacleCollision(obstacle, p + crashPoint);
}

// Answers yes only for a flying body that falls, has no upward pull and no negative drag factor to
// turn it round. With a floor of -20 and a margin of 5, y = -26 is true and -25 is not. The
// negated comparisons make a NaN answer no.
bool PhysicsComponent::fallenForGood(float margin) const {
    if (platform || !(speed.y < 0.0f) || !(speedChangeFactor.y >= 0.0f)) return false;
    // The vertical pull while falling. When it depends on speed.x, whose sign may change on the
    // way, the larger value decides: -2 and 0.5 give 0.5, so the answer is no.
    float pull = acceleration.y;
    if (accelerationSettings == AccelerationSettings::SpeedYDependentAcceleration)
        pull = negativeSpeedYAcceleration.y;
    else if (accelerationSettings != AccelerationSettings::StandardAcceleration)
        pull = std::max(positiveSpeedXAcceleration.y, negativeSpeedXAcceleration.y);
    if (!(pull <= 0.0f)) return false;
    return transform().position().y < FunGridManager::trackFloor() - margin;
}

// Acceleration is added before the drag, so the drag scales it too: (2 + 0.5) * 0.9 is 2.25, and
// repeated steps approach 4.5.
void PhysicsComponent::updatePlatformSpeed() {
    platformSpeed = (platformSpeed + platformAcceleration) * platformSpeedChangeFactor;
}

void PhysicsComponent::updatePlatformPosition() {
    PlatformComponent* current = platform.get();
    platformPosition += platformSpeed;
    if (!current->pointFromT(platformPosition, newPos)) {
        current->ensurePolyLine();
        PlatformComponent* left = current->left.get();
        PlatformComponent* right = current->right.get();
        if (platformPosition < 0.0f && left) {
            left->ensurePolyLine();
            platform = left;
            platformPosition += left->polyLine->totalLength;
            // A neighbour shorter than the overshoot has no point there; its straight extension
            // keeps the body next to it instead of at its origin until the next step moves on.
            if (!left->pointFromT(platformPosition, newPos))
                left->pointFromTIncludingPointsOutsidePolyLine(platformPosition, newPos);
        } else if (platformPosition > current->polyLine->totalLength && right) {
            const float leftBehind = current->polyLine->totalLength;
            platform = right;
            platformPosition -= leftBehind;
            if (!right->pointFromT(platformPosition, newPos))
                right->pointFromTIncludingPointsOutsidePolyLine(platformPosition, newPos);
        } else {
            // With no neighbour the line is extended straight, so newPos gives the body a
            // direction to fly off in.
            current->pointFromTIncludingPointsOutsidePolyLine(platformPosition, newPos);
            platform = nullptr;
            // The hook sees platform already null, but speed is computed only below, so a speed
            // set in the hook is overwritten.
            offPlatform();
        }
    }
    const engine::Vec3 position = transform().position();
    // The displacement this step needs serves as speed: the obstacle sweep uses it, and a body
    // that flew off keeps flying with it.
    speed = newPos - platformTouchPoint - Vec2{position.x, position.y};
    updateObstacles();
    // Comes after the obstacles, which may have put newPos back or moved it to a landing point.
    updatePosition(newPos - platformTouchPoint);
}

void PhysicsComponent::updatePlatformRotation() {
    PlatformComponent* current = platform.get();
    if (!current) return;
    float angle = 0.0f;
    switch (rotationSettings) {
        case RotationSettings::RotationAsPlatformRotation:
        case RotationSettings::RotateTowardsPlatformRotation: {
            current->ensurePolyLine();
            const float slope = current->polyLine->derivativeFromT(platformPosition);
            // A slope of 1 gives 45 degrees; atan keeps the angle within -90 to 90, so a platform
            // never turns a body upside down.
            const float a = std::atan(slope) * 180.0f / 3.1415927f;
            // Tweening closes one part in rotationTweenFactor of the gap: from 10 towards 30 with
            // factor 4 gives 15.
            angle = rotationSettings == RotationSettings::RotationAsPlatformRotation
                        ? a
                        : currentZRot + (a - currentZRot) / rotationTweenFactor;
            break;
        }
        case RotationSettings::RotateTowardsStraight:
            angle = currentZRot - currentZRot / rotationTweenFactor;
            break;
        default:
            return;
    }
    // A zero-length segment's NaN slope, or a tween factor of 0, would leave the angle non-finite
    // for good (and with it every child's position); such a step keeps the angle it had.
    if (!std::isfinite(angle)) return;
    // Only the tweening modes build on their last angle; the direct mode works it out from the
    // slope each time.
    if (rotationSettings != RotationSettings::RotationAsPlatformRotation) currentZRot = angle;
    transform().setRotation(angle);
    turned();
}
