/*
 * Runs tweens and a grid on one widget and checks the values left in its components. The fixture's
 * engine steps 1/60 s a frame, so seconds become frame counts, such as 30 frames for 0.5 s. The
 * playback tests start a tween, run frames and read the result, while the grid places its children
 * within the reposition call.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/WidgetTween.h"

namespace {

class WidgetTweenTest : public ::testing::Test {
  protected:
    engine::Engine eng;  // fixed frames of 1/60 s
    // Members initialise in declaration order, so eng must stay above widget, and widget above
    // rect.
    engine::GameObject* widget = eng.createObject("Widget");
    engine::RectTransform* rect = widget->addComponent<engine::RectTransform>();
};

TEST_F(WidgetTweenTest, TheFirstTweenOfAKindInGroupZeroIsTheOneUsed) {
    auto* other = widget->addComponent<engine::TweenPosition>();
    // Added first but in group 1, so a lookup that ignored the group would return this one.
    other->tweenGroup = 1;
    auto* mine = widget->addComponent<engine::TweenPosition>();
    widget->addComponent<engine::TweenPosition>();  // a later one of group 0
    EXPECT_EQ(engine::firstWidgetTween<engine::TweenPosition>(*widget), mine);
    EXPECT_EQ(engine::firstWidgetTween<engine::TweenPosition>(*widget, 1), other);
    EXPECT_EQ(engine::firstWidgetTween<engine::TweenScale>(*widget), nullptr);
}

TEST_F(WidgetTweenTest, ReverseGoesBackFromWhereItStandsAfterItsDelay) {
    auto* t = widget->addComponent<engine::TweenPosition>();
    t->from = {0.0f, 0.0f};
    t->to = {100.0f, 0.0f};
    t->duration = 1.0f;
    t->delay = 0.5f;
    t->playForward();
    eng.runFrames(29);
    EXPECT_EQ(rect->anchoredPosition.x, 0.0f);  // still waiting
    // 60 frames so far are 1.0 s; less the 0.5 s delay, half of the one-second run is done, so x
    // is 50.
    eng.runFrames(31);
    EXPECT_NEAR(rect->anchoredPosition.x, 50.0f, 0.01f);
    t->delay = 0.0f;
    t->playReverse();
    eng.runFrames(15);
    EXPECT_NEAR(rect->anchoredPosition.x, 25.0f, 0.01f);
    // 15 frames are enough to reach 0; the other 15 check that x stops there.
    eng.runFrames(30);
    EXPECT_EQ(rect->anchoredPosition.x, 0.0f);
    EXPECT_FALSE(t->playing());
}

TEST_F(WidgetTweenTest, AFadedOutWidgetLetsPressesThroughAndRunsWhilePaused) {
    auto* t = widget->addComponent<engine::TweenAlpha>();
    t->duration = 0.25f;
    eng.time().timeScale = 0.0f;  // interface tweens ignore it by default
    t->playForward();
    eng.runFrames(20);
    auto* group = widget->getComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->blocksRaycasts);
    t->playReverse();
    eng.runFrames(20);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
}

TEST_F(WidgetTweenTest, AGridPlacesActiveChildrenInRows) {
    auto* grid = widget->addComponent<engine::WidgetGrid>();
    grid->cellSize = {50.0f, 20.0f};
    grid->columns = 2;
    std::vector<engine::RectTransform*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(
            eng.createObject("Cell", &widget->transform())->addComponent<engine::RectTransform>());
    // The inactive cell takes no slot: cells 0, 2 and 3 fill slots 0, 1 and 2, and with two
    // columns slot 2 opens the second row, at y = -20.
    cells[1]->gameObject()->setActive(false);
    grid->reposition();
    EXPECT_EQ(cells[0]->anchoredPosition, (engine::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(cells[2]->anchoredPosition, (engine::Vec2{50.0f, 0.0f}));
    EXPECT_EQ(cells[3]->anchoredPosition, (engine::Vec2{0.0f, -20.0f}));
    EXPECT_EQ(cells[3]->sizeDelta, grid->cellSize);
}

}  // namespace
