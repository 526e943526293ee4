#include "sim/FunGridComponent.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "sim/FunGridManager.h"

using engine::Vec2;

void FunGridComponent::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("id", id);
    v.field("kinds", kinds);
    v.field("speed", speed);
    v.field("acceleration", acceleration);
    v.field("accelerationSettings", accelerationSettings);
    v.field("positiveSpeedXAcceleration", positiveSpeedXAcceleration);
    v.field("negativeSpeedXAcceleration", negativeSpeedXAcceleration);
    v.field("positiveSpeedYAcceleration", positiveSpeedYAcceleration);
    v.field("negativeSpeedYAcceleration", negativeSpeedYAcceleration);
    v.field("speedChangeFactor", speedChangeFactor);
    v.field("rotationSpeed", rotationSpeed);
}

void FunGridComponent::warnBadEnum(const char* field, int value) const {
    engine::log().warning(std::string(field) + " " + std::to_string(value) + " on '" +
                          gameObject()->name + "' is not a known value; the default applies");
}

void FunGridComponent::awake() {
    const int settings = static_cast<int>(accelerationSettings);
    if (settings < 0 || settings > 2) warnBadEnum("accelerationSettings", settings);
}

void FunGridComponent::fixedUpdate() {
    if (FunGridManager::paused) return;
    updateSpeed();
    updatePosition();
    updateRotation();
}

bool FunGridComponent::isKind(std::string_view kind) const {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

void FunGridComponent::updateSpeed() {
    Vec2 added = acceleration;
    switch (accelerationSettings) {
        case AccelerationSettings::SpeedYDependentAcceleration:
            // A NaN speed fails the comparison and counts as negative.
            added = speed.y >= 0.0f ? positiveSpeedYAcceleration : negativeSpeedYAcceleration;
            break;
        case AccelerationSettings::SpeedXDependentAcceleration:
            added = speed.x >= 0.0f ? positiveSpeedXAcceleration : negativeSpeedXAcceleration;
            break;
        default:
            break;
    }
    speed += added;
    speed.x *= speedChangeFactor.x;
    speed.y *= speedChangeFactor.y;
}

void FunGridComponent::updatePosition() {
    // At rest p + 0 == p, which moveTo leaves alone: spare the walk up the parent chain that
    // finds p (most placed track objects never move).
    if (speed.x == 0.0f && speed.y == 0.0f) return;
    const engine::Vec3 p = transform().position();
    moveTo(Vec2{p.x + speed.x, p.y + speed.y}, p);
}

void FunGridComponent::updatePosition(Vec2 nextPosition) {
    moveTo(nextPosition, transform().position());
}

void FunGridComponent::moveTo(Vec2 nextPosition, engine::Vec3 p) {
    // A standing object is left alone: writing its position back through a parent's transform
    // could round it away, and the registry need not hear of it.
    if (nextPosition.x == p.x && nextPosition.y == p.y) return;
    transform().setPosition({nextPosition.x, nextPosition.y, p.z});
    moved();
}

void FunGridComponent::moved() {
    // Most moving objects (bodies) carry no track: a look at the child count is all they pay.
    if (transform().childCount() > 0) FunGridManager::trackMoved(transform());
}

void FunGridComponent::turned() {
    if (transform().childCount() > 0) FunGridManager::trackMoved(transform());
}

void FunGridComponent::updateRotation() {
    transform().rotate(rotationSpeed);
    if (rotationSpeed != 0.0f) turned();
}
