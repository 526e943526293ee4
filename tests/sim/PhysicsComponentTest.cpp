// Platform-riding bodies: landing, riding across links, flying off, obstacles, crash points.
#include <gtest/gtest.h>

#include "TrackScenario.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "sim/PhysicsComponent.h"

using engine::Vec2;
using scenario::addObstacle;
using scenario::addPlatform;
using scenario::addRegistry;
using Settings = PhysicsComponent;

namespace {

// Records the callbacks that PhysicsComponent makes during a step, so that a test can tell a
// landing, a ride off an end and a hit apart. The overrides do not pass the call on to the base
// class.
struct ProbeBody : PhysicsComponent {
    int landings = 0;
    int offs = 0;
    int hits = 0;
    // This and hitPoint keep the last hit only, so the tests check hits as well to know there was
    // just one.
    ObstacleComponent* hitObstacle = nullptr;
    Vec2 hitPoint;
    void platformCollision() override { ++landings; }
    void offPlatform() override { ++offs; }
    void obstacleCollision(ObstacleComponent* o, Vec2 p) override {
        ++hits;
        hitObstacle = o;
        hitPoint = p;
    }
};

// Drops z, so that a position can be compared exactly with a Vec2.
Vec2 xy(const engine::Component* c) {
    const engine::Vec3 p = c->transform().position();
    return {p.x, p.y};
}

// Sets a body on a platform without a landing, so landings stays 0. The position is a distance
// along the platform, which pointFromT turns into a point; its result is not checked, so pass a
// position that lies on the platform. The body's place and the three platform fields must agree,
// because the next step starts from them.
ProbeBody* riding(PlatformComponent* on, float position, float speed) {
    auto* body = scenario::addBody<ProbeBody>({0, 0}, {0, 0});
    Vec2 at;
    on->pointFromT(position, at);
    body->updatePosition(at);
    body->platform = on;
    body->platformPosition = position;
    body->platformSpeed = speed;
    return body;
}

TEST(PhysicsComponent, LandingByCollisionSettings) {
    struct Case {
        const char* name;
        Settings::CollisionSettings settings;
        // Speed is in units per step. One step crosses y = 0 half way, at x = 51: from (50, 5) to
        // (52, -5) in the falling cases and from (50, -5) to (52, 5) in the rising ones.
        Vec2 start, speed;
        bool lands;
    } cases[] = {
        {"falling onto it",
         Settings::CollisionSettings::CollideOnlyWhenFalling,
         {50, 5},
         {2, -10},
         true},
        {"rising through it",
         Settings::CollisionSettings::CollideOnlyWhenFalling,
         {50, -5},
         {2, 10},
         false},
        {"rising onto its underside",
         Settings::CollisionSettings::CollideBothWays,
         {50, -5},
         {2, 10},
         true},
        {"never", Settings::CollisionSettings::NoCollisions, {50, 5}, {2, -10}, false},
    };
    // Each case gets its own Engine, so that the ground and body of one case do not take part in
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        auto* ground = addPlatform({0, 0}, {{0, 0}, {100, 0}});
        addRegistry();
        auto* body = scenario::addBody<ProbeBody>(c.start, c.speed);
        body->collisionSettings = c.settings;
        body->fixedUpdate();
        EXPECT_EQ(body->landings, c.lands ? 1 : 0);
        EXPECT_EQ(body->platform.get(), c.lands ? ground : nullptr);
        if (c.lands) {
            // A landing ends the motion at the crossing: x is 51, not the 52 of the full step. The
            // ground starts at x = 0, so the distance along it is 51 too.
            EXPECT_EQ(xy(body), (Vec2{51, 0}));
            EXPECT_FLOAT_EQ(body->platformPosition, 51);
        } else {
            // Without a landing the body makes its whole move, and this step adds nothing else to
            // it.
            EXPECT_EQ(xy(body), c.start + c.speed);
        }
    }
}

// The feet go from (50, 5) to (53, -5) and meet the ground at (51.5, 0), so the body stops 5 above
// that point. The three settings take the riding speed from the fall's speed.x (3), from zero, or
// from the value left over from the last ride (7). The three numbers differ, so a mixed-up setting
// shows.
TEST(PhysicsComponent, LandingSpeedAndTouchPoint) {
    struct Case {
        Settings::LandingSpeedTSettings settings;
        float platformSpeed;
    } cases[] = {{Settings::LandingSpeedTSettings::SpeedTIsSpeedX, 3},
                 {Settings::LandingSpeedTSettings::SpeedTIs0, 0},
                 {Settings::LandingSpeedTSettings::SpeedTIsLastSpeedT, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.settings));
        engine::Engine e;
        addPlatform({0, 0}, {{0, 0}, {100, 0}});
        addRegistry();
        auto* body = scenario::addBody<ProbeBody>({50, 10}, {3, -10});
        body->platformTouchPoint = {0, -5};  // feet 5 below the position
        body->platformSpeed = 7;             // from the last platform it left
        body->landingSpeedTSettings = c.settings;
        body->fixedUpdate();
        ASSERT_EQ(body->landings, 1);
        EXPECT_FLOAT_EQ(body->platformSpeed, c.platformSpeed);
        EXPECT_EQ(xy(body), (Vec2{51.5f, 5}));  // the feet land half way along the motion
    }
}

// Both platforms of a linked pair touch where they meet, so the distance left over on one
// continues on the other without a jump. Each ride starts one unit from an end and moves three,
// which leaves an overshoot of two.
TEST(PhysicsComponent, RidesOntoLinkedPlatforms) {
    engine::Engine e;
    auto* a = addPlatform({0, 0}, {{0, 0}, {10, 0}}, "A");
    auto* longRight = addPlatform({10, 0}, {{0, 0}, {30, 0}}, "LongRight");
    auto* b = addPlatform({100, 0}, {{0, 0}, {10, 0}}, "B");
    auto* shortRight = addPlatform({110, 0}, {{0, 0}, {1, 0}}, "ShortRight");
    auto* c = addPlatform({300, 0}, {{0, 0}, {10, 0}}, "C");
    auto* left = addPlatform({280, 0}, {{0, 0}, {20, 0}}, "Left");
    a->right = longRight;
    b->right = shortRight;
    c->left = left;
    addRegistry();

    // 9 + 3 = 12 on a platform 10 long, so the body is 2 along LongRight, at x = 10 + 2.
    auto* forward = riding(a, 9, 3);
    forward->fixedUpdate();
    EXPECT_EQ(forward->platform.get(), longRight);
    EXPECT_FLOAT_EQ(forward->platformPosition, 2);
    EXPECT_EQ(xy(forward), (Vec2{12, 0}));
    // The speed in the air is kept up to date while riding: it is the move just made, from (9, 0)
    // to (12, 0).
    EXPECT_EQ(forward->speed, (Vec2{3, 0}));

    // Onto a neighbour shorter than the overshoot: still position 2 on it, placed on its
    // straight extension; the next step rides off its end.
    auto* onShort = riding(b, 9, 3);
    onShort->fixedUpdate();
    EXPECT_EQ(onShort->platform.get(), shortRight);
    EXPECT_FLOAT_EQ(onShort->platformPosition, 2);
    EXPECT_EQ(xy(onShort), (Vec2{112, 0}));
    // 2 + 3 = 5 is past the end of ShortRight, whose length is 1, and it has no right link.
    onShort->fixedUpdate();
    EXPECT_EQ(onShort->platform.get(), nullptr);
    EXPECT_EQ(onShort->offs, 1);

    // 1 - 3 = -2, so the position on Left counts back from its end: 20 - 2 = 18, at x = 280 + 18.
    auto* backward = riding(c, 1, -3);
    backward->fixedUpdate();
    EXPECT_EQ(backward->platform.get(), left);
    EXPECT_FLOAT_EQ(backward->platformPosition, 18);
    EXPECT_EQ(xy(backward), (Vec2{298, 0}));
    EXPECT_EQ(forward->landings + backward->landings, 0);  // changing platforms is no landing

    // Links are one-way: LongRight has no left link back to A.
    auto* back = riding(longRight, 1, -3);
    back->fixedUpdate();
    EXPECT_EQ(back->platform.get(), nullptr);
    EXPECT_EQ(back->offs, 1);
}

// The ride starts at distance 10, which is 4 along the last segment, at (9.2, 2.4). The step takes
// it to distance 13, 2 past the end, at (11.6, 4.2). The speed it leaves with is that move, (2.4,
// 1.8), whose length is the riding speed 3.
TEST(PhysicsComponent, FliesOffAnUnlinkedEndOnce) {
    engine::Engine e;
    auto* ramp = addPlatform({0, 0}, {{0, 0}, {6, 0}, {10, 3}});  // last slope 0.75, length 11
    addRegistry();
    auto* body = riding(ramp, 10, 3);
    const Vec2 before = xy(body);
    body->fixedUpdate();
    EXPECT_EQ(body->platform.get(), nullptr);
    EXPECT_EQ(body->offs, 1);
    // Two units past the end along the last segment's direction (0.8, 0.6).
    const Vec2 expected{10 + 2 * 0.8f, 3 + 2 * 0.6f};
    EXPECT_NEAR(xy(body).x, expected.x, 1e-5f);
    EXPECT_NEAR(xy(body).y, expected.y, 1e-5f);
    EXPECT_NEAR(body->speed.x, expected.x - before.x, 1e-5f);
    EXPECT_NEAR(body->speed.y, expected.y - before.y, 1e-5f);
    // With no platform left, further steps must not report leaving one again.
    body->fixedUpdate();
    body->fixedUpdate();
    EXPECT_EQ(body->offs, 1);
}

// The crash point goes from (50, 5) towards (53, 5) and crosses the wall at x = 52. A hit while
// riding cancels the move, so the body keeps distance 50 instead of advancing to the wall. The new
// speed multiplies the factors of both the body and the wall: -3 * 0.5 * 0.8 = -1.2.
TEST(PhysicsComponent, ObstaclesWhileRiding) {
    engine::Engine e;
    auto* ground = addPlatform({0, 0}, {{0, 0}, {100, 0}});
    auto* wall = addObstacle({52, 0}, {{0, 0}, {0, 20}});
    wall->speedReflectFactor = 0.8f;
    addRegistry();
    auto* body = riding(ground, 50, 3);
    body->crashPoints = {{0, 5}};
    body->obstacleSpeedReflectingFactor = 0.5f;
    body->fixedUpdate();
    EXPECT_EQ(body->platform.get(), ground);
    EXPECT_FLOAT_EQ(body->platformPosition, 50);
    EXPECT_EQ(xy(body), (Vec2{50, 0}));
    EXPECT_FLOAT_EQ(body->platformSpeed, -3 * 0.5f * 0.8f);
    EXPECT_EQ(body->hits, 1);
    EXPECT_EQ(body->hitObstacle, wall);
    // The point reported is the crash point where it was before the step, not the crossing at (52,
    // 5).
    EXPECT_EQ(body->hitPoint, (Vec2{50, 5}));
    body->fixedUpdate();  // rides back
    EXPECT_FLOAT_EQ(body->platformPosition, 50 - 1.2f);

    // The first body kept the default obstacle setting, which reflects. This one meets the same
    // wall with ZeroSpeed, and it too keeps its distance.
    auto* stopper = riding(ground, 50, 3);
    stopper->crashPoints = {{0, 5}};
    stopper->obstacleSettings = Settings::ObstacleSettings::ZeroSpeed;
    stopper->fixedUpdate();
    EXPECT_EQ(stopper->platformSpeed, 0);
    EXPECT_FLOAT_EQ(stopper->platformPosition, 50);
}

// The nose goes from (40, 50) towards (50, 50) and meets the wall at x = 45, which puts the body
// at x = 40. Unlike a hit while riding, the body does advance to the wall, and the new speed then
// applies in the same step: -10 * 0.5 * 0.8 = -4 takes it to x = 36.
TEST(PhysicsComponent, ObstaclesWhileAirborne) {
    struct Case {
        const char* name;
        Settings::ObstacleSettings settings;
        Vec2 speedAfter;
        Vec2 positionAfter;  // on the wall, then moved by the new speed in the same step
    } cases[] = {
        {"zero speed stops it on the wall",
         Settings::ObstacleSettings::ZeroSpeed,
         {0, 0},
         {40, 50}},
        {"reflect bounces it back", Settings::ObstacleSettings::ReflectSpeed, {-4, 0}, {36, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        auto* wall = addObstacle({45, 0}, {{0, 0}, {0, 100}});
        wall->speedReflectFactor = 0.8f;
        addRegistry();
        auto* body = scenario::addBody<ProbeBody>({35, 50}, {10, 0});
        body->crashPoints = {{5, 0}};  // its nose
        body->obstacleSettings = c.settings;
        body->obstacleSpeedReflectingFactor = 0.5f;
        body->fixedUpdate();
        EXPECT_EQ(body->speed, c.speedAfter);
        EXPECT_EQ(xy(body), c.positionAfter);
        EXPECT_EQ(body->hits, 1);
        // (40, 50) is the nose before the step and also the body at the wall, so this case cannot
        // tell the two apart; the riding test, with (50, 5), does.
        EXPECT_EQ(body->hitPoint, (Vec2{40, 50}));
    }
}

TEST(PhysicsComponent, BounceRightAfterFlyingOffStaysAtTheWall) {
    engine::Engine e;
    // The body rides off the end into a wall in the same step. Its landing test (both ways)
    // finds nothing; the body must stay at the wall, not go to the origin.
    auto* ledge = addPlatform({100, 0}, {{0, 0}, {10, 0}});
    addObstacle({111, -50}, {{0, 0}, {0, 100}});
    addRegistry();
    // 9 + 3 = 12 is 2 past the end, at x = 112, so the crash point crosses the wall at x = 111 on
    // the way. Neither factor is set here, and the speed turns round at full size.
    auto* body = riding(ledge, 9, 3);
    body->crashPoints = {{0, 1}};
    body->collisionSettings = Settings::CollisionSettings::CollideBothWays;
    body->fixedUpdate();
    EXPECT_EQ(body->offs, 1);
    EXPECT_EQ(body->hits, 1);
    EXPECT_EQ(xy(body), (Vec2{111, 0}));
    EXPECT_EQ(body->speed, (Vec2{-3, 0}));
}

// Calls updateCrashPoints directly, without a step, so the body's state is exactly what the case
// sets. Each set holds one point with its own value, so a wrong set shows in the result.
TEST(PhysicsComponent, CrashPointSets) {
    engine::Engine e;
    auto* ground = addPlatform({0, 0}, {{0, 0}, {100, 0}});
    addRegistry();
    auto* body = scenario::addBody<ProbeBody>({0, 0}, {0, 0});
    const Vec2 always{0, 0}, posX{1, 0}, negX{-1, 0}, posY{0, 1}, negY{0, -1}, posP{2, 0},
        negP{-2, 0};
    body->crashPoints = {always};
    body->crashPointsPosSpeedX = {posX};
    body->crashPointsNegSpeedX = {negX};
    body->crashPointsPosSpeedY = {posY};
    body->crashPointsNegSpeedY = {negY};
    body->crashPointsPosPlatformSpeed = {posP};
    body->crashPointsNegPlatformSpeed = {negP};
    struct Case {
        const char* name;
        bool onPlatform;
        Vec2 speed;
        float platformSpeed;
        // Compared as a whole vector, so the order counts: the points without a condition come
        // first, then the x set, then the y set.
        std::vector<Vec2> active;
    } cases[] = {
        {"still in the air", false, {0, 0}, 0, {always}},
        {"speed.x = 0 uses neither x set", false, {0, 4}, 0, {always, posY}},
        {"left and up", false, {-3, 2}, 0, {always, negX, posY}},
        {"right and down", false, {3, -2}, 9, {always, posX, negY}},
        {"riding forwards ignores the air sets", true, {3, -2}, 2, {always, posP}},
        {"riding backwards", true, {0, 0}, -2, {always, negP}},
        {"standing on a platform", true, {0, 0}, 0, {always}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Being on a platform decides which speed is read: platformSpeed when riding, speed in the
        // air. The 9 in the airborne case and the (3, -2) in the riding one are there to be
        // ignored.
        body->platform = c.onPlatform ? ground : nullptr;
        body->speed = c.speed;
        body->platformSpeed = c.platformSpeed;
        body->updateCrashPoints();
        EXPECT_EQ(body->activeCrashPoints, c.active);
    }
}

// The modes run one after another on the same body, so each expected angle depends on the steps
// before it; keep their order. The slope rises 100 over 100, which is 45 degrees.
TEST(PhysicsComponent, RotationWhileRiding) {
    engine::Engine e;
    auto* slope = addPlatform({0, 0}, {{0, 0}, {100, 100}});
    addRegistry();
    auto* body = riding(slope, 10, 1);
    body->rotationSettings = Settings::RotationSettings::NoRotation;
    body->fixedUpdate();
    EXPECT_EQ(body->transform().rotation(), 0);
    body->rotationSettings = Settings::RotationSettings::RotationAsPlatformRotation;
    body->fixedUpdate();
    EXPECT_FLOAT_EQ(body->transform().rotation(), 45);
    // Easing starts from an angle of its own, which the two modes before left at 0. Had it started
    // from the 45 shown on the transform, the result would be 45, not 90.
    body->rotationSettings = Settings::RotationSettings::RotateTowardsPlatformRotation;
    body->fixedUpdate();  // 0 + (45 - 0) / 0.5: an easing step of twice the difference
    EXPECT_FLOAT_EQ(body->transform().rotation(), 90);
    body->rotationSettings = Settings::RotationSettings::RotateTowardsStraight;
    body->rotationTweenFactor = 2;
    // Straight is 0, so the step gives 90 + (0 - 90) / 2 = 45.
    body->fixedUpdate();
    EXPECT_FLOAT_EQ(body->transform().rotation(), 45);
    EXPECT_FLOAT_EQ(body->getCurrentZRot(), 45);
    // A tween factor of 0 would make the angle infinite; the step keeps the angle it had.
    body->rotationTweenFactor = 0;
    body->fixedUpdate();
    EXPECT_FLOAT_EQ(body->transform().rotation(), 45);
}

// The acceleration is added before the factor is applied: (2 + 1) * 0.5 = 1.5, where the other
// order would give 2. The new speed already counts in the same step, so the position becomes 10 +
// 1.5.
TEST(PhysicsComponent, RidingSpeedAndPause) {
    engine::Engine e;
    auto* ground = addPlatform({0, 0}, {{0, 0}, {100, 0}});
    addRegistry();
    auto* body = riding(ground, 10, 2);
    body->platformAcceleration = 1;
    body->platformSpeedChangeFactor = 0.5f;
    body->fixedUpdate();
    EXPECT_FLOAT_EQ(body->platformSpeed, 1.5f);
    EXPECT_FLOAT_EQ(body->platformPosition, 11.5f);
    FunGridManager::paused = true;
    body->fixedUpdate();
    EXPECT_FLOAT_EQ(body->platformPosition, 11.5f);
    // Through the engine's fixed step as well.
    auto* falling = scenario::addBody<ProbeBody>({0, 50}, {0, -1});
    e.runFrames(10);
    EXPECT_EQ(xy(falling), (Vec2{0, 50}));
    FunGridManager::paused = false;
    // Checks only that the body drops, so the test does not depend on how many fixed steps two
    // frames hold.
    e.runFrames(2);
    EXPECT_LT(xy(falling).y, 50);
}

TEST(PhysicsComponent, BadSettingsAreReported) {
    engine::Engine e;
    engine::GameObject* o = engine::createObject("Odd");
    // Inactive while the component is added, so that awake, which checks the settings, waits until
    // the bad value is in place.
    o->setActive(false);
    auto* body = o->addComponent<PhysicsComponent>();
    body->collisionSettings = static_cast<Settings::CollisionSettings>(7);
    o->setActive(true);  // awake runs now, with the value set
    EXPECT_TRUE(engine::log().contains(
        "collisionSettings 7 on 'Odd' is not a known value; the default applies"));
}

}  // namespace

// The speed shrinks by 0.9 before each move, so the whole slide is 2.7 + 2.43 + ... = 27 and ends
// near x = 77, well within the platform. After 400 steps the speed is too small to change a float
// of that size, and the position stands still though the speed need not be exactly zero.
TEST(PhysicsComponent, ABodyAtRestStillAnswersToWhatMovesIt) {
    engine::Engine e;
    auto* ground = addPlatform({0, 0}, {{0, 0}, {100, 0}});
    addRegistry();
    auto* body = riding(ground, 50, 3);
    body->noObstacleCollisions = true;
    body->platformSpeedChangeFactor = 0.9f;
    for (int i = 0; i < 400; ++i) body->fixedUpdate();
    const Vec2 rest = xy(body);
    body->fixedUpdate();
    EXPECT_EQ(xy(body), rest);

    // The platform carries it.
    ground->transform().setPosition({0, 10, 0});
    body->fixedUpdate();
    EXPECT_EQ(xy(body), (Vec2{rest.x, rest.y + 10}));
    // A second step after the platform's move must not add the 10 again.
    body->fixedUpdate();
    EXPECT_EQ(xy(body), (Vec2{rest.x, rest.y + 10}));
    // Put elsewhere, the next step puts it back on its platform point.
    body->updatePosition(Vec2{0, 500});
    // While riding, the place comes from the platform and the distance along it, so what was
    // written to the transform is overwritten.
    body->fixedUpdate();
    EXPECT_EQ(xy(body), (Vec2{rest.x, rest.y + 10}));
    // A push sets it sliding again.
    body->platformSpeed = 5;
    body->fixedUpdate();
    // The factor applies to the push before the move: 5 * 0.9 = 4.5.
    EXPECT_FLOAT_EQ(xy(body).x, rest.x + 4.5f);
}
