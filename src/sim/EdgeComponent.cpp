/*
 * Builds a polyline from the object's outline and answers queries on it in world coordinates. Each
 * query makes sure the polyline exists, moves world input into the polyline's frame by subtracting
 * the object's position, and adds the position to the result. The position is therefore never part
 * of the stored points, and a move needs no rebuild, only the notice to the registry.
 */
#include "sim/EdgeComponent.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "sim/EdgeOutline.h"
#include "sim/FunGridManager.h"

using engine::Vec2;

void EdgeComponent::describe(engine::FieldVisitor& v) {
    FunGridComponent::describe(v);
    v.field("snapPolyLine", snapPolyLine);
    v.field("snapPolyLineToClosest", snapPolyLineToClosest);
    v.field("polyLineColor", polyLineColor);
}

void EdgeComponent::start() {
    ensurePolyLine();
}

void EdgeComponent::ensurePolyLine() {
    // An existing polyline is kept, so a scale or outline changed after the first build does not
    // reach it.
    if (polyLine) return;
    initPolyLinePoints();
    polyLine.emplace(polyLinePoints);
}

namespace {
bool usableSpacing(float g) {
    // Infinity is refused too: v / g would be 0, and infinity times 0 is NaN.
    return std::isfinite(g) && g != 0.0f;
}
}  // namespace

void EdgeComponent::initPolyLinePoints() {
    polyLinePoints.clear();
    const auto* outline = getComponent<EdgeOutline>();
    if (!outline) {
        engine::log().warning("'" + gameObject()->name +
                              "' has no EdgeOutline; its polyline is empty");
        return;
    }
    const engine::Vec3 s = transform().lossyScale();
    const Vec2 g = snapPolyLineToClosest;
    // A zero spacing would divide into NaN vertices; that axis is left unsnapped.
    if (snapPolyLine && (!usableSpacing(g.x) || !usableSpacing(g.y)))
        engine::log().warning(
            "'" + gameObject()->name +
            "' snaps with a zero or non-finite spacing; that axis is not snapped");
    polyLinePoints.reserve(outline->points.size() + 1);
    for (const Vec2 p : outline->points) {
        // Scaling comes before snapping, so the spacing applies to scaled units: 4 with scale 3 is
        // 12, and a spacing of 10 makes it 10.
        Vec2 v{p.x * s.x, p.y * s.y};
        if (snapPolyLine) {
            if (usableSpacing(g.x)) v.x = g.x * engine::roundHalfEven(v.x / g.x);
            if (usableSpacing(g.y)) v.y = g.y * engine::roundHalfEven(v.y / g.y);
        }
        polyLinePoints.push_back(v);
    }
}

Vec2 EdgeComponent::offset() const {
    const engine::Vec3 p = transform().position();
    return {p.x, p.y};
}

bool EdgeComponent::collisionPoint(Vec2 fromPoint, Vec2 toPoint, Vec2& point, float& t) {
    Vec2 reflection;
    return collisionPoint(fromPoint, toPoint, point, t, reflection);
}

bool EdgeComponent::collisionPoint(Vec2 fromPoint, Vec2 toPoint, Vec2& point, float& t,
                                   Vec2& reflection) {
    ensurePolyLine();
    const Vec2 o = offset();
    const bool found = polyLine->collisionPoint(fromPoint - o, toPoint - o, point, t, reflection);
    // Also runs on a miss, so callers must check the result before using point.
    point = point + o;
    return found;
}

bool EdgeComponent::yFromX(float x, float& y, float& t) {
    ensurePolyLine();
    const Vec2 o = offset();
    // For an object at (100, 20), x 130 is looked up as 30, and a local y of 5 returns as 25.
    const bool found = polyLine->yFromX(x - o.x, y, t);
    y = y + o.y;
    return found;
}

bool EdgeComponent::pointFromT(float t, Vec2& point) {
    ensurePolyLine();
    const bool found = polyLine->pointFromT(t, point);
    point = point + offset();
    return found;
}

bool EdgeComponent::pointFromTIncludingPointsOutsidePolyLine(float t, Vec2& point) {
    ensurePolyLine();
    const bool found = polyLine->pointFromTIncludingPointsOutsidePolyLine(t, point);
    point = point + offset();
    return found;
}

void EdgeComponent::moved() {
    // The whole object: another track component on it, or one below it, moved too.
    FunGridManager::trackMoved(transform());
}
