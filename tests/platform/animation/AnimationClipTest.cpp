/*
 * Checks keyed curves on their own, then the clips that use them to drive object properties. The
 * curve tests parse short JSON key lists and compare samples, errors and error places with fixed
 * values. The clip tests parse a controller, attach it to an Animator and step it by hand, so
 * every sampled property has an exact expected value at a known time. Both clip tests make a local
 * Engine before they create objects, and both use the same controller text: one with the objects
 * its paths name, one without them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/KeyedCurve.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/interface/Interface.h"

namespace {

using engine::KeyedCurve;

KeyedCurve curve(const char* json) {
    KeyedCurve c;
    std::string where, error;
    // A failed parse marks the test as failed but still returns the curve, so the samples that
    // follow may fail as well; the first message is the one to read.
    EXPECT_TRUE(KeyedCurve::fromJson(nlohmann::json::parse(json), c, where, error)) << error;
    return c;
}

TEST(KeyedCurve, SamplesBetweenKeysAndHoldsTheEnds) {
    // A curve made without keys of its own still has a shape: it rises from 0 to 1 over the first
    // second and holds its ends, giving 0 at -1 and 1 at 7.
    const KeyedCurve identity;
    // The cubic gives 0.1875 - 0.03125 = 0.15625 at 0.25, where a straight line would give 0.25.
    const KeyedCurve ease = curve("[[0, 0, 0, 0], [1, 1, 0, 0]]");  // flat ends: 3s^2 - 2s^3
    // Keys without slopes are joined by straight lines: at 2.5, half way from 30 to 0, the value
    // is 15. After the last key it stays 0.
    const KeyedCurve straight = curve("[[0, 10], [2, 30], [3, 0]]");
    // An outgoing slope of "inf" holds the key's value right up to the next key: still 0 at 0.99,
    // then 1 at exactly 1.
    const KeyedCurve step = curve(R"([[0, 0, 0, "inf"], [1, 1]])");
    const struct {
        const KeyedCurve* c;
        float t;
        float want;
    } cases[] = {
        {&identity, -1.0f, 0.0f}, {&identity, 0.25f, 0.25f}, {&identity, 1.0f, 1.0f},
        {&identity, 7.0f, 1.0f},  {&ease, 0.25f, 0.15625f},  {&ease, 0.5f, 0.5f},
        {&ease, 0.75f, 0.84375f}, {&straight, 1.0f, 20.0f},  {&straight, 2.5f, 15.0f},
        {&straight, 9.0f, 0.0f},  {&step, 0.99f, 0.0f},      {&step, 1.0f, 1.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.c->evaluate(c.t), c.want, 1e-5f) << "t = " << c.t;
    // Written and read again it is the same curve.
    std::string where, error;
    KeyedCurve again;
    ASSERT_TRUE(KeyedCurve::fromJson(straight.toJson(), again, where, error)) << error;
    EXPECT_EQ(again, straight);
}

TEST(KeyedCurve, RefusesBadKeysWithTheirPlace) {
    const struct {
        const char* json;
        // The place is a JSON pointer within the curve itself: empty for the whole list, "/1" for
        // the second key, "/1/1" for that key's value.
        const char* where;
        const char* error;
    } cases[] = {
        {"[]", "", "expected an array of keys [time, value] or [time, value, in, out]"},
        {"[[0, 0], [0, 1]]", "/1", "key times must increase"},
        {"[[0, 0], [1, \"x\"]]", "/1/1", "expected a number"},
        {"[[0, 0, 1]]", "/0", "expected [time, value] or [time, value, in, out]"},
        {R"([{"time": 0, "valu": 1}])", "/0/valu", "unknown key of a curve key"},
    };
    for (const auto& c : cases) {
        KeyedCurve out;
        std::string where, error;
        EXPECT_FALSE(KeyedCurve::fromJson(nlohmann::json::parse(c.json), out, where, error))
            << c.json;
        EXPECT_EQ(where, c.where) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

// A panel that slides in and fades up when "show" is set, with a half-second blend.
const char* kController = R"({
  "parameters": [{"name": "show", "type": "bool"}],
  "layers": [{"states": [
    {"name": "hidden", "length": 1, "clip": {"curves": [
      {"path": "Panel", "property": "anchoredPosition.y", "keys": [[0, -400], [1, -400]]},
      {"path": "Panel", "property": "active", "keys": [[0, 0]]}]}},
    {"name": "shown", "length": 1, "clip": {"curves": [
      {"path": "Panel", "property": "anchoredPosition.y", "keys": [[0, -100], [1, 0]]},
      {"path": "Panel", "property": "active", "keys": [[0, 1]]},
      {"path": "", "property": "canvasGroup.alpha", "keys": [[0, 0], [0.5, 1]]},
      {"path": "Panel/Label", "property": "label.color", "keys": [[0, [1, 0, 0, 1]], [1, [0, 0, 1, 1]]]}]}}],
    "transitions": [
      {"from": "hidden", "to": "shown", "conditions": [{"parameter": "show", "value": true}], "duration": 0.5}]}]})";

TEST(AnimationClip, StatesWriteTheirKeysAndBlendAcrossATransition) {
    engine::Engine e;
    engine::GameObject* root = engine::createObject("Canvas");
    auto* group = root->addComponent<engine::CanvasGroup>();
    engine::GameObject* panel = engine::createObject("Panel", &root->transform());
    auto* rt = panel->addComponent<engine::RectTransform>();
    engine::GameObject* label = engine::createObject("Label", &panel->transform());
    auto* text = label->addComponent<engine::TextLabel>();
    // A value that differs from both ends of the alpha keys, so that a blend starting from the
    // object's own value can be told from one starting at 0 or 1.
    group->alpha = 0.25f;
    std::string error;
    auto controller = engine::AnimatorController::parse(kController, "mem.json", error);
    ASSERT_TRUE(controller) << error;
    auto* animator = root->addComponent<engine::Animator>();
    animator->setController(controller);

    animator->step(0.1f);
    // The position is written although the same state switches the panel off, so an inactive
    // object still receives its keys.
    EXPECT_EQ(rt->anchoredPosition.y, -400.0f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(group->alpha, 0.25f) << "not keyed by this state";

    animator->setBool("show", true);
    animator->step(0.0f);  // the transition begins: weight 0
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(rt->anchoredPosition.y, -400.0f);
    animator->step(0.25f);  // half way through the blend, a quarter into "shown"
    // From the old state's -400 to the new state's -75, half way.
    EXPECT_NEAR(rt->anchoredPosition.y, (-400.0f + -75.0f) / 2.0f, 1e-3f);
    // Not keyed by the old state: from the value it had as the blend began.
    EXPECT_NEAR(group->alpha, (0.25f + 0.5f) / 2.0f, 1e-4f);
    // A flag can't be blended, so it takes the new state's value once the weight reaches one half;
    // here the weight is 0.25 / 0.5, exactly 0.5.
    EXPECT_TRUE(panel->activeSelf()) << "on from 0.5";
    // The old state has no colour key, so red blends from the label's own 1 towards the 0.75 that
    // the new state has reached, giving 0.875.
    EXPECT_NEAR(text->color.r, (1.0f + 0.75f) / 2.0f, 1e-4f);
    animator->step(0.5f);  // blend done, 0.75 into "shown"
    EXPECT_FALSE(animator->isInTransition());
    // The new state's clock ran on through the blend: 0.25 + 0.5 = 0.75, and three quarters of the
    // way from -100 to 0 is -25.
    EXPECT_NEAR(rt->anchoredPosition.y, -25.0f, 1e-3f);
    // The last alpha key lies at 0.5, so at 0.75 the curve is already holding its final value.
    EXPECT_NEAR(group->alpha, 1.0f, 1e-5f);
    EXPECT_NEAR(text->color.b, 0.75f, 1e-4f);
    // Goes far past the state's length of 1. The state doesn't loop, so the position rests on its
    // last key and doesn't start over at -100.
    animator->step(5.0f);
    EXPECT_EQ(rt->anchoredPosition.y, 0.0f) << "holds its end";
}

TEST(AnimationClip, RefusesUnknownPropertiesAndWarnsOfMissingTargets) {
    std::string error;
    EXPECT_FALSE(engine::AnimatorController::parse(
        R"({"layers": [{"states": [{"name": "a", "clip": {"curves": [
            {"path": "X", "property": "colour", "keys": [[0, 1]]}]}}]}]})",
        "mem.json", error));
    EXPECT_EQ(error,
              "mem.json: /layers/0/states/0/clip/curves/0/property: unknown property \"colour\"");
    EXPECT_FALSE(engine::AnimatorController::parse(
        R"({"layers": [{"states": [{"name": "a", "clip": "NoSuchClip"}]}]})", "/nowhere/mem.json",
        error));
    // Matches just the file and the place, which leaves the reason for the failed clip lookup free
    // to change.
    EXPECT_NE(error.find("mem.json: /layers/0/states/0/clip: "), std::string::npos) << error;

    engine::Engine e;
    auto controller = engine::AnimatorController::parse(kController, "mem.json", error);
    ASSERT_TRUE(controller) << error;
    // An object without children: the paths that begin with "Panel" lead nowhere, which must end
    // in a warning and not stop the step.
    auto* animator = engine::createObject("Bare")->addComponent<engine::Animator>();
    animator->setController(controller);
    animator->step(0.1f);
    EXPECT_TRUE(engine::log().contains(
        "Animator (Bare): clip of state \"hidden\": no object at \"Panel\""));
}

}  // namespace
