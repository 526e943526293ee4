// Canvas tweeners: the easings, and a panel's position, scale and colours following its canvas
// controller in and out.
#include <gtest/gtest.h>

#include <cmath>

#include "CanvasTestSupport.h"
#include "platform/core/Log.h"
#include "platform/interface/RectTransform.h"
#include "ui/CanvasController.h"
#include "ui/ingame/AnchoredPositionTweener.h"
#include "ui/ingame/ColorTweener.h"
#include "ui/ingame/ScaleTweener.h"

using canvas_test::child;
using canvas_test::makeCanvas;
using Easing = NewUITweener::Easing;

namespace {

// Each formula is sampled at a quarter, a half and three quarters, where the results are exact
// binary fractions: ease-out quad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375, and in-out quart gives 8
// * 0.25^4 = 0.03125. The in-out rows are symmetric about the middle, so their outer two values
// add up to 1.
TEST(TweenerEasing, FormulasAtTheirKeyPointsAndPastTheEnd) {
    struct Case {
        Easing easing;
        float quarter, half, threeQuarters;
    };
    const Case cases[] = {
        {Easing::Linear, 0.25f, 0.5f, 0.75f},
        {Easing::EaseInQuad, 0.0625f, 0.25f, 0.5625f},
        {Easing::EaseOutQuad, 0.4375f, 0.75f, 0.9375f},
        {Easing::EaseInOutQuad, 0.125f, 0.5f, 0.875f},
        {Easing::EaseInCubic, 0.015625f, 0.125f, 0.421875f},
        {Easing::EaseOutCubic, 0.578125f, 0.875f, 0.984375f},
        {Easing::EaseInOutCubic, 0.0625f, 0.5f, 0.9375f},
        {Easing::EaseInQuart, 0.00390625f, 0.0625f, 0.31640625f},
        {Easing::EaseOutQuart, 0.68359375f, 0.9375f, 0.99609375f},
        {Easing::EaseInOutQuart, 0.03125f, 0.5f, 0.96875f},
        {static_cast<Easing>(42), 0.25f, 0.5f, 0.75f},  // unknown: linear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.easing));
        EXPECT_FLOAT_EQ(NewUITweener::easeFormula(0.25f, c.easing), c.quarter);
        EXPECT_FLOAT_EQ(NewUITweener::easeFormula(0.5f, c.easing), c.half);
        EXPECT_FLOAT_EQ(NewUITweener::easeFormula(0.75f, c.easing), c.threeQuarters);
        EXPECT_FLOAT_EQ(NewUITweener::easeFormula(0.0f, c.easing), 0.0f);
        // easeFormula clamps its time: past the end it stays at 1, however late the frame comes,
        // and before the start it stays at 0.
        for (float t : {1.0f, 1.5f, 40.0f})
            EXPECT_FLOAT_EQ(NewUITweener::easeFormula(t, c.easing), 1.0f);
        EXPECT_FLOAT_EQ(NewUITweener::easeFormula(-3.0f, c.easing), 0.0f);
    }
    // Without clamping the formulas go on.
    EXPECT_FLOAT_EQ(NewUITweener::easeInQuad(2.0f), 4.0f);
    // 10 + 1.5 * (20 - 10) = 25, outside the two ends.
    EXPECT_FLOAT_EQ(NewUITweener::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
}

// The engine is a member, so it exists before SetUp creates any object. Each test adds its
// tweeners to the panel itself, because their fields have to be set before the first frame starts
// them.
class TweenerTest : public ::testing::Test {
  protected:
    engine::Engine e;

    // A shown canvas with one panel below it.
    CanvasController* cc = nullptr;
    engine::GameObject* panel = nullptr;
    void SetUp() override {
        cc = makeCanvas<CanvasController>("Canvas");
        panel = engine::createObject("Panel", &cc->transform());
        panel->addComponent<engine::RectTransform>()->anchoredPosition = {100.0f, 50.0f};
    }
    // Time moves in whole frames, so a value read in the middle of a tween can be about one frame
    // away from the ideal one.
    void run(float seconds) {
        for (int i = 0; i < canvas_test::framesFor(seconds); ++i) e.frame();
    }
};

// The timeline is 0.2 s of delay and then 0.5 s of reveal. The checks fall at 0.2 s, at 0.45 s
// (half of the reveal) and at 0.7 s (its end).
TEST_F(TweenerTest, ShowWaitsForTheDelayAndEndsRevealTimeLater) {
    auto* tw = panel->addComponent<AnchoredPositionTweener>();
    tw->revealTime = 0.5f;
    tw->revealEasing = Easing::Linear;
    tw->hidePosition = {100.0f, -400.0f};
    cc->showDelay = 0.2f;
    e.frame();  // starts: the placed position is the shown one
    EXPECT_EQ(tw->initPosition, (engine::Vec2{100.0f, 50.0f}));

    cc->showCanvas(true);
    auto* rect = panel->getComponent<engine::RectTransform>();
    run(0.2f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -400.0f);  // still waiting
    run(0.25f);
    // Halfway from -400 to 50 is -175. The tween covers 450 units in 30 frames, so the tolerance
    // of 450 / 30 = 15 units is one frame of movement.
    EXPECT_NEAR(rect->anchoredPosition.y, -175.0f, 450.0f / 30.0f);  // about halfway
    run(0.25f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 50.0f);

    // Without a transition each end is taken at once.
    cc->hideCanvas(false);
    e.frame();
    EXPECT_EQ(rect->anchoredPosition, tw->hidePosition);
    // showDelay is still 0.2 s here, yet one frame is enough: a show without transition skips the
    // delay as well as the tween.
    cc->showCanvas(false);
    e.frame();
    EXPECT_EQ(rect->anchoredPosition, tw->initPosition);
}

// A waking tweener can raise the canvas's disable time but not lower it: starting from 0.5, the
// 0.3 s tween leaves it alone and the 0.8 s tween lifts it to 0.8. Otherwise the canvas would
// vanish in the middle of the slower tween.
TEST_F(TweenerTest, TheCanvasStaysUpUntilItsSlowestHideTweenIsDone) {
    cc->canvasDisableOnHideTime = 0.5f;
    for (float hide : {0.3f, 0.8f}) {
        // Fields are set before the tweener wakes, as a scene file sets them.
        engine::GameObject* part = engine::createObject("Part", &cc->transform());
        // An inactive object puts off the waking of a component added to it, so hideTime already
        // holds its value when setActive(true) wakes the tweener.
        part->setActive(false);
        part->addComponent<ScaleTweener>()->hideTime = hide;
        part->setActive(true);
    }
    EXPECT_FLOAT_EQ(cc->canvasDisableOnHideTime, 0.8f);
    cc->showCanvas(true);
    e.frame();
    cc->hideCanvas(true);
    EXPECT_TRUE(cc->canvasEnabled());
    run(0.78f);
    EXPECT_TRUE(cc->canvasEnabled());
    run(0.05f);
    EXPECT_FALSE(cc->canvasEnabled());
}

TEST_F(TweenerTest, ScaleAndColourFollowTheHideAndAColourTweenerTakesItsChildren) {
    auto* scale = panel->addComponent<ScaleTweener>();
    // The z of the hidden scale equals the z of the shown one, so z must stay at exactly 1
    // throughout the hide.
    scale->hideScale = {0.0f, 0.0f, 1.0f};
    scale->hideTime = 1.0f;
    scale->hideEasing = Easing::EaseInOutQuad;
    auto* image = panel->addComponent<engine::Image>();
    // The image goes from opaque red to transparent white, so green rises as t while alpha falls
    // as 1 - t. The label starts blue, so its red rises as t.
    image->color = {1.0f, 0.0f, 0.0f, 1.0f};
    auto* label = child<engine::TextLabel>(image, "Label");
    label->color = {0.0f, 0.0f, 1.0f, 1.0f};
    auto* colour = panel->addComponent<ColorTweener>();
    colour->hideColor = {1.0f, 1.0f, 1.0f, 0.0f};
    colour->hideTime = 1.0f;
    colour->hideEasing = Easing::Linear;
    cc->showCanvas(false);
    e.frame();
    ASSERT_EQ(colour->images.size(), 1u);
    ASSERT_EQ(colour->texts.size(), 1u);

    cc->hideCanvas(true);
    run(0.25f);
    // hideTime has grown by 0.25 s (the frame that hid it counts from 0).
    const float t = cc->hideTime;
    EXPECT_NEAR(t, 0.25f, 1e-4f);
    // With t near 0.25 the eased value is 2 * 0.25 * 0.25 = 0.125, which leaves a scale of about
    // 0.875. The expectation uses the controller's own timer, so rounding in the summed frame
    // times cannot upset the comparison.
    EXPECT_FLOAT_EQ(panel->transform().localScale.x, 1.0f - NewUITweener::easeInOutQuad(t));
    EXPECT_FLOAT_EQ(panel->transform().localScale.z, 1.0f);
    EXPECT_FLOAT_EQ(image->color.g, t);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f - t);
    EXPECT_FLOAT_EQ(label->color.r, t);
    // 1.25 s in all is past both hide times, so the values must rest exactly on the hidden ends.
    run(1.0f);
    EXPECT_EQ(label->color, colour->hideColor);
    EXPECT_EQ(panel->transform().localScale, scale->hideScale);
}

TEST_F(TweenerTest, ACustomCurveThatOvershootsCarriesThePositionPastItsEnd) {
    auto* tw = panel->addComponent<AnchoredPositionTweener>();
    tw->revealTime = 1.0f;
    tw->hidePosition = {100.0f, 0.0f};
    // The middle key gives 1.5 at time 0.5. From the hidden y of 0 to the shown 50 that is 0 + 1.5
    // * 50 = 75, beyond the end, before the last key brings it back to 1.
    tw->customShowCurve = engine::KeyedCurve(
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    e.frame();
    cc->showCanvas(true);
    run(0.5f);
    EXPECT_NEAR(panel->getComponent<engine::RectTransform>()->anchoredPosition.y, 75.0f, 1.0f);
}

TEST(TweenerWithoutController, OnlyWarns) {
    engine::Engine e;
    // Emptied first, so that the last line read below comes from the tweener's start and not from
    // earlier work.
    engine::log().clear();
    auto* tw = engine::createObject("Loose")->addComponent<ScaleTweener>();
    e.frame();
    EXPECT_EQ(tw->cc.get(), nullptr);
    ASSERT_FALSE(engine::log().lines().empty());
    EXPECT_EQ(engine::log().lines().back().text, "No CanvasController parent on UITweener!");
}

}  // namespace
