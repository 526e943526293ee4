// The level camera: its frustum, the bounds, the speed-limited chase and the final smoothing.
#include <gtest/gtest.h>

#include <cmath>

#include "EffectTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/media/Rendering.h"
#include "presentation/FunCam.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// The fixture puts one camera 1200 units in front of the z = 0 plane and lets the engine run a
// frame before each test, so the view size is already measured when a test reads it. Following is
// off, so the tests alone decide which point is chased.
class FunCamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        effects_test::registerTypes();
        engine::GameObject* o = engine::createObject("Main Camera");
        o->transform().setPosition({0, 0, -1200});
        camera = o->addComponent<engine::Camera>();
        // A pinned aspect lets the width be checked as height x 16/9, whatever the window.
        camera->fixedAspect = 16.0f / 9.0f;
        cam = o->addComponent<FunCam>();
        cam->followCamTarget = false;
        engine_.frame();
    }

    Vec3 at() const { return cam->transform().position(); }

    engine::Engine engine_;
    engine::Camera* camera = nullptr;
    FunCam* cam = nullptr;
};

TEST_F(FunCamTest, MeasuresTheViewAtZeroDepthWithAThirtyFourDegreeField) {
    EXPECT_EQ(camera->fieldOfView, 34.0f);
    // Half of the 34 degree field, 17 degrees, is turned into radians; the tangent gives half the
    // height per unit of distance, hence the factor 2.
    const float height = 1200.0f * 2.0f * std::tan(17.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(cam->frustumHeight, height);  // about 733.8
    EXPECT_FLOAT_EQ(cam->frustumWidth, height * 16.0f / 9.0f);
}

// The bounds limit the edges of the view, not its centre, so each expected centre lies half a view
// inside its bound. With a width of about 1304.5, a right bound of 2000 stops the centre near
// 1347.8. When the view is wider than its bounds both sides cannot hold: 0 to 100 would give about
// -552 from the right and 652 from the left, and the left result stands.
TEST_F(FunCamTest, KeepsTheViewInsideItsBoundsAndLetsLeftAndBottomWinWhenTheyAreNarrow) {
    const float halfW = cam->frustumWidth * 0.5f;
    const float halfH = cam->frustumHeight * 0.5f;
    struct Case {
        const char* what;
        bool left, right, bottom, top;
        float minX, maxX, minY, maxY;
        Vec2 in, out;
    };
    const Case cases[] = {
        {"inside", true, true, true, true, -5000, 5000, -5000, 5000, {10, 20}, {10, 20}},
        {"past the right", false, true, false, false, 0, 2000, 0, 0, {3000, 7}, {2000 - halfW, 7}},
        {"past the left",
         true,
         false,
         false,
         false,
         -2000,
         0,
         0,
         0,
         {-3000, 7},
         {-2000 + halfW, 7}},
        {"above the top", false, false, false, true, 0, 0, 0, 900, {5, 900}, {5, 900 - halfH}},
        {"below the bottom",
         false,
         false,
         true,
         false,
         0,
         0,
         -100,
         0,
         {5, -900},
         {5, -100 + halfH}},
        {"narrower than the view",
         true,
         true,
         true,
         true,
         0,
         100,
         0,
         100,
         {500, -500},
         {halfW, halfH}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cam->clampLeft = c.left;
        cam->clampRight = c.right;
        cam->clampBottom = c.bottom;
        cam->clampTop = c.top;
        cam->minX = c.minX;
        cam->maxX = c.maxX;
        cam->minY = c.minY;
        cam->maxY = c.maxY;
        const Vec2 got = cam->clamp(c.in);
        EXPECT_FLOAT_EQ(got.x, c.out.x);
        EXPECT_FLOAT_EQ(got.y, c.out.y);
        const Vec3 got3 = cam->clamp(Vec3{c.in, -1234.0f});
        EXPECT_EQ(got3, Vec3(got, -1234.0f));  // z passes through
    }
}

// A step is 0.3 of the remaining distance, cut to 200 units. From 5000 away 0.3 would be 1500, so
// the limit applies; a step under 0.5 lands exactly on the goal instead of creeping towards it.
TEST_F(FunCamTest, ChasesAtMostMaxSpeedPerFrameAndSnapsWhenClose) {
    cam->pos = {0, 0};
    cam->setFuturePos(Vec2{3000, 4000});  // 5000 away; 0.3 of it is far above the limit
    cam->updatePosition();
    EXPECT_NEAR(cam->pos.x, 120.0f, 1e-3f);  // 200 along (0.6, 0.8)
    EXPECT_NEAR(cam->pos.y, 160.0f, 1e-3f);

    cam->offsettPos = {0, 50};
    cam->pos = {2999, 4050};  // 1 away from the chase point with its offset: 0.3 < 0.5
    cam->updatePosition();
    EXPECT_EQ(cam->pos, Vec2(3000, 4050));

    cam->pos = {0, 0};
    // The offset is part of the chase point, so leaving it at 50 would bend this straight run
    // along x.
    cam->offsettPos = {};
    cam->setFuturePos(Vec2{100, 0});  // 0.3 x 100 = 30 below the limit
    cam->z = -1200.0f;
    cam->setFutureZ(-1300.0f);
    cam->updatePosition();
    EXPECT_NEAR(cam->pos.x, 30.0f, 1e-4f);
    EXPECT_NEAR(cam->z, -1230.0f, 1e-3f);  // the distance follows at the same rate
}

// One smoothing step from zero velocity leaves 3/6.8 of the gap: of 680 units 300 remain. The
// velocity is kept between calls, so it has to be cleared first for this fraction to hold.
TEST_F(FunCamTest, SmoothingLeavesThreeOverSixPointEightOfTheGapFromRest) {
    cam->vel = {};
    cam->pos = {680, 0};
    cam->z = -1200.0f;
    cam->usedToBeLateUpdate();
    EXPECT_NEAR(at().x, 680.0f - 680.0f * 3.0f / 6.8f, 1e-2f);  // 380 units covered
    EXPECT_GT(cam->vel.x, 0.0f);

    // Never past the goal: an overshoot stops at the goal with the velocity cleared.
    for (int i = 0; i < 60; ++i) cam->usedToBeLateUpdate();
    EXPECT_LE(at().x, 680.0f);
    EXPECT_NEAR(at().x, 680.0f, 1e-2f);
}

// The target exists from the start but counts only once following is switched on; until then the
// camera settles on the point set by hand. The same 120 frames are then enough to reach the
// target.
TEST_F(FunCamTest, WithoutFollowingItKeepsChasingTheLastPointItWasGiven) {
    engine::GameObject* target = engine::createObject("Target");
    target->transform().setPosition({-500, -500, -1200});
    cam->camTarget = target;
    cam->setFuturePos(Vec2{250, 0});
    for (int i = 0; i < 120; ++i) engine_.frame();
    EXPECT_NEAR(at().x, 250.0f, 0.5f);
    EXPECT_NEAR(at().y, 0.0f, 0.5f);

    cam->followCamTarget = true;
    for (int i = 0; i < 120; ++i) engine_.frame();
    EXPECT_NEAR(at().x, -500.0f, 0.5f);
    EXPECT_NEAR(at().y, -500.0f, 0.5f);
}

TEST_F(FunCamTest, ThreeDimensionalModeChasesInSpaceAndClampsAfterSmoothing) {
    cam->funCam3D = true;
    cam->pos3D = {0, 0, -1200};
    // The offset from the start is (0, 3000, -4000), so the 200 unit limit applies to the length
    // in space: y gains 120 and z loses 160.
    cam->setFuturePos(Vec3{0, 3000, -5200});  // 5000 away along (0, 0.6, -0.8)
    cam->updatePosition();
    EXPECT_NEAR(cam->pos3D.y, 120.0f, 1e-3f);
    EXPECT_NEAR(cam->pos3D.z, -1360.0f, 1e-3f);

    // With the top bound at 0 the centre must sit half a view below it. Clamping only the goal
    // would leave the smoothed camera somewhere on the way, so the exact match shows that the
    // clamp comes last.
    cam->clampTop = true;
    cam->maxY = 0.0f;
    cam->usedToBeLateUpdate();
    EXPECT_FLOAT_EQ(at().y, -cam->frustumHeight * 0.5f);
}

}  // namespace
