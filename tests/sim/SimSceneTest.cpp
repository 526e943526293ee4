// A small level from a scene file: outlines, links and settings come from the data.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "sim/FunGridManager.h"
#include "sim/ObstacleComponent.h"
#include "sim/PhysicsComponent.h"
#include "sim/PlatformComponent.h"
#include "sim/SimComponents.h"
#include "sim/ZoneComponent.h"

namespace {

using engine::Vec2;

class SimScene : public ::testing::Test {
  protected:
    void SetUp() override {
        registerSimComponents(engine::componentRegistry());
        engine_.setDataDir(std::string(TAMBERLO_FIXTURES) + "/sim");
    }
    template <class T>
    T* at(const std::string& path) {
        engine::GameObject* o = engine_.find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    engine::Engine engine_;
};

TEST_F(SimScene, LevelFromAFile) {
    std::string error;
    ASSERT_TRUE(engine_.loadSceneNow("SimTrack", engine::LoadSceneMode::Single, &error)) << error;
    auto* ground = at<PlatformComponent>("Track/Ground");
    auto* bridge = at<PlatformComponent>("Track/Bridge");
    ASSERT_TRUE(ground && bridge);
    // Filled when the registry awoke, first in the file, in the file's order.
    ASSERT_EQ(FunGridManager::platforms.size(), 2u);
    EXPECT_EQ(FunGridManager::platforms[0].get(), ground);
    EXPECT_EQ(FunGridManager::platforms[1].get(), bridge);
    EXPECT_EQ(FunGridManager::obstacles.size(), 1u);
    EXPECT_EQ(ground->right.get(), bridge);
    EXPECT_EQ(bridge->left.get(), ground);
    EXPECT_TRUE(bridge->isKind("ice"));

    engine_.runFrames(1);
    // The parent's scale stretches the outlines; the bridge snaps to its grid of 10.
    EXPECT_EQ(ground->polyLinePoints, (std::vector<Vec2>{{0, 0}, {100, 0}}));
    EXPECT_EQ(bridge->polyLinePoints, (std::vector<Vec2>{{0, 0}, {100, 0}}));
    ZoneComponent* zone = nullptr;
    EXPECT_TRUE(FunGridManager::inZone({190, 35}, zone));
    EXPECT_EQ(zone, at<ZoneComponent>("Track/Star"));

    // The body falls onto the ground, rides across the link onto the bridge, and turns back at
    // the wall there (15 fixed steps in all).
    auto* body = at<PhysicsComponent>("Body");
    ASSERT_NE(body, nullptr);
    while (engine_.time().fixedStepCount < 15) engine_.frame();
    EXPECT_EQ(body->platform.get(), bridge);
    EXPECT_FLOAT_EQ(body->platformSpeed, -5);
    EXPECT_FLOAT_EQ(body->platformPosition, 70);
    EXPECT_EQ(body->transform().position(), (engine::Vec3{370, 0, 0}));
}

TEST_F(SimScene, UnknownFieldIsRefused) {
    std::string error;
    EXPECT_FALSE(engine_.loadSceneNow("SimTypo", engine::LoadSceneMode::Single, &error));
    EXPECT_NE(error.find("snapPolyLineToClosets"), std::string::npos) << error;
    EXPECT_TRUE(FunGridManager::platforms.empty());
}

}  // namespace
