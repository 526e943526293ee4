// A sword thrown into the level when a runner passes a mark: it comes down where that runner is
// about to be.
#include <gtest/gtest.h>

#include <memory>

#include "RunnerScene.h"
#include "runners/Sword.h"
#include "runners/SwordThrower.h"

namespace {

using engine::Vec2;
using runners_test::RunnerScene;

struct Thrown {
    std::unique_ptr<RunnerScene> scene;
    SwordThrower* thrower = nullptr;
};

// Ground at y 0; the thrower 600 above x -4300, watching one runner.
Thrown throwerScene(int watches, float triggerX) {
    Thrown t;
    t.scene = std::make_unique<RunnerScene>();
    t.scene->effects();
    t.scene->platform({-6000, 0}, {2000, 0});
    engine::GameObject* o = engine::createObject("Thrower");
    o->transform().setPosition({-4300, 600, 0});
    t.thrower = o->addComponent<SwordThrower>();
    t.thrower->launchSpeed = {-4, 0};
    t.thrower->triggerX = triggerX;
    t.thrower->watches = watches;
    t.scene->start();
    return t;
}

TEST(SwordThrower, ThrowsOnceTheWatchedRunnerPassesItsMark) {
    Thrown t = throwerScene(1, -5000);
    RunnerScene& s = *t.scene;
    // The front runner passes the mark first: nothing yet.
    ASSERT_GT(s.stepsUntil([&] { return s.first->transform().position().x >= -5000; }), 0);
    s.steps();
    EXPECT_EQ(t.thrower->thrown(), nullptr);
    EXPECT_EQ(RunnerScene::count<Sword>(), 0);
    ASSERT_GT(s.stepsUntil([&] { return t.thrower->thrown() != nullptr; }), 0);
    EXPECT_GE(s.second->transform().position().x, -5000.0f);
    Sword& sword = *t.thrower->thrown();
    EXPECT_EQ(sword.runners().size(), 2u);
    EXPECT_TRUE(t.thrower->fired);
    s.stepsUntil([&] { return sword.platform.get() != nullptr; });
    EXPECT_EQ(RunnerScene::count<Sword>(), 1);  // once
    EXPECT_FALSE(s.first->dead);
    EXPECT_FALSE(s.second->dead);
}

// Thrown as the front runner passes x -4863, the sword comes down 35 steps later at x -4436,
// where that runner then is: on the ground it dies; in the air it lives.
TEST(SwordThrower, TheSwordComesDownOnTheRunnerUnlessItIsInTheAir) {
    for (bool jumps : {false, true}) {
        SCOPED_TRACE(jumps);
        Thrown t = throwerScene(0, -4863);
        RunnerScene& s = *t.scene;
        ASSERT_GT(s.stepsUntil([&] { return t.thrower->thrown() != nullptr; }), 0);
        if (jumps) {
            s.steps(20);
            s.first->jump(false, false);
        }
        Sword& sword = *t.thrower->thrown();
        ASSERT_GT(s.stepsUntil([&] { return sword.platform.get() != nullptr; }), 0);
        EXPECT_NEAR(sword.transform().position().x, -4436.0f, 1.0f);
        s.steps(2);
        EXPECT_EQ(s.first->dead, !jumps);
        EXPECT_FALSE(s.second->dead);
    }
}

}  // namespace
