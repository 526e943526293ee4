// Moving track objects, placed polylines and the registry's queries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TrackScenario.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "sim/EdgeOutline.h"
#include "sim/FunGridManager.h"

using engine::Vec2;
using scenario::addObstacle;
using scenario::addPlatform;
using scenario::addRegistry;
using scenario::addZone;

namespace {

// Drops z, so positions can be compared exactly with the 2D points the queries use.
Vec2 xy(const engine::Transform& t) {
    const engine::Vec3 p = t.position();
    return {p.x, p.y};
}

// Every registry query is checked through the index and through the walk.
template <class Fn>
void forBothQueryPaths(Fn fn) {
    // The callback runs twice on the same scene, so it must leave objects and registry as it found
    // them. Out-values declared inside it start fresh for each path, and the trace names the path
    // in a failure message.
    for (bool indexed : {true, false}) {
        SCOPED_TRACE(indexed ? "index" : "walk");
        FunGridManager::indexEnabled = indexed;
        fn();
    }
    // The switch is static and outlives the test's engine, so it is put back for whatever runs
    // next in this process.
    FunGridManager::indexEnabled = true;
}

// Matching is by whole name against each entry of kinds: a different case ("Ice") or a mere prefix
// ("ic") does not count.
TEST(FunGridComponent, IsKindIsExact) {
    engine::Engine e;
    auto* c = engine::createObject("Ice")->addComponent<FunGridComponent>();
    c->kinds = {"ice", "wood"};
    EXPECT_TRUE(c->isKind("ice"));
    EXPECT_TRUE(c->isKind("wood"));
    EXPECT_FALSE(c->isKind("Ice"));
    EXPECT_FALSE(c->isKind("ic"));
    EXPECT_FALSE(c->isKind(""));
}

// One component serves all cases, which works because each case overwrites both the settings and
// the speed. The acceleration pairs all differ, so picking the wrong one shows up in the result.
// Zero counts as the positive direction on both axes: speed {0, 0} takes {5, 6} in the y-dependent
// mode and {10, 20} in the x-dependent one.
TEST(FunGridComponent, SpeedUpdateBySettings) {
    using S = FunGridComponent::AccelerationSettings;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        S settings;
        Vec2 speed;
        Vec2 expected;  // acceleration added, then the change factor (0.5, 2)
    } cases[] = {
        {"standard", S::StandardAcceleration, {1, 1}, {(1 + 1) * 0.5f, (1 + 2) * 2.0f}},
        {"rising body", S::SpeedYDependentAcceleration, {0, 0}, {(0 + 5) * 0.5f, (0 + 6) * 2.0f}},
        {"falling body",
         S::SpeedYDependentAcceleration,
         {0, -1},
         {(0 + 7) * 0.5f, (-1 + 8) * 2.0f}},
        {"NaN y counts as falling", S::SpeedYDependentAcceleration, {0, nan}, {3.5f, nan}},
        {"moving right",
         S::SpeedXDependentAcceleration,
         {0, 0},
         {(0 + 10) * 0.5f, (0 + 20) * 2.0f}},
        {"moving left",
         S::SpeedXDependentAcceleration,
         {-1, 0},
         {(-1 + 30) * 0.5f, (0 + 40) * 2.0f}},
    };
    engine::Engine e;
    auto* c = engine::createObject("Body")->addComponent<FunGridComponent>();
    c->acceleration = {1, 2};
    c->positiveSpeedYAcceleration = {5, 6};
    c->negativeSpeedYAcceleration = {7, 8};
    c->positiveSpeedXAcceleration = {10, 20};
    c->negativeSpeedXAcceleration = {30, 40};
    c->speedChangeFactor = {0.5f, 2.0f};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        c->accelerationSettings = k.settings;
        c->speed = k.speed;
        // The order of add and multiply matters. In the standard case, x is (1 + 1) * 0.5 = 1 and
        // y is (1 + 2) * 2 = 6; multiplying first would give 1.5 and 4.
        c->updateSpeed();
        EXPECT_FLOAT_EQ(c->speed.x, k.expected.x);
        // NaN compares unequal even to itself, so EXPECT_FLOAT_EQ could not accept an expected
        // NaN. The x value of that case, (0 + 7) * 0.5 = 3.5, is what proves the falling
        // acceleration was chosen.
        if (std::isnan(k.expected.y)) {
            EXPECT_TRUE(std::isnan(c->speed.y));
        } else {
            EXPECT_FLOAT_EQ(c->speed.y, k.expected.y);
        }
    }
}

// Calls fixedUpdate() directly instead of running frames, so exactly one step happens per call.
TEST(FunGridComponent, StepsUnlessPaused) {
    engine::Engine e;
    engine::GameObject* o = engine::createObject("Mover");
    o->transform().localPosition = {1, 2, 7};
    auto* c = o->addComponent<FunGridComponent>();
    c->speed = {3, 0};
    c->acceleration = {0, -1};
    c->rotationSpeed = 10;
    c->fixedUpdate();
    // The speed is updated before the position: {3, 0} + {0, -1} = {3, -1}, and {1, 2} moves by
    // that to {4, 1}. Moving first would have left y at 2.
    EXPECT_EQ(o->transform().position(), (engine::Vec3{4, 1, 7}));  // z is kept
    EXPECT_EQ(c->speed, (Vec2{3, -1}));
    EXPECT_FLOAT_EQ(o->transform().rotation(), 10);

    FunGridManager::paused = true;
    c->fixedUpdate();
    EXPECT_EQ(o->transform().position(), (engine::Vec3{4, 1, 7}));
    EXPECT_FLOAT_EQ(o->transform().rotation(), 10);
    // The speed must hold still as well; if acceleration went on accumulating during a pause, the
    // body would jump ahead on resuming.
    EXPECT_EQ(c->speed, (Vec2{3, -1}));

    // The pause stops only the step. Placing an object explicitly still works while paused, and
    // the Vec2 form keeps the old z of 7.
    c->updatePosition(Vec2{-5, 6});
    EXPECT_EQ(o->transform().position(), (engine::Vec3{-5, 6, 7}));
}

TEST(EdgeComponent, BuildsScaledAndSnappedPoints) {
    struct Case {
        const char* name;
        Vec2 outlinePoint;
        engine::Vec3 scale;
        bool snap;
        Vec2 spacing;
        // Snapping divides by the spacing, rounds with halves going to even, and multiplies back:
        // 1.25 / 0.5 = 2.5 becomes 2, giving 1, and -0.75 / 0.5 = -1.5 becomes -2, giving -1.
        // Scale comes first: 1.3 * 2 = 2.6 snaps to 3, whereas snapping before scaling would give
        // 2.
        Vec2 expected;
    } cases[] = {
        {"scaled", {1.5f, -2}, {2, 3, 1}, false, {0, 0}, {3, -6}},
        {"halves go to the even multiple", {1.25f, -0.75f}, {1, 1, 1}, true, {0.5f, 0.5f}, {1, -1}},
        {"2.5 -> 2, 3.5 -> 4", {2.5f, 3.5f}, {1, 1, 1}, true, {1, 1}, {2, 4}},
        {"-2.5 -> -2", {-2.5f, 0.2f}, {1, 1, 1}, true, {1, 1}, {-2, 0}},
        {"scale before snapping", {1.3f, 1}, {2, 1, 1}, true, {1, 1}, {3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps the edge of the previous case out of the frame run
        // below.
        engine::Engine e;
        engine::GameObject* o = engine::createObject("Edge");
        o->transform().localScale = c.scale;
        // The outline must be in place before the first frame, because the polyline is built from
        // it then. The second point only completes a segment; the checks look at the first.
        o->addComponent<EdgeOutline>()->points = {c.outlinePoint, {10, 10}};
        auto* edge = o->addComponent<EdgeComponent>();
        edge->snapPolyLine = c.snap;
        edge->snapPolyLineToClosest = c.spacing;
        e.runFrames(1);  // start() builds the polyline
        ASSERT_TRUE(edge->polyLine.has_value());
        EXPECT_FLOAT_EQ(edge->polyLinePoints[0].x, c.expected.x);
        EXPECT_FLOAT_EQ(edge->polyLinePoints[0].y, c.expected.y);
        // The vertices are held twice, in the component and in its polyline, and the two must
        // agree.
        EXPECT_EQ(edge->polyLine->points, edge->polyLinePoints);
    }
}

TEST(EdgeComponent, ParentScaleCountsAndBadOutlinesAreReported) {
    engine::Engine e;
    engine::GameObject* parent = engine::createObject("Level");
    parent->transform().localScale = {2, 2, 1};
    auto* scaled =
        scenario::addEdge<EdgeComponent>("Child", {0, 0}, {{1, 1}, {2, 1}}, &parent->transform());
    // Builds the polyline at once, without waiting for a frame to call start(). The child's own
    // scale is untouched, so the doubling to {2, 2} and {4, 2} comes from the parent alone.
    scaled->ensurePolyLine();
    EXPECT_EQ(scaled->polyLinePoints, (std::vector<Vec2>{{2, 2}, {4, 2}}));

    // A zero spacing would make NaN vertices: that axis stays unsnapped, with a warning.
    auto* zeroSpacing =
        scenario::addEdge<EdgeComponent>("ZeroSpacing", {0, 0}, {{1.3f, 1.7f}, {3, 3}});
    zeroSpacing->snapPolyLine = true;
    zeroSpacing->snapPolyLineToClosest = {0, 1};
    zeroSpacing->ensurePolyLine();
    // The axes are handled separately: x keeps 1.3 because its spacing is 0, while y still snaps
    // from 1.7 to 2.
    EXPECT_EQ(zeroSpacing->polyLinePoints[0], (Vec2{1.3f, 2}));
    EXPECT_TRUE(engine::log().contains(
        "'ZeroSpacing' snaps with a zero or non-finite spacing; that axis is not snapped"));

    auto* bare = engine::createObject("Bare")->addComponent<PlatformComponent>();
    bare->ensurePolyLine();
    EXPECT_TRUE(bare->polyLinePoints.empty());
    EXPECT_TRUE(engine::log().contains("'Bare' has no EdgeOutline; its polyline is empty"));
    Vec2 p;
    float t;
    // An empty polyline makes queries answer false. That includes the one that extends past the
    // ends, which has no end segment to extend here.
    EXPECT_FALSE(bare->collisionPoint({0, 1}, {0, -1}, p, t));
    EXPECT_FALSE(bare->pointFromTIncludingPointsOutsidePolyLine(-1, p));
}

TEST(EdgeComponent, QueriesAreInWorldCoordinates) {
    engine::Engine e;
    auto* edge = addPlatform({100, 50}, {{0, 0}, {10, 0}, {20, 10}});
    Vec2 p;
    float t = 0;
    // No frame has run and ensurePolyLine() was not called, yet the query answers, so callers need
    // not build the polyline first. In world space the outline runs (100, 50), (110, 50), (120,
    // 60).
    EXPECT_TRUE(edge->collisionPoint({105, 55}, {105, 45}, p, t));
    EXPECT_EQ(p, (Vec2{105, 50}));
    // t is the distance along the polyline from its first vertex, not a fraction of the motion.
    EXPECT_FLOAT_EQ(t, 5);
    float y = 0;
    // World x 115 is local x 15, halfway along the rising segment, so y is 50 + 5.
    EXPECT_TRUE(edge->yFromX(115, y, t));
    EXPECT_FLOAT_EQ(y, 55);
    EXPECT_TRUE(edge->pointFromT(10, p));
    EXPECT_EQ(p, (Vec2{110, 50}));
    // A negative t continues the first segment backwards: 3 units before (100, 50) is (97, 50).
    EXPECT_TRUE(edge->pointFromTIncludingPointsOutsidePolyLine(-3, p));
    EXPECT_EQ(p, (Vec2{97, 50}));
    // It moves with its object.
    edge->transform().localPosition = {0, 0, 0};
    // The position was written straight to the transform, and the query follows it with no
    // rebuild, since the stored points are local.
    EXPECT_TRUE(edge->collisionPoint({5, 5}, {5, -5}, p, t));
    EXPECT_EQ(p, (Vec2{5, 0}));
}

TEST(ZoneComponent, ClosesItsOutline) {
    engine::Engine e;
    auto* zone = addZone({10, 10}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    zone->ensurePolyLine();
    // Four outline points become five because the first is repeated at the end, which supplies the
    // closing side.
    ASSERT_EQ(zone->polyLinePoints.size(), 5u);
    EXPECT_EQ(zone->polyLinePoints.back(), (Vec2{0, 0}));
    EXPECT_TRUE(zone->polyLine->isClosed);
    EXPECT_TRUE(zone->containsPoint({12, 12}));
    // (2, 2) would be inside the local outline, so this fails if the point is not taken as a world
    // coordinate.
    EXPECT_FALSE(zone->containsPoint({2, 2}));
}

TEST(FunGridManager, NearestPlatformAndTies) {
    engine::Engine e;
    // Two flat platforms crossed by one downward motion; the upper one comes later in the list.
    auto* lower = addPlatform({0, 0}, {{0, 0}, {100, 0}}, "Lower");
    auto* upper = addPlatform({0, 10}, {{0, 0}, {100, 0}}, "Upper");
    // Two identical ones: a tie, which the earlier keeps.
    auto* first = addPlatform({200, 0}, {{0, 0}, {100, 0}}, "First");
    addPlatform({200, 0}, {{0, 0}, {100, 0}}, "Second");
    addRegistry();
    ASSERT_EQ(FunGridManager::platforms.size(), 4u);
    forBothQueryPaths([&] {
        Vec2 d;
        PlatformComponent* p = nullptr;
        float t = 0;
        // Nearest means first met from the start of the motion, not first in the list. Going down
        // from y = 20, Upper is 10 units away and Lower 20; the upward motion below meets Lower
        // first.
        EXPECT_TRUE(FunGridManager::platformCollision({50, 20}, {50, -20}, d, p, t));
        EXPECT_EQ(p, upper);
        EXPECT_EQ(d, (Vec2{50, 10}));
        EXPECT_FLOAT_EQ(t, 50);
        EXPECT_TRUE(FunGridManager::platformCollision({50, -20}, {50, 20}, d, p, t));
        EXPECT_EQ(p, lower);
        EXPECT_TRUE(FunGridManager::platformCollision({250, 20}, {250, -20}, d, p, t));
        EXPECT_EQ(p, first);
        // x = 150 falls in the gap between the pairs. A miss must also clear the out-values, which
        // still hold the hit on First.
        EXPECT_FALSE(FunGridManager::platformCollision({150, 20}, {150, -20}, d, p, t));
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(d, (Vec2{0, 0}));
        EXPECT_EQ(t, 0);
    });
}

TEST(FunGridManager, ObstacleReflectionAndZonesWithinZones) {
    engine::Engine e;
    auto* wall = addObstacle({100, 0}, {{0, 0}, {0, 100}});
    auto* outer = addZone({0, 0}, {{0, 0}, {50, 0}, {50, 50}, {0, 50}}, "Outer");
    auto* inner = addZone({10, 10}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "Inner");
    addRegistry();
    forBothQueryPaths([&] {
        Vec2 d, r;
        ObstacleComponent* o = nullptr;
        float t = 0;
        // The motion (20, 10) reaches x = 100 halfway, at y = 35, which is also 35 units up the
        // wall from its foot. Reflection in the vertical wall flips only x, giving (-20, 10).
        EXPECT_TRUE(FunGridManager::obstacleCollision({90, 30}, {110, 40}, d, o, t, r));
        EXPECT_EQ(o, wall);
        EXPECT_EQ(d, (Vec2{100, 35}));
        EXPECT_FLOAT_EQ(t, 35);
        EXPECT_EQ(r, (Vec2{-20, 10}));
        // This motion crosses x = 100 at y = 135, above the wall's top at 100, and the miss resets
        // the reflection too.
        EXPECT_FALSE(FunGridManager::obstacleCollision({90, 130}, {110, 140}, d, o, t, r));
        EXPECT_EQ(r, (Vec2{0, 0}));

        ZoneComponent* z = nullptr;
        // (15, 15) lies in both squares, and Inner must win although Outer was created first.
        EXPECT_TRUE(FunGridManager::inZone({15, 15}, z));
        EXPECT_EQ(z, inner);
        EXPECT_TRUE(FunGridManager::inZone({40, 40}, z));
        EXPECT_EQ(z, outer);
        EXPECT_FALSE(FunGridManager::inZone({60, 40}, z));
        EXPECT_EQ(z, nullptr);
    });
}

TEST(FunGridManager, MovingDisabledAndDestroyedPlatforms) {
    engine::Engine e;
    auto* mover = addPlatform({0, 0}, {{0, 0}, {100, 0}}, "Mover");
    mover->speed = {0, 5};
    auto* disabled = addPlatform({200, 0}, {{0, 0}, {100, 0}}, "Disabled");
    auto* doomed = addPlatform({400, 0}, {{0, 0}, {100, 0}}, "Doomed");
    auto* inactive = addPlatform({600, 0}, {{0, 0}, {100, 0}}, "Inactive");
    // Has to happen before the registry is added, since the lists are collected in its awake().
    inactive->gameObject()->setActive(false);
    addRegistry();
    EXPECT_EQ(FunGridManager::platforms.size(), 3u);  // inactive objects are not collected
    // Disabled only after collection. It stays in the list and still answers queries, as the hit
    // at x = 250 below shows, unlike the inactive and destroyed platforms.
    disabled->setEnabled(false);
    e.runFrames(2);  // one fixed step: the mover is now at y = 5
    ASSERT_EQ(xy(mover->transform()), (Vec2{0, 5}));
    // Destroyed after the registry collected it, so both paths must skip an entry whose object is
    // gone.
    engine::Engine::get().destroyImmediate(doomed->gameObject());
    forBothQueryPaths([&] {
        Vec2 d;
        PlatformComponent* p = nullptr;
        float t = 0;
        EXPECT_TRUE(FunGridManager::platformCollision({50, 7}, {50, 3}, d, p, t));
        EXPECT_EQ(p, mover);
        EXPECT_EQ(d, (Vec2{50, 5}));
        // Crosses y = 0, where the mover started; a hit here would mean the query used a stale
        // position.
        EXPECT_FALSE(FunGridManager::platformCollision({50, 2}, {50, -2}, d, p, t));
        EXPECT_TRUE(FunGridManager::platformCollision({250, 2}, {250, -2}, d, p, t));
        EXPECT_EQ(p, disabled);
        EXPECT_FALSE(FunGridManager::platformCollision({450, 2}, {450, -2}, d, p, t));
        EXPECT_FALSE(FunGridManager::platformCollision({650, 2}, {650, -2}, d, p, t));
    });
    // Paused: placed polylines neither move nor turn.
    mover->rotationSpeed = 3;
    FunGridManager::paused = true;
    // Enough frames for several fixed steps. The mover has both a speed and a rotation speed, so
    // either would show if the pause were ignored.
    e.runFrames(6);
    EXPECT_EQ(xy(mover->transform()), (Vec2{0, 5}));
    EXPECT_EQ(mover->transform().rotation(), 0);
}

// Within one step the index has already reread the track, so only its check of the objects
// near the query sees these: the nearer edge dies or leaves, and the farther one must answer.
TEST(FunGridManager, NearerEdgeGoneWithinTheStep) {
    engine::Engine e;
    auto* nearDies = addPlatform({0, 10}, {{0, 0}, {100, 0}}, "NearDies");
    auto* nearLeaves = addPlatform({200, 10}, {{0, 0}, {100, 0}}, "NearLeaves");
    auto* far = addPlatform({0, 0}, {{0, 0}, {300, 0}}, "Far");
    addRegistry();
    e.runFrames(1);
    Vec2 d;
    PlatformComponent* p = nullptr;
    float t = 0;
    // Confirms that the nearer edge answers before anything changes, so the later switch to Far
    // means something. No frame runs after this, which keeps the remaining queries within the same
    // step.
    ASSERT_TRUE(FunGridManager::platformCollision({50, 15}, {50, -5}, d, p, t));
    ASSERT_EQ(p, nearDies);
    engine::Engine::get().destroyImmediate(nearDies->gameObject());
    nearLeaves->transform().localPosition = {200, 5000, 0};  // not through updatePosition
    // x = 50 tests the destroyed edge and x = 250 the one that moved away; Far spans both.
    for (float x : {50.0f, 250.0f}) {
        PlatformComponent* walked = nullptr;
        Vec2 wd;
        float wt = 0;
        // The plain walk serves as the reference. Point and t are compared exactly, so the indexed
        // path must give the very same floats, not just close ones.
        ASSERT_TRUE(FunGridManager::platformCollisionWalk({x, 15}, {x, -5}, wd, walked, wt));
        EXPECT_TRUE(FunGridManager::platformCollision({x, 15}, {x, -5}, d, p, t));
        EXPECT_EQ(p, far);
        EXPECT_EQ(p, walked);
        EXPECT_EQ(d, wd);
        EXPECT_EQ(t, wt);
    }
}

TEST(FunGridManager, ListsAreClearedWithTheRegistry) {
    engine::Engine e;
    addPlatform({0, 0}, {{0, 0}, {10, 0}});
    addZone({0, 0}, {{0, 0}, {10, 0}, {0, 10}});
    FunGridManager* registry = addRegistry();
    EXPECT_EQ(FunGridManager::platforms.size(), 1u);
    EXPECT_EQ(FunGridManager::zones.size(), 1u);
    // Set before the registry goes, to show that its removal leaves the flag alone.
    FunGridManager::paused = true;
    engine::destroy(registry->gameObject());
    // destroy() is given a frame to take effect before the lists are checked.
    e.runFrames(1);
    EXPECT_TRUE(FunGridManager::platforms.empty());
    EXPECT_TRUE(FunGridManager::zones.empty());
    Vec2 d;
    PlatformComponent* p = nullptr;
    float t = 0;
    // The platform object itself was not destroyed and lies across this motion, but queries see
    // only what the registry has listed.
    EXPECT_FALSE(FunGridManager::platformCollision({5, 5}, {5, -5}, d, p, t));
    // The pause flag is the scorekeeper's; a fresh process state clears it.
    EXPECT_TRUE(FunGridManager::paused);
    engine::resetStatics();
    EXPECT_FALSE(FunGridManager::paused);
}

}  // namespace
