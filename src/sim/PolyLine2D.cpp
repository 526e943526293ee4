#include "sim/PolyLine2D.h"

#include <cmath>
#include <utility>

#include "sim/NearestHit.h"

using engine::Vec2;

PolyLine2D::PolyLine2D(std::vector<Vec2> pts) : points(std::move(pts)) {
    const std::size_t segments = points.empty() ? 0 : points.size() - 1;
    lengths.assign(segments, 0.0f);
    derivatives.assign(segments, 0.0f);
    originalPoints = points;
    totalLength = 0.0f;
    precalcStuff();
}

namespace {
// Unique over all polylines, so a replaced polyline never repeats a revision an index saw.
unsigned nextRevision() {
    static unsigned counter = 0;
    return ++counter;
}
}  // namespace

void PolyLine2D::precalcStuff() {
    revision_ = nextRevision();
    const std::size_t n = points.size();
    if (n == 0) {
        boundRect = {};
        totalLength = 0.0f;
        return;
    }
    float total = 0.0f;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 1 < n) {
            const float dx = points[i + 1].x - points[i].x;
            const float dy = points[i + 1].y - points[i].y;
            lengths[i] = std::sqrt(dx * dx + dy * dy);
            derivatives[i] = dy / dx;  // vertical segments keep their inf/NaN slope
            total += lengths[i];
        }
        if (points[i].x < minX) minX = points[i].x;
        if (points[i].x > maxX) maxX = points[i].x;
        if (points[i].y < minY) minY = points[i].y;
        if (points[i].y > maxY) maxY = points[i].y;
    }
    boundRect = {minX, minY, maxX - minX, maxY - minY};
    totalLength = total;
    if (points.front() == points.back()) isClosed = true;
}

namespace {
// pivot + R(radians) (p - pivot)
Vec2 rotated(Vec2 p, Vec2 pivot, float s, float c) {
    const float dx = p.x - pivot.x;
    const float dy = p.y - pivot.y;
    return {pivot.x + (c * dx - s * dy), pivot.y + (s * dx + c * dy)};
}
}  // namespace

void PolyLine2D::rotate(Vec2 pivot, float radians) {
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    for (Vec2& p : points) p = rotated(p, pivot, s, c);
    precalcStuff();
}

void PolyLine2D::rotationFromOriginalPoints(Vec2 pivot, float radians) {
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    for (std::size_t i = 0; i < points.size() && i < originalPoints.size(); ++i)
        points[i] = rotated(originalPoints[i], pivot, s, c);
    precalcStuff();
}

bool PolyLine2D::containsPoint(Vec2 point) const {
    if (!(boundRect.x <= point.x && point.x < boundRect.x + boundRect.width &&
          boundRect.y <= point.y && point.y < boundRect.y + boundRect.height))
        return false;
    // Crossings of a vertical ray upwards; the edge test avoids a division.
    bool inside = false;
    const std::size_t n = points.size();
    Vec2 previous = points[n - 1];
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 current = points[i];
        const bool currentIsLeft = current.x <= previous.x;
        const Vec2 left = currentIsLeft ? current : previous;
        const Vec2 right = currentIsLeft ? previous : current;
        if (left.x < point.x && point.x <= right.x &&
            (right.x - left.x) * (point.y - left.y) < (point.x - left.x) * (right.y - left.y))
            inside = !inside;
        previous = current;
    }
    return inside;
}

Vec2 PolyLine2D::unitNormal(int i) const {
    const Vec2 d = points[i + 1] - points[i];
    const Vec2 normal{d.y, -d.x};
    const float length = normal.magnitude();
    // A segment too short to have a length has no normal; a hit on it cannot happen, but a NaN
    // here would spread into the body's speed.
    return length > 0.0f ? normal / length : Vec2{};
}

Vec2 PolyLine2D::reflect(Vec2 motion, Vec2 normal) {
    // r = m - 2 (m . n) n
    const float twiceDot = 2.0f * Vec2::dot(motion, normal);
    return motion - normal * twiceDot;
}

Vec2 PolyLine2D::reflectOnSegment(int i, Vec2 motion) const {
    return reflect(motion, unitNormal(i));
}

bool PolyLine2D::collisionPoint(Vec2 fromPoint, Vec2 toPoint, Vec2& point,
                                float& collisionT) const {
    Vec2 reflection;
    return collisionPoint(fromPoint, toPoint, point, collisionT, reflection);
}

bool PolyLine2D::collisionPoint(Vec2 fromPoint, Vec2 toPoint, Vec2& point, float& collisionT,
                                Vec2& reflection) const {
    point = {0.0f, 0.0f};
    collisionT = 0.0f;
    reflection = {0.0f, 0.0f};
    NearestHit nearest;
    float cumulative = 0.0f;
    const int segments = static_cast<int>(lengths.size());
    for (int i = 0; i < segments; ++i) {
        Vec2 hit;
        if (intersectionPoint(fromPoint, toPoint, points[i], points[i + 1], hit) &&
            nearest.nearer(hit - fromPoint)) {
            point = hit;
            collisionT = cumulative + (hit - points[i]).magnitude();
            reflection = reflectOnSegment(i, toPoint - fromPoint);
        }
        cumulative += lengths[i];
    }
    return nearest.found();
}

float PolyLine2D::derivativeFromT(float t) const {
    if (lengths.empty()) return 0.0f;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (t <= lengths[i]) return derivatives[i];
        t -= lengths[i];
    }
    return t >= 0.0f ? derivatives.back() : derivatives.front();
}

bool PolyLine2D::pointFromT(float t, Vec2& point) const {
    point = {0.0f, 0.0f};
    if (isClosed) {
        if (totalLength > 0.0f) {
            // Laps come off one at a time, as a riding body crosses the seam, and each
            // subtraction rounds: that rounding is part of the answer. Only a t so large that a
            // lap no longer changes it (which would never finish) is cut short.
            while (t < 0.0f) {
                const float next = t + totalLength;
                if (next == t) break;
                t = next;
            }
            while (t > totalLength) {
                const float next = t - totalLength;
                if (next == t) break;
                t = next;
            }
            if (t < 0.0f || t > totalLength) {
                t = std::fmod(t, totalLength);
                if (t < 0.0f) t += totalLength;
            }
        }
    } else if (t < 0.0f || t > totalLength) {
        return false;
    }
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (t <= lengths[i]) {
            // A zero-length segment would divide 0 by 0 into a NaN position; its point is its
            // vertex.
            if (lengths[i] == 0.0f) {
                point = points[i];
            } else {
                point = points[i] + (t * (points[i + 1] - points[i])) / lengths[i];
            }
            return true;
        }
        t -= lengths[i];
    }
    return false;
}

namespace {
// A zero-length segment has a NaN slope, which would make the extension a NaN position; such an
// end extends level instead.
float slopeAngle(float slope) {
    return std::isnan(slope) ? 0.0f : std::atan(slope);
}
}  // namespace

bool PolyLine2D::pointFromTIncludingPointsOutsidePolyLine(float t, Vec2& point) const {
    if (lengths.empty()) return pointFromT(t, point);
    if (t < 0.0f) {
        const float a = slopeAngle(derivatives.front());
        point = points.front() + Vec2{std::cos(a) * t, std::sin(a) * t};
        return true;
    }
    if (t > totalLength) {
        const float b = slopeAngle(derivatives.back());
        const float beyond = t - totalLength;
        point = points.back() + Vec2{beyond * std::cos(b), beyond * std::sin(b)};
        return true;
    }
    return pointFromT(t, point);
}

bool PolyLine2D::yFromX(float x, float& y, float& t) const {
    Vec2 point;
    const bool found =
        collisionPoint({x, boundRect.y - 10.0f}, {x, boundRect.yMax() + 10.0f}, point, t);
    y = point.y;
    return found;
}
