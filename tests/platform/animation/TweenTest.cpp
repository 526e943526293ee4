/*
 * Tests the easing curves against tabulated values, then runs tweens frame by frame through an
 * engine. The curve tests call ease() and easeByName() directly and create no engine. The fixture
 * tests start a tween with a chain of settings, advance time with runFrames, and read the result
 * from an object's properties or from what a callback recorded. Frames have a fixed length, so the
 * expected values follow from counting them: 15 frames are 0.25 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Easing.h"
#include "platform/animation/Tween.h"
#include "platform/core/Engine.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/RectTransform.h"

using engine::Ease;

namespace {

struct EaseCase {
    Ease curve;
    float at[3];  // at 0.25, 0.5 and 0.75, from the textbook formulas in double precision
};

// Linear has no row. Some Back, Elastic and Spring rows lie outside 0 to 1, so ease() must not
// clamp its result. For example, OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and InOutQuad there
// is 2 * 0.25 * 0.25 = 0.125.
const EaseCase kCases[] = {
    {Ease::InQuad, {0.0625f, 0.25f, 0.5625f}},
    {Ease::OutQuad, {0.4375f, 0.75f, 0.9375f}},
    {Ease::InOutQuad, {0.125f, 0.5f, 0.875f}},
    {Ease::InCubic, {0.015625f, 0.125f, 0.421875f}},
    {Ease::OutCubic, {0.578125f, 0.875f, 0.984375f}},
    {Ease::InOutCubic, {0.0625f, 0.5f, 0.9375f}},
    {Ease::InQuart, {0.00390625f, 0.0625f, 0.31640625f}},
    {Ease::OutQuart, {0.68359375f, 0.9375f, 0.99609375f}},
    {Ease::InOutQuart, {0.03125f, 0.5f, 0.96875f}},
    {Ease::InQuint, {0.0009765625f, 0.03125f, 0.237304688f}},
    {Ease::OutQuint, {0.762695312f, 0.96875f, 0.999023438f}},
    {Ease::InOutQuint, {0.015625f, 0.5f, 0.984375f}},
    {Ease::InSine, {0.0761204675f, 0.292893219f, 0.617316568f}},
    {Ease::OutSine, {0.382683432f, 0.707106781f, 0.923879533f}},
    {Ease::InOutSine, {0.146446609f, 0.5f, 0.853553391f}},
    {Ease::InExpo, {0.00552427173f, 0.03125f, 0.176776695f}},
    {Ease::OutExpo, {0.823223305f, 0.96875f, 0.994475728f}},
    {Ease::InOutExpo, {0.015625f, 0.5f, 0.984375f}},
    {Ease::InCirc, {0.0317541634f, 0.133974596f, 0.338562172f}},
    {Ease::OutCirc, {0.661437828f, 0.866025404f, 0.968245837f}},
    {Ease::InOutCirc, {0.0669872981f, 0.5f, 0.933012702f}},
    {Ease::InBack, {-0.0641365625f, -0.0876975f, 0.182590312f}},
    {Ease::OutBack, {0.817409688f, 1.0876975f, 1.06413656f}},
    {Ease::InOutBack, {-0.0996818437f, 0.5f, 1.09968184f}},
    {Ease::InElastic, {-0.00552427173f, -0.015625f, 0.0883883476f}},
    {Ease::OutElastic, {0.911611652f, 1.015625f, 1.00552427f}},
    {Ease::InOutElastic, {0.0119694444f, 0.5f, 0.988030556f}},
    {Ease::InBounce, {0.02734375f, 0.234375f, 0.52734375f}},
    {Ease::OutBounce, {0.47265625f, 0.765625f, 0.97265625f}},
    {Ease::InOutBounce, {0.1171875f, 0.5f, 0.8828125f}},
    {Ease::InSpring, {0.0136548585f, -0.0510158019f, 0.336663291f}},
    {Ease::OutSpring, {0.663336709f, 1.0510158f, 0.986345141f}},
    {Ease::InOutSpring, {-0.0255079009f, 0.5f, 1.0255079f}},
};

}  // namespace

TEST(Easing, EveryCurveMatchesItsFormulaAndRunsFromZeroToOne) {
    // The extra one stands for Linear. A curve added to the enum's count without a row here stops
    // the build instead of going untested.
    static_assert(std::size(kCases) + 1 == engine::kEaseCount);
    for (const EaseCase& c : kCases) {
        const std::string name(engine::easeName(c.curve));
        EXPECT_NEAR(engine::ease(c.curve, 0.25f), c.at[0], 2e-6f) << name;
        EXPECT_NEAR(engine::ease(c.curve, 0.5f), c.at[1], 2e-6f) << name;
        EXPECT_NEAR(engine::ease(c.curve, 0.75f), c.at[2], 2e-6f) << name;
        EXPECT_NEAR(engine::ease(c.curve, 0.0f), 0.0f, 1e-6f) << name;
        EXPECT_NEAR(engine::ease(c.curve, 1.0f), 1.0f, 1e-6f) << name;
        // The name that easeName() gives must read back as the same curve, so the two lookups have
        // to be changed together.
        EXPECT_EQ(engine::easeByName(name), c.curve);
    }
}

// Case, separators and a leading "ease" make no difference, and a family name without a direction
// means its Out form, as "spring" shows. A bare "ease" or an unknown word gives an empty result,
// not a default curve.
TEST(Easing, NamesAreReadLoosely) {
    EXPECT_EQ(engine::easeByName("ease-in-out-quint"), Ease::InOutQuint);
    EXPECT_EQ(engine::easeByName("EaseOutQuad"), Ease::OutQuad);
    EXPECT_EQ(engine::easeByName("in_out_expo"), Ease::InOutExpo);
    EXPECT_EQ(engine::easeByName("spring"), Ease::OutSpring);
    EXPECT_EQ(engine::easeByName("Linear"), Ease::Linear);
    EXPECT_FALSE(engine::easeByName("ease"));
    EXPECT_FALSE(engine::easeByName("wobble"));
}

// Members are initialised in declaration order, so the engine exists before tweens() and
// createObject are called. Keep eng first.
class TweenTest : public ::testing::Test {
  protected:
    engine::Engine eng;  // fixed frames of 1/60 s
    engine::Tweens& tw = engine::tweens();
    engine::GameObject* obj = eng.createObject("Thing");
};

TEST_F(TweenTest, AMoveWaitsItsDelayReadsItsStartThenRunsItsDuration) {
    int completions = 0;
    // No curve is set, so the tween runs linearly, as the halfway values below require.
    tw.moveTo(obj, {6.0f, 0.0f, 0.0f}, 0.5f).delay(0.25f).onComplete([&] { ++completions; });
    eng.runFrames(15);                                    // the delay
    obj->transform().localPosition = {2.0f, 1.0f, 0.0f};  // moved meanwhile: the start
    eng.runFrames(15);                                    // half the duration
    EXPECT_NEAR(obj->transform().localPosition.x, 4.0f, 1e-4f);
    // Halfway from (2, 1) to (6, 0) is (4, 0.5). Had the start been read when the tween was made,
    // at the origin, this would be (3, 0).
    EXPECT_NEAR(obj->transform().localPosition.y, 0.5f, 1e-4f);
    eng.runFrames(15);
    // Compared exactly: the last step must land on the target itself, not on a rounded
    // interpolation near it.
    EXPECT_EQ(obj->transform().localPosition, (engine::Vec3{6.0f, 0.0f, 0.0f}));
    // Extra frames show that completion is reported once and that the finished tween has left the
    // list.
    eng.runFrames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tw.count(), 0);
}

TEST_F(TweenTest, KindsDriveTheirProperty) {
    auto* ui = eng.createObject("Panel");
    auto* rt = ui->addComponent<engine::RectTransform>();
    auto* group = ui->addComponent<engine::CanvasGroup>();
    // On an object with a RectTransform, moveTo drives anchoredPosition and leaves localPosition
    // at zero.
    tw.moveTo(ui, {10.0f, 20.0f, 0.0f}, 0.1f);
    tw.fadeTo(ui, 0.0f, 0.1f);
    tw.rotateBy(obj, 90.0f, 0.1f);
    tw.scaleTo(obj, {2.0f, 2.0f, 1.0f}, 0.1f);
    std::vector<float> values;
    tw.value(3.0f, 1.0f, 0.1f, [&](float v) { values.push_back(v); }).ease(Ease::InQuad);
    // 0.1 s is six frames, so the seventh finds the tweens already finished and must not call the
    // setter again.
    eng.runFrames(7);
    EXPECT_EQ(rt->anchoredPosition, (engine::Vec2{10.0f, 20.0f}));
    EXPECT_EQ(ui->transform().localPosition, engine::Vec3{});
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(obj->transform().localRotation, 90.0f);
    EXPECT_EQ(obj->transform().localScale, (engine::Vec3{2.0f, 2.0f, 1.0f}));
    ASSERT_EQ(values.size(), 6u);  // 0.1 s at 1/60 s a frame
    // The third of six frames is at 0.5, which InQuad turns into 0.25, so the value is 3 - 2 *
    // 0.25 = 2.5.
    EXPECT_NEAR(values[2], 3.0f - 2.0f * 0.25f, 1e-4f);
    EXPECT_EQ(values.back(), 1.0f);
}

TEST_F(TweenTest, ReverseRunsBackFromWhereItStands) {
    auto h = tw.moveTo(obj, {1.0f, 0.0f, 0.0f}, 1.0f).from({0.0f, 0.0f, 0.0f}).handle();
    eng.runFrames(30);
    // After 30 of 60 frames x is 0.5. Reversing keeps that position and the same pace, so 15
    // frames later x is 0.25.
    tw.reverse(h);
    eng.runFrames(15);
    EXPECT_NEAR(obj->transform().localPosition.x, 0.25f, 1e-4f);
    // 15 frames bring x back to zero and one more is spare. A reversed tween ends at its start
    // value, and its handle then reports that it is not running.
    eng.runFrames(16);
    EXPECT_EQ(obj->transform().localPosition.x, 0.0f);
    EXPECT_FALSE(tw.running(h));

    tw.moveTo(obj, {1.0f, 0.0f, 0.0f}, 1.0f).from({3.0f, 0.0f, 0.0f}).reversed();
    eng.runFrames(1);
    EXPECT_GT(obj->transform().localPosition.x, 0.9f);  // starts at the end value
}

TEST_F(TweenTest, OneStopEndsEveryTweenOfTheNameWithoutCompleting) {
    int completions = 0;
    auto* other = eng.createObject("Other");
    tw.moveTo(obj, {1.0f, 0.0f, 0.0f}, 1.0f).name("slide").onComplete([&] { ++completions; });
    tw.scaleTo(other, {2.0f, 2.0f, 2.0f}, 1.0f).name("slide");
    tw.rotateTo(obj, 45.0f, 1.0f).name("spin");
    eng.runFrames(10);
    // stop() returns how many tweens it ended: the two named "slide", though they belong to
    // different objects.
    EXPECT_EQ(tw.stop("slide"), 2);
    const float x = obj->transform().localPosition.x;
    // With the first 10 frames this makes 70, enough for "spin" to finish its 60 while the stopped
    // move stays where it was.
    eng.runFrames(60);
    EXPECT_EQ(obj->transform().localPosition.x, x);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(obj->transform().localRotation, 45.0f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    auto* other = eng.createObject("Other");
    tw.moveTo(obj, {1.0f, 0.0f, 0.0f}, 0.5f).unscaled();
    tw.moveTo(other, {1.0f, 0.0f, 0.0f}, 0.5f);
    eng.time().timeScale = 0.0f;
    // 40 frames are about 0.67 s of real time, more than the 0.5 s duration, while game time
    // stands still.
    eng.runFrames(40);
    EXPECT_EQ(obj->transform().localPosition.x, 1.0f);
    EXPECT_EQ(other->transform().localPosition.x, 0.0f);
}

TEST_F(TweenTest, ATweenEndsWithItsObjectOrOwner) {
    int calls = 0;
    tw.moveTo(obj, {1.0f, 0.0f, 0.0f}, 1.0f).onComplete([&] { ++calls; });
    // A value tween has no target object, so the owner passed last is what ties its life to obj.
    tw.value(
        0.0f, 1.0f, 1.0f, [&](float) { ++calls; }, obj);
    eng.runFrames(2);
    // Both calls come from the value setter, one a frame. The move has not completed and adds
    // none.
    EXPECT_EQ(calls, 2);
    engine::destroy(obj);
    // 90 frames would have carried both tweens past their end, so an unchanged count shows that
    // neither the setter nor onComplete ran after the destruction.
    eng.runFrames(90);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(tw.count(), 0);
}

TEST_F(TweenTest, ACallbackMayStartTheNextTween) {
    std::vector<float> seen;
    // A null setter is allowed, which makes this tween a plain timer. Its callback adds a tween
    // while the finished one is being handled, so the tween list must cope with growing at that
    // moment.
    tw.value(0.0f, 1.0f, 0.05f, nullptr).onComplete([&] {
        tw.value(1.0f, 2.0f, 0.05f, [&](float v) { seen.push_back(v); });
    });
    // Each tween takes three frames, so ten leave room for both in turn.
    eng.runFrames(10);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 2.0f);
}
