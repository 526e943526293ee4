/*
 * Checks when scene loads and unloads take effect and which objects live through them. A request
 * changes the scene as a frame ends, so the tests make one, run frame() and compare the names of
 * the objects that are left; loadSceneNow serves where a scene must stand at once. The journal of
 * component callbacks is shared, so it is cleared before the step under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../TestComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

using engine::LoadSceneMode;

class SceneManager : public ::testing::Test {
  protected:
    // Scene files name components by type, so the types have to be registered before a fixture is
    // loaded.
    void SetUp() override {
        enginetest::registerTestComponents();
        engine_.setDataDir(TAMBERLO_FIXTURES);
    }
    // Keeps the order of the engine's own list, so ElementsAre checks that order too.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& o : engine_.objects()) out.push_back(o->name);
        return out;
    }
    engine::Engine engine_;
};

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

TEST_F(SceneManager, ReplacingAndAdditiveLoads) {
    engine_.createObject("Old");
    engine_.loadScene("Lifecycle");
    EXPECT_THAT(names(), ElementsAre("Old"));  // nothing changes before the frame ends
    engine_.frame();
    EXPECT_THAT(names(), ElementsAre("N"));
    EXPECT_EQ(engine_.activeScene()->name, "Lifecycle");

    // An additive load leaves the active scene as it is. N stays with Lifecycle and M belongs to
    // Other, which is how unloadScene can remove M alone.
    engine_.loadScene("Other", LoadSceneMode::Additive);
    engine_.frame();
    EXPECT_THAT(names(), ElementsAre("N", "M"));
    ASSERT_NE(engine_.sceneByName("Other"), nullptr);
    EXPECT_EQ(engine_.find("M")->scene(), engine_.sceneByName("Other"));
    EXPECT_EQ(engine_.find("N")->scene(), engine_.activeScene());

    engine_.unloadScene("Other");
    engine_.frame();
    EXPECT_THAT(names(), ElementsAre("N"));
    EXPECT_EQ(engine_.sceneByName("Other"), nullptr);

    // Two replacing loads in one frame: the last one wins.
    engine_.loadScene("Other");
    engine_.loadScene("Lifecycle");
    engine_.frame();
    EXPECT_THAT(names(), ElementsAre("N"));
}

TEST_F(SceneManager, ABrokenSceneIsLoggedAndTheCurrentOneStays) {
    engine_.loadSceneNow("Lifecycle", LoadSceneMode::Single, nullptr);
    engine_.loadScene("UnknownType");
    engine_.frame();
    EXPECT_THAT(names(), ElementsAre("N"));
    EXPECT_EQ(engine_.activeScene()->name, "Lifecycle");
    // An assertion that stops the test, because back() on an empty list is undefined.
    ASSERT_FALSE(engine::log().lines().empty());
    EXPECT_EQ(engine::log().lines().back().level, engine::LogLevel::Error);
    EXPECT_THAT(engine::log().lines().back().text,
                ::testing::EndsWith("UnknownType.json: /objects/2/components/0/type: unknown "
                                    "component type \"Nope\""));
}

TEST_F(SceneManager, BackgroundLoadWaitsForActivation) {
    engine_.loadSceneNow("Lifecycle", LoadSceneMode::Single, nullptr);
    auto op = engine_.loadSceneAsync("Other");
    // Has to be set before the first frame: a load that is allowed activates as the next frame
    // ends, as the additive one below does.
    op->allowSceneActivation = false;
    enginetest::journal().clear();
    engine_.runFrames(10);
    EXPECT_FALSE(op->isDone);
    // Progress waits at 0.9 however many frames pass and reaches 1 only with activation.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_THAT(names(), ElementsAre("N"));
    EXPECT_THAT(enginetest::journal(), ::testing::Not(::testing::Contains("M.awake")));

    op->allowSceneActivation = true;
    engine_.frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_THAT(names(), ElementsAre("M"));
    EXPECT_EQ(engine_.activeScene()->name, "Other");

    auto additive = engine_.loadSceneAsync("Lifecycle", LoadSceneMode::Additive);
    engine_.frame();  // allowed from the start: activates at the end of this frame
    EXPECT_TRUE(additive->isDone);
    EXPECT_THAT(names(), ElementsAre("M", "N"));

    auto broken = engine_.loadSceneAsync("UnknownType");
    // The failure is known at the call, with no frame run. A failed load also counts as done, so
    // isDone alone does not mean success.
    EXPECT_TRUE(broken->failed);
    EXPECT_TRUE(broken->isDone);
}

TEST_F(SceneManager, KeptObjectsSurviveLoads) {
    engine_.loadSceneNow("Kept", LoadSceneMode::Single, nullptr);
    engine::GameObject* runtime = engine_.createObject("Runtime");
    engine::GameObject* child = engine_.createObject("Child", &runtime->transform());
    engine_.dontDestroyOnLoad(child);  // keeps its whole hierarchy
    engine_.createObject("Gone");
    enginetest::journal().clear();

    engine_.loadScene("Lifecycle");
    engine_.frame();
    // Keeper and Music come from Kept. Runtime stays although only its child was named, and Gone,
    // which nothing protects, is dropped.
    EXPECT_THAT(names(), UnorderedElementsAre("Keeper", "Music", "Runtime", "Child", "N"));
    EXPECT_THAT(enginetest::journal(), ::testing::Contains("Level.onDestroy"));
    EXPECT_THAT(enginetest::journal(), ::testing::Not(::testing::Contains("Keeper.onDestroy")));

    // A kept object put under a scene object belongs to that scene from then on.
    engine_.find("Keeper")->transform().setParent(&engine_.find("N")->transform());
    engine_.loadScene("Other");
    engine_.frame();
    // Keeper is missing now because its new parent N went with the replaced scene.
    EXPECT_THAT(names(), UnorderedElementsAre("Music", "Runtime", "Child", "M"));
}

}  // namespace
