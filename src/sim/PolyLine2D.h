#pragma once
// The one geometric primitive of the track: an open or closed polyline in its own frame. The
// owner (EdgeComponent) shifts query points by its position; nothing here knows about the level.
//
// Units: world units; `t` is arc length from the first vertex. Slopes are dy/dx per segment.
#include <vector>

#include "platform/core/Math.h"

class SegmentIndex;

class PolyLine2D {
  public:
    // Keeps its own copy of the vertices; read `points` (not the owner's array) after a rotation.
    explicit PolyLine2D(std::vector<engine::Vec2> points);

    std::vector<engine::Vec2> points;
    std::vector<engine::Vec2> originalPoints;  // reference shape for rotationFromOriginalPoints
    std::vector<float> lengths;                // n-1 entries
    std::vector<float> derivatives;            // n-1 entries, dy/dx as divided (inf/NaN kept)
    float totalLength = 0.0f;
    bool isClosed = false;  // first == last vertex; once set, never cleared
    engine::Rect boundRect;

    // Counter-clockwise for positive angles.
    void rotate(engine::Vec2 pivot, float radians);
    void rotationFromOriginalPoints(engine::Vec2 pivot, float radians);

    bool containsPoint(engine::Vec2 point) const;

    // Nearest crossing of the motion fromPoint -> toPoint; ties keep the earlier segment.
    bool collisionPoint(engine::Vec2 fromPoint, engine::Vec2 toPoint, engine::Vec2& point,
                        float& collisionT) const;
    bool collisionPoint(engine::Vec2 fromPoint, engine::Vec2 toPoint, engine::Vec2& point,
                        float& collisionT, engine::Vec2& reflection) const;

    float derivativeFromT(float t) const;
    bool pointFromT(float t, engine::Vec2& point) const;
    bool pointFromTIncludingPointsOutsidePolyLine(float t, engine::Vec2& point) const;
    bool yFromX(float x, float& y, float& t) const;

    // Bumped by every precalculation, so an index built on the vertices can tell they changed.
    unsigned revision() const { return revision_; }

  private:
    friend class SegmentIndex;  // runs the same per-segment arithmetic, so answers match bit for
                                // bit

    void precalcStuff();

    // Segment 1 is the motion, segment 2 a polyline segment. Both ends of both count.
    static bool intersectionPoint(engine::Vec2 line1a, engine::Vec2 line1b, engine::Vec2 line2a,
                                  engine::Vec2 line2b, engine::Vec2& point) {
        point = {0.0f, 0.0f};
        const engine::Vec2 d1 = line1b - line1a;
        const engine::Vec2 d2 = line2b - line2a;
        const float denominator = d1.x * d2.y - d1.y * d2.x;
        if (denominator == 0.0f) return false;  // parallel or degenerate
        const float u = (d1.x * (line1a.y - line2a.y) - d1.y * (line1a.x - line2a.x)) / denominator;
        if (u > 1.0f) return false;
        const float s = ((line1a.y - line2a.y) * d2.x - (line1a.x - line2a.x) * d2.y) / denominator;
        // Written so that a NaN fails every comparison and means no hit.
        if (!(s >= 0.0f && s <= 1.0f && u >= 0.0f)) return false;
        point = line1a + d1 * s;
        return true;
    }

    // The motion mirrored on the unit normal (dy, -dx) of segment i.
    engine::Vec2 reflectOnSegment(int i, engine::Vec2 motion) const;
    engine::Vec2 unitNormal(int i) const;
    static engine::Vec2 reflect(engine::Vec2 motion, engine::Vec2 normal);

    unsigned revision_ = 0;
};
