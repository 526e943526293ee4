/*
 * Checks a polyline whose points are addressed by t, the arc length from its first vertex.
 * Lengths, slopes and bounds are worked out when the line is built and again when it is rotated,
 * and the queries for crossings, points, slopes and containment are compared with values worked
 * out by hand. Output variables often start with values such as 99 or 9, so a query that fails
 * without writing its zeros is noticed. Open and closed lines differ in what happens beyond the
 * ends: pointFromT refuses such a t on an open line and wraps it on a closed one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sim/PolyLine2D.h"

using engine::Vec2;

namespace {

constexpr float kEps = 1e-5f;

// Compares each coordinate with an absolute tolerance, since square roots and divisions round.
void expectNear(Vec2 actual, Vec2 expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

// from and to are the ends of one motion, and t is the arc length at the crossing. The reflection
// is the whole motion mirrored at the segment, not a unit vector: (30, 0) against a rising 45
// degree segment gives (0, 30).
struct CrossingCase {
    const char* name;
    std::vector<Vec2> line;
    Vec2 from, to;
    bool found;
    Vec2 point;
    float t;
    Vec2 reflection;
};

// The crossing nearest to the start of the motion wins, not the one with the lowest t, so the
// backward motion finds (15, 5). Ends count as touching, while parallel motion never crosses. In
// the vertex tie the later segment would give (20, 0) instead of (-20, 0).
TEST(PolyLine2D, CollisionPointCases) {
    const std::vector<Vec2> zigzag{{0, 0}, {10, 10}, {20, 0}};
    const std::vector<Vec2> flat{{0, 0}, {10, 0}};
    const std::vector<Vec2> bent{{0, 0}, {3, 4}, {3, 10}, {9, 10}};  // lengths 5, 6, 6
    // The length of one zigzag segment: (5, 5) is half of it along the line and (15, 5) one and a
    // half.
    const float diag = std::sqrt(200.0f);
    const CrossingCase cases[] = {
        {"nearer of two crossings", zigzag, {-5, 5}, {25, 5}, true, {5, 5}, diag / 2, {0, 30}},
        {"nearer of two, backwards", zigzag, {25, 5}, {-5, 5}, true, {15, 5}, diag * 1.5f, {0, 30}},
        // Both segments meet the motion at the shared vertex: the earlier one's normal reflects.
        {"tie at a vertex keeps the earlier segment",
         zigzag,
         {10, 20},
         {10, 0},
         true,
         {10, 10},
         diag,
         {-20, 0}},
        {"touching with the motion's own end", flat, {5, 5}, {5, 0}, true, {5, 0}, 5, {0, 5}},
        {"touching the first vertex", flat, {0, 5}, {0, -5}, true, {0, 0}, 0, {0, 10}},
        {"touching the last vertex", flat, {10, 5}, {10, -5}, true, {10, 0}, 10, {0, 10}},
        {"parallel and overlapping", flat, {2, 0}, {8, 0}, false, {0, 0}, 0, {0, 0}},
        {"passing beyond the end", flat, {11, 5}, {11, -5}, false, {0, 0}, 0, {0, 0}},
        {"stopping short", flat, {5, 5}, {5, 1}, false, {0, 0}, 0, {0, 0}},
        {"arc length sums the earlier segments", bent, {5, 12}, {5, 8}, true, {5, 10}, 13, {0, 4}},
        {"a single vertex", {{1, 1}}, {1, 2}, {1, 0}, false, {0, 0}, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PolyLine2D line(c.line);
        // A miss has to overwrite these with zeros, which is what the cases not found expect.
        Vec2 point{99, 99}, reflection{99, 99};
        float t = 99;
        EXPECT_EQ(line.collisionPoint(c.from, c.to, point, t, reflection), c.found);
        expectNear(point, c.point, 1e-4f);
        EXPECT_NEAR(t, c.t, 1e-4f);
        expectNear(reflection, c.reflection, 1e-4f);
        // The short form answers the same.
        Vec2 p2;
        float t2 = 99;
        EXPECT_EQ(line.collisionPoint(c.from, c.to, p2, t2), c.found);
        // Exact equality with the long form, so both must reach the point by the same arithmetic.
        EXPECT_EQ(p2, point);
        EXPECT_EQ(t2, t);
    }
}

TEST(PolyLine2D, PrecalculationAndBounds) {
    const PolyLine2D line({{1, 2}, {4, 6}, {4, -1}, {-2, 0}});
    // One length per segment, which is one fewer than the vertices.
    ASSERT_EQ(line.lengths.size(), 3u);
    EXPECT_FLOAT_EQ(line.lengths[0], 5.0f);
    EXPECT_FLOAT_EQ(line.derivatives[0], 4.0f / 3.0f);
    EXPECT_TRUE(std::isinf(line.derivatives[1]));  // vertical: stored as divided
    EXPECT_FLOAT_EQ(line.totalLength, line.lengths[0] + line.lengths[1] + line.lengths[2]);
    // x runs from -2 to 4 and y from -1 to 6; the rectangle holds the lower corner, then width and
    // height.
    EXPECT_EQ(line.boundRect, (engine::Rect{-2, -1, 6, 7}));
    EXPECT_FALSE(line.isClosed);
    // A line is closed when its last vertex repeats the first.
    EXPECT_TRUE(PolyLine2D({{0, 0}, {1, 0}, {0, 1}, {0, 0}}).isClosed);
    EXPECT_EQ(line.originalPoints, line.points);
}

TEST(PolyLine2D, PointFromT) {
    const PolyLine2D open({{0, 0}, {3, 4}, {3, 10}});                               // length 11
    const PolyLine2D closed({{0, 0}, {2.5f, 0}, {2.5f, 2.5f}, {0, 2.5f}, {0, 0}});  // length 10
    struct Case {
        const char* name;
        const PolyLine2D* line;
        float t;
        bool found;
        Vec2 point;
    } cases[] = {
        {"open, just before the start", &open, -0.001f, false, {0, 0}},
        {"open, just after the end", &open, 11.001f, false, {0, 0}},
        {"open, start", &open, 0, true, {0, 0}},
        {"open, end", &open, 11, true, {3, 10}},
        {"open, inside a segment", &open, 2.5f, true, {1.5f, 2}},
        {"closed, t = -3 wraps to 7", &closed, -3, true, {0.5f, 2.5f}},
        {"closed, t = 23 wraps to 3", &closed, 23, true, {2.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 p{9, 9};
        EXPECT_EQ(c.line->pointFromT(c.t, p), c.found);
        expectNear(p, c.point);
    }
}

// A closed polyline is wrapped lap by lap, as a riding body crosses its seam again and again;
// the rounding of each subtraction is part of the answer, so many laps must not be cut short.
TEST(PolyLine2D, PointFromTWrapsManyLapsOneAtATime) {
    const PolyLine2D loop({{0, 0}, {3.7f, 0.2f}, {3.1f, 2.9f}, {0.3f, 2.2f}, {0, 0}});
    const float lap = loop.totalLength;
    for (int laps : {64, 100, 1000}) {
        for (float sign : {1.0f, -1.0f}) {
            SCOPED_TRACE(testing::Message() << laps << " laps, sign " << sign);
            const float t = 0.37f * lap + sign * static_cast<float>(laps) * lap;
            // The reference repeats the wrapping one lap at a time. The upper comparison is
            // strict, so a t equal to the lap stays at the end and does not become 0.
            float reduced = t;
            while (reduced < 0.0f) reduced += lap;
            while (reduced > lap) reduced -= lap;
            Vec2 expected, got;
            ASSERT_TRUE(loop.pointFromT(reduced, expected));
            ASSERT_TRUE(loop.pointFromT(t, got));
            // Exact on purpose: taking off all the laps in one operation could round differently
            // and give a slightly different point.
            EXPECT_EQ(got, expected);
        }
    }
}

TEST(PolyLine2D, PointFromTOnDegenerateShapesStaysFinite) {
    Vec2 p;
    // A zero-length first segment would divide 0 by 0.
    EXPECT_TRUE(PolyLine2D({{1, 1}, {1, 1}, {5, 1}}).pointFromT(0, p));
    EXPECT_EQ(p, (Vec2{1, 1}));
    // A closed polyline of length 0 and a t far beyond a lap must both finish.
    EXPECT_TRUE(PolyLine2D({{2, 2}, {2, 2}}).pointFromT(-3, p));
    EXPECT_EQ(p, (Vec2{2, 2}));
    const PolyLine2D square({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    // Taking 1 lap of length 4 from 1e30 changes nothing in a float, so wrapping by subtraction
    // alone would never end. No particular point is expected, just a finite one.
    EXPECT_TRUE(square.pointFromT(1e30f, p));
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // 1001 laps of 4 bring this to 3.75, which is 0.75 down the last edge from (0, 1).
    EXPECT_TRUE(square.pointFromT(-4000.25f, p));
    expectNear(p, {0, 0.25f}, 1e-3f);
    // Without vertices there is no point to give, even for the extended form, and the slope falls
    // back to 0.
    EXPECT_FALSE(PolyLine2D({}).pointFromT(0, p));
    EXPECT_FALSE(PolyLine2D({}).pointFromTIncludingPointsOutsidePolyLine(-1, p));
    EXPECT_EQ(PolyLine2D({}).derivativeFromT(1), 0.0f);
}

TEST(PolyLine2D, StraightExtensionBeyondBothEnds) {
    // The first and last segments are 5 long, so -2 goes back 2/5 of (4, 3), and 19 is 5 past the
    // end, one whole (4, -3) beyond (12, 0).
    const PolyLine2D line({{0, 0}, {4, 3}, {8, 3}, {12, 0}});  // length 14
    struct Case {
        const char* name;
        float t;
        Vec2 point;
    } cases[] = {
        {"before the start along the first segment", -2, {-1.6f, -1.2f}},
        {"after the end along the last segment", 19, {16, -3}},
        {"inside: the polyline's own point", 7, {6, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 p;
        EXPECT_TRUE(line.pointFromTIncludingPointsOutsidePolyLine(c.t, p));
        expectNear(p, c.point);
    }
    Vec2 p;
    // Closed polylines are not wrapped for a negative t.
    const PolyLine2D closed({{0, 0}, {4, 0}, {4, 4}, {0, 0}});
    // The first segment is extended to the left. Wrapping would have given a point on the diagonal
    // last edge instead.
    EXPECT_TRUE(closed.pointFromTIncludingPointsOutsidePolyLine(-1, p));
    expectNear(p, {-1, 0});
    // A zero-length end has no slope; it extends level rather than into NaN.
    EXPECT_TRUE(
        PolyLine2D({{0, 0}, {0, 0}, {5, 0}}).pointFromTIncludingPointsOutsidePolyLine(-2, p));
    expectNear(p, {-2, 0});
}

TEST(PolyLine2D, DerivativeFromT) {
    // At a shared vertex the earlier segment's slope applies, so t = first still gives 1. Beyond
    // either end the slope of the nearest segment is kept.
    const PolyLine2D line({{0, 0}, {2, 2}, {4, 2}, {6, -4}});  // slopes 1, 0, -3
    const float first = line.lengths[0];
    struct Case {
        float t;
        float slope;
    } cases[] = {{-1, 1},
                 {0, 1},
                 {first, 1},
                 {first + 0.5f, 0},
                 {line.totalLength, -3},
                 {line.totalLength + 5, -3}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(line.derivativeFromT(c.t), c.slope) << c.t;
}

TEST(PolyLine2D, ContainsPoint) {
    const PolyLine2D square({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    // A U shape open at the top: its notch is outside.
    const PolyLine2D u({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}});
    // The notch point (1.5, 2) is within the bounds of the U, so the bounds alone cannot decide.
    // It has no edge above it, while (1.5, 0.5) has one, the notch floor at y 1. On the square's
    // border only the bottom edge point counts as inside.
    struct Case {
        const char* name;
        const PolyLine2D* zone;
        Vec2 p;
        bool inside;
    } cases[] = {
        {"centre", &square, {0.5f, 0.5f}, true},
        {"right edge (upper bound exclusive)", &square, {1, 0.5f}, false},
        {"top edge (upper bound exclusive)", &square, {0.5f, 1}, false},
        {"left edge: no edge counts", &square, {0, 0.5f}, false},
        {"bottom edge: only the top counts", &square, {0.5f, 0}, true},
        {"outside the bounds", &square, {2, 0.5f}, false},
        {"in a leg of the U", &u, {0.5f, 2}, true},
        {"in the notch of the U", &u, {1.5f, 2}, false},
        {"in the base of the U", &u, {1.5f, 0.5f}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.zone->containsPoint(c.p), c.inside) << c.name;
}

TEST(PolyLine2D, YFromXTakesTheLowestPoint) {
    // Both lines pass x 5 at y 0 and y 10, in opposite order, so taking simply the first or the
    // last match fails one of them. In highFirst the low point comes at t = 10 + 10 + 5 = 25.
    const PolyLine2D lowFirst({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const PolyLine2D highFirst({{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    float y = 9, t = 9;
    EXPECT_TRUE(lowFirst.yFromX(5, y, t));
    EXPECT_FLOAT_EQ(y, 0);
    EXPECT_FLOAT_EQ(t, 5);
    EXPECT_TRUE(highFirst.yFromX(5, y, t));
    EXPECT_FLOAT_EQ(y, 0);
    EXPECT_FLOAT_EQ(t, 25);
    // x 12 is beyond the line; y and t are reset, so the 25 from the call before does not remain.
    EXPECT_FALSE(lowFirst.yFromX(12, y, t));
    EXPECT_EQ(y, 0);
    EXPECT_EQ(t, 0);
}

TEST(PolyLine2D, Rotations) {
    PolyLine2D line({{1, 0}, {3, 0}});
    line.rotate({1, 0}, 1.5707964f);  // a quarter turn counter-clockwise about the first vertex
    expectNear(line.points[1], {1, 2});
    EXPECT_FLOAT_EQ(line.lengths[0], 2.0f);
    EXPECT_FLOAT_EQ(line.totalLength, 2.0f);
    // The line was level, with height 0, so this shows that the bounds are worked out again after
    // the turn.
    EXPECT_NEAR(line.boundRect.height, 2.0f, kEps);
    // From the original shape: two calls with the same angle do not add up.
    line.rotationFromOriginalPoints({0, 0}, 3.1415927f);
    line.rotationFromOriginalPoints({0, 0}, 3.1415927f);
    expectNear(line.points[0], {-1, 0});
    // Half a turn of the original (3, 0) about the origin. The earlier quarter turn leaves no
    // trace, so rotate must not alter the original points; adding up the two half turns would give
    // (3, 0) again.
    expectNear(line.points[1], {-3, 0});
    EXPECT_NEAR(line.derivatives[0], 0.0f, kEps);
}

}  // namespace
