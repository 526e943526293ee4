/*
 * Checks the toolkit's small helpers with fixed inputs and worked results: wrapping and parsing
 * numbers, name searches, array edits, grid points, tablet detection, text formats and gradient
 * meshes. Most are plain calls whose return value is compared. The helpers that report trouble are
 * checked through the engine's log, and the components by running frames and looking at the
 * objects they change. Order matters most in the last tests, where a fade advances with frames and
 * a shared current button is held until a frame releases it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Graphics.h"
#include "platform/media/Rendering.h"
#include "toolkit/ArrayHelper.h"
#include "toolkit/DeviceUtility.h"
#include "toolkit/Extensions.h"
#include "toolkit/Format.h"
#include "toolkit/Gradient.h"
#include "toolkit/Graphics.h"
#include "toolkit/Point.h"

namespace {

using Orvik::Extensions;

TEST(ToolkitExtensions, WrapKeepsFloatsBelowMinAndWrapsIntegersInclusively) {
    // A float is wrapped only at the top: 12.5 in 0 to 10 comes back as 2.5, while -1 is returned
    // as it is.
    EXPECT_FLOAT_EQ(Extensions::Wrap(-1.0f, 0.0f, 10.0f), -1.0f);
    EXPECT_FLOAT_EQ(Extensions::Wrap(12.5f, 0.0f, 10.0f), 2.5f);
    // Both bounds belong to the integer range, so 0 to 9 has ten values: -21 plus three times 10
    // is 9. The range 3 to 5 has three values, so 6 goes back to 3.
    const struct {
        int value, min, max, expected;
    } cases[] = {{-1, 0, 9, 9}, {10, 0, 9, 0}, {-21, 0, 9, 9}, {5, 3, 5, 5}, {6, 3, 5, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(Extensions::Wrap(c.value, c.min, c.max), c.expected) << c.value;
}

TEST(ToolkitExtensions, ClosestIndexGivesTiesToTheLowerIndex) {
    EXPECT_EQ(Extensions::ClosestIndex({0.0f, 10.0f, 20.0f}, 18.0f), 2);
    // 10 is 5 away from both entries, so the first one wins.
    EXPECT_EQ(Extensions::ClosestIndex({5.0f, 15.0f}, 10.0f), 0);
    EXPECT_EQ(Extensions::ClosestIndex({7.0f}, -100.0f), 0);
}

TEST(ToolkitExtensions, ValueReadsLeadingDigitsAndLogsWhatItCannotRead) {
    engine::Engine engine;
    // "42abc" reads as 42 and is clamped to 10 without a warning. Text that does not start with a
    // digit, minus sign included, yields min and a warning. So does a number too large for an int:
    // it gives min, not max.
    const struct {
        const char* text;
        int min, max, expected;
        bool warns;
    } cases[] = {
        {"42abc", 0, 10, 10, false}, {"7", 0, 10, 7, false},          {"-5", 0, 10, 0, true},
        {"", 3, 10, 3, true},        {"99999999999", 0, 10, 0, true},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so a warning from an earlier text cannot answer for this one.
        engine::log().clear();
        EXPECT_EQ(Extensions::Value(c.text, c.min, c.max), c.expected) << c.text;
        std::string warning = "Could not parse '";
        warning.append(c.text).append("'");
        EXPECT_EQ(engine::log().contains(warning), c.warns) << c.text;
    }
}

TEST(ToolkitExtensions, FindComponentMatchesNamesCaseInsensitivelyDepthFirst) {
    engine::Engine engine;
    auto* root = engine.createObject("Root");
    auto* a = engine.createObject("Panel", &root->transform());
    auto* deep = engine.createObject("Label", &a->transform());
    auto* image = deep->addComponent<engine::Image>();
    // A second match by name, nearer the root but later in order. Depth first, the search goes
    // down through Panel and reaches its Label before this one.
    auto* b = engine.createObject("label", &root->transform());
    b->addComponent<engine::Image>();
    EXPECT_EQ(Extensions::FindComponent<engine::Image>(root->transform(), "LABEL"), image);
    // A named object without T answers with the first T below it.
    EXPECT_EQ(Extensions::FindComponent<engine::Image>(root->transform(), "panel"), image);
    // The fallback to objects below needs a name match first: images exist here, but none is
    // returned.
    EXPECT_EQ(Extensions::FindComponent<engine::Image>(root->transform(), "none"), nullptr);
}

TEST(ToolkitExtensions, SetListenerReplacesListenersAndLogsAMissingButton) {
    engine::Engine engine;
    auto* o = engine.createObject("B");
    auto* button = o->addComponent<engine::Button>();
    int first = 0, second = 0;
    // Put in directly, to show that SetListener throws out what was there before.
    button->listeners.push_back([&] { ++first; });
    Extensions::SetListener(button, [&] { ++second; });
    for (auto& l : button->listeners) l();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The cast gives the null pointer the button's type; the call must log and return without
    // touching it.
    Extensions::SetListener(static_cast<engine::Button*>(nullptr), [] {});
    EXPECT_TRUE(engine::log().contains("Button is null"));
}

TEST(ToolkitArrayHelper, DeleteIgnoresBadIndicesAndShrinksOtherwise) {
    engine::Engine engine;
    std::vector<int> three{1, 2, 3};
    // Index 3 is one past the end of three elements, the nearest bad index.
    Orvik::ArrayHelper::DeleteArrayElement(three, 3);
    EXPECT_EQ(three, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(engine::log().contains("invalid index in DeleteArrayElement: 3"));
    Orvik::ArrayHelper::DeleteArrayElement(three, 1);
    EXPECT_EQ(three, (std::vector<int>{1, 3}));
    std::vector<int> one{4};
    Orvik::ArrayHelper::DeleteArrayElement(one, 0);
    EXPECT_TRUE(one.empty());
    // The added element is value-initialised, which is 0 for an int.
    Orvik::ArrayHelper::AddArrayElement(one);
    EXPECT_EQ(one, (std::vector<int>{0}));
}

TEST(ToolkitPoint, WestIsPlusXAndLeftFollowsIt) {
    using Orvik::Point;
    EXPECT_EQ(Point::west, Point(1, 0));
    EXPECT_EQ(Point::zero.Left(), Point(1, 0));
    EXPECT_EQ(Point::zero.Right(), Point(-1, 0));
    EXPECT_EQ(Point(3, -2).ToString(), "[3,-2]");
    // Coordinates are rounded down, not towards zero: -0.5 becomes -1, where a plain cast to int
    // would give 0.
    EXPECT_EQ(Point(engine::Vec2{-0.5f, 1.9f}), Point(-1, 1));
    // (2, 3) * 2 is (4, 6), and taking (1, 1) away leaves (3, 5).
    EXPECT_EQ(Point(2, 3) * 2 - Point::one, Point(3, 5));
}

TEST(ToolkitDeviceUtility, TabletByModelOrByADiagonalOverSixAndAHalfInches) {
    // At 100 dpi, 390 by 520 is 3.9 by 5.2 inches, a diagonal of exactly 6.5, which is not yet a
    // tablet; one pixel more in width is. The first case measures only about 4.6 inches, so the
    // model name alone decides it.
    const struct {
        const char* model;
        float w, h, dpi;
        bool tablet;
    } cases[] = {
        {"Samsung Galaxy Tab S8", 720, 1280, 320, true},  // small screen, tablet by name
        {"Phone", 390, 520, 100, false},                  // exactly 6.5 inches
        {"Phone", 391, 520, 100, true},
        {"galaxy tab", 390, 520, 100, false},  // the names are case-sensitive
    };
    for (const auto& c : cases)
        EXPECT_EQ(Orvik::DeviceUtility::IsTablet(c.model, c.w, c.h, c.dpi), c.tablet) << c.model;
}

TEST(ToolkitFormat, CompositeAndNumberPatterns) {
    EXPECT_EQ(Orvik::formatComposite("{0:D2}m:{1:D2}s", {"1", "1"}), "01m:01s");
    EXPECT_EQ(Orvik::formatComposite("{0} / {1} mb", {"12", "40"}), "12 / 40 mb");
    // Doubled braces stand for single ones, and a placeholder without an argument is left as
    // written.
    EXPECT_EQ(Orvik::formatComposite("{{{0}}} {2}", {"x"}), "{x} {2}");
    EXPECT_EQ(Orvik::formatNumber(7, "0"), "7");
    EXPECT_EQ(Orvik::formatNumber(7, "00"), "07");
    // Text after the digits of a pattern is copied behind the number.
    EXPECT_EQ(Orvik::formatNumber(42, "0 px"), "42 px");
}

// Colour and alpha keys share the times 0 and 1 but differ between them, so the merged times are
// 0, 0.25, 0.5 and 1. That is what makes four columns out of two lists of three.
void setKeys(Orvik::UI::Gradient& g) {
    g.gradient.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    g.gradient.colorTimes = {0.0f, 0.5f, 1.0f};
    g.gradient.alphas = {1.0f, 0.5f, 0.0f};
    g.gradient.alphaTimes = {0.0f, 0.25f, 1.0f};
}

TEST(ToolkitGradient, HorizontalMeshHasAColumnPerKeyAndTwoTrianglesPerQuad) {
    Orvik::UI::Gradient g;
    setKeys(g);
    g.direction = Orvik::UI::Gradient::Direction::Horizontal;
    Orvik::UI::Mesh m;
    g.BuildMesh({0, 0, 100, 20}, m);
    ASSERT_EQ(m.vertices.size(), 8u);  // four columns
    EXPECT_EQ(m.triangles,
              (std::vector<int>{0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5, 4, 5, 6, 5, 6, 7}));
    // The merged times spread over a width of 100.
    const float xs[] = {0, 25, 50, 100};
    // Column c owns vertex 2c on the lower edge and 2c + 1 on the upper one, both of the same
    // colour.
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(m.vertices[2 * c].position.x, xs[c]);
        EXPECT_FLOAT_EQ(m.vertices[2 * c].position.y, 0.0f);
        EXPECT_FLOAT_EQ(m.vertices[2 * c + 1].position.y, 20.0f);
        EXPECT_EQ(m.vertices[2 * c].color, m.vertices[2 * c + 1].color);
    }
    EXPECT_EQ(m.vertices[0].color, (engine::Color32{255, 0, 0, 255}));
    // At 0.25 the colour is halfway from red to green, 127.5 rounded to 128, and the alpha key of
    // 0.5 gives 128 as well.
    EXPECT_EQ(m.vertices[2].color, (engine::Color32{128, 128, 0, 128}));
    // At 0.5 alpha is a third of the way from 0.5 down to 0, so 1/3 of 255, which is 85.
    EXPECT_EQ(m.vertices[4].color, (engine::Color32{0, 255, 0, 85}));
    EXPECT_EQ(m.vertices[6].color, (engine::Color32{0, 0, 255, 0}));
}

TEST(ToolkitGradient, VerticalRunsFromTheStartAtTheTopToTheEndAtTheBottom) {
    Orvik::UI::Gradient g;
    g.gradient.colors = {{1, 1, 1, 1}, {0, 0, 0, 1}};
    g.gradient.colorTimes = {0.0f, 1.0f};
    Orvik::UI::Mesh m;
    // The rectangle starts at y 10 and is 30 high, so its top edge lies at 40, where the gradient
    // begins. These are whole numbers a float holds exactly, so the comparisons below may use ==.
    g.BuildMesh({10, 10, 50, 30}, m);
    ASSERT_EQ(m.vertices.size(), 4u);
    ASSERT_EQ(m.triangles.size(), 6u);
    const engine::Color32 white{255, 255, 255, 255}, black{0, 0, 0, 255};
    for (const auto& v : m.vertices) {
        EXPECT_EQ(v.color, v.position.y == 40.0f ? white : black);
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y == 40.0f ? 1.0f : 0.0f);
    }
}

TEST(ToolkitAlphaGrid, MissingCellsAreOpaqueAndTransparentCellsAreNotDrawn) {
    engine::Engine engine;
    auto* o = engine.createObject("Grid");
    auto* grid = o->addComponent<Orvik::AlphaGrid>();
    // The fraction is dropped: 3 columns by 2 rows make six cells.
    grid->gridSize = {3.7f, 2.0f};
    grid->size = {2.0f, 1.0f};
    grid->alpha = {0, 128};
    engine.frame();
    // The two given values are kept and the list is filled up with 255 to one entry per cell.
    EXPECT_EQ(grid->alpha, (std::vector<int>{0, 128, 255, 255, 255, 255}));
    const auto& cells = o->transform().children();
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[5]->gameObject()->name, "Child [2],[1]");
    // Column 2 times a cell width of 2 is 4; rows go downwards, so row 1 lies at -1.
    EXPECT_FLOAT_EQ(cells[5]->localPosition.x, 4.0f);
    EXPECT_FLOAT_EQ(cells[5]->localPosition.y, -1.0f);
    auto* first = cells[0]->gameObject()->getComponent<engine::SpriteRenderer>();
    // Alpha 0 switches the renderer off instead of drawing an invisible sprite.
    EXPECT_FALSE(first->enabled());
    EXPECT_NEAR(cells[1]->gameObject()->getComponent<engine::SpriteRenderer>()->color.a,
                128.0f / 255.0f, 1e-6);
    engine.frame();  // counts match: nothing is rebuilt
    EXPECT_EQ(o->transform().children()[0], cells[0]);
}

}  // namespace

namespace {

TEST(ToolkitFadeToBlack, FadesOnRealTimeAndReportsWhereItEnded) {
    engine::Engine engine;
    auto* o = engine.createObject("Fade");
    auto* group = o->addComponent<engine::CanvasGroup>();
    // The component is added while the object is inactive, so that group and speed are set before
    // it wakes.
    o->setActive(false);
    auto* fade = o->addComponent<Orvik::FadeToBlack>();
    fade->fade = group;
    fade->speed = 2.0f;
    o->setActive(true);
    EXPECT_EQ(Orvik::FadeToBlack::Instance(), fade);
    std::vector<bool> done;
    fade->FadeIn([&](bool black) { done.push_back(black); });
    engine::time().timeScale = 0.0f;  // a paused game still fades
    // At speed 2 a full fade takes half a second, 30 frames at 60 a second. One frame short, the
    // callback must not have come; the two frames after it leave room for rounding.
    engine.runFrames(29);
    EXPECT_TRUE(done.empty());
    engine.runFrames(2);
    EXPECT_EQ(done, (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    fade->FadeOut([&](bool black) { done.push_back(black); });
    engine.runFrames(31);
    // The callback's argument tells the end reached, true for black and false for clear, and is
    // given once per fade.
    EXPECT_EQ(done, (std::vector<bool>{true, false}));
}

TEST(ToolkitSingleButton, OnlyTheButtonTheTouchEnteredFirstFires) {
    engine::Engine engine;
    auto* a = engine.createObject("A")->addComponent<Orvik::UI::SingleButton>();
    auto* b = engine.createObject("B")->addComponent<Orvik::UI::SingleButton>();
    int clicks[2] = {0, 0};
    a->listeners.push_back([&] { ++clicks[0]; });
    b->listeners.push_back([&] { ++clicks[1]; });
    // Both buttons are sent the same event, so what tells them apart is which one was pressed
    // first.
    const engine::PointerEvent touch{0, {}, {}, {}};
    a->onPointerDown(touch);
    b->onPointerDown(touch);  // a second finger on another button
    a->onPointerUp(touch);
    // The click arrives after the release, so the button must still be the current one here; only
    // the next frame lets it go.
    a->onPointerClick(touch);
    b->onPointerUp(touch);
    b->onPointerClick(touch);
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[1], 0);
    engine.frame();  // released: the next touch may take another button
    EXPECT_FALSE(Orvik::UI::SingleButton::CurrentButton);
    b->onPointerDown(touch);
    b->onPointerClick(touch);
    EXPECT_EQ(clicks[1], 1);
}

}  // namespace
