/*
 * Runs the scene loader's coroutines against small marker scenes written to a temporary directory,
 * and checks progress reports, log lines and which scenes are up. A loader is given its lists by
 * Reset, then Load is started as a coroutine on some component and advanced by engine frames.
 * Loaders share a static busy flag, so a second one waits for the first. The later tests cover the
 * singletons: one found among live objects, and one backed by an asset that is replaced by an
 * empty instance when the asset is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../progression/SceneDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/interface/TextLabel.h"
#include "toolkit/ABehaviour.h"
#include "toolkit/SceneLoader.h"
#include "toolkit/ScriptableSingleton.h"
#include "toolkit/VersionText.h"

namespace {

// Has no behaviour of its own and exists to start coroutines on. The object it sits on decides how
// long they live: the fixture's survives scene changes, while one put into a scene goes with that
// scene.
class Runner : public engine::Component {};

class ToolkitSceneLoader : public ::testing::Test {
  protected:
    engine::Engine engine;
    SceneDir dir;
    Runner* runner = nullptr;

    void SetUp() override {
        // A marker scene is recognised by an object named "Scene" plus the scene's name, which is
        // what showing looks for.
        for (const char* name : {"Menu", "Level", "DebugOverlay", "Extra"})
            dir.addMarkerScene(name);
        engine.setDataDir(dir.path());
        std::string error;
        ASSERT_TRUE(engine.loadSceneNow("Menu", engine::LoadSceneMode::Single, &error)) << error;
        auto* keeper = engine.createObject("Runner");
        // Without this a Single load would destroy the runner, and the loader's coroutine with it.
        engine.dontDestroyOnLoad(keeper);
        runner = keeper->addComponent<Runner>();
    }
    bool showing(const std::string& scene) const { return engine.find("Scene" + scene) != nullptr; }
    std::size_t loadLines() const {
        std::size_t n = 0;
        // The comparison gives a bool that counts as 0 or 1, so n is the number of lines with this
        // prefix.
        for (const auto& t : engine::log().texts()) n += t.starts_with("loading scene: ");
        return n;
    }
};

TEST_F(ToolkitSceneLoader, UnloadsThenLoadsAdditivelyReportingIOverN) {
    // The end value of scene i of n is i / n, so three scenes give 0, 1/3 and 2/3.
    const struct {
        std::vector<std::string> load;
        std::vector<float> ends;  // the end values reported, in order
    } cases[] = {
        {{"Level"}, {0.0f}},
        {{"Level", "Extra"}, {0.0f, 0.5f}},
        {{"Level", "Extra", "Menu"}, {0.0f, 1.0f / 3.0f, 2.0f / 3.0f}},
    };
    for (const auto& c : cases) {
        std::string error;
        // Loading in Single mode clears away the scenes left by the previous case, so each case
        // starts from Menu alone.
        ASSERT_TRUE(engine.loadSceneNow("Menu", engine::LoadSceneMode::Single, &error));
        Orvik::SceneLoader loader;
        // The first list is unloaded, the second loaded. The last case names Menu in both, so it
        // must go and come back.
        loader.Reset({"Menu"}, c.load);
        std::vector<float> reports;
        bool done = false;
        runner->startCoroutine(loader.Load(
            0.25f, [&](float p) { reports.push_back(p); }, [&] { done = true; }));
        engine.runFrames(6);
        ASSERT_TRUE(done);
        EXPECT_TRUE(engine::log().contains("UNLOADING scene: Menu"));
        for (const auto& name : c.load) EXPECT_TRUE(showing(name)) << name;
        // Each load reports the lerp from 0.25 while held, then its end value; 1 never comes.
        std::vector<float> ends;
        // Reports come in pairs per scene, so the odd positions hold the end values: for two
        // scenes these are reports 1 and 3.
        for (std::size_t i = 0; i < reports.size(); ++i)
            if (i % 2 == 1) ends.push_back(reports[i]);
        // Must stop the test on a mismatch, as the loop below indexes both lists by the same i.
        ASSERT_EQ(ends.size(), c.ends.size());
        for (std::size_t i = 0; i < ends.size(); ++i) EXPECT_FLOAT_EQ(ends[i], c.ends[i]);
        for (float p : reports) EXPECT_LT(p, 1.0f);
    }
}

TEST_F(ToolkitSceneLoader, SkipsTheDebugOverlayAndReportsAnAlreadyLoadedScene) {
    Orvik::SceneLoader loader;
    loader.Reset({}, {"DebugOverlay", "Menu", "Level"});
    std::vector<float> reports;
    runner->startCoroutine(loader.Load(0.0f, [&](float p) { reports.push_back(p); }));
    engine.runFrames(4);
    EXPECT_FALSE(showing("DebugOverlay"));
    EXPECT_TRUE(showing("Level"));
    // Of the three names only Level is really loaded: the overlay is skipped and Menu is already
    // up.
    EXPECT_EQ(loadLines(), 1u);
    EXPECT_TRUE(engine::log().contains(
        "loading scene: 'Level', index: '-1', path: 'scenes/Level.json', sceneName: 'Level'"));
    ASSERT_FALSE(reports.empty());
    // The overlay reports nothing but keeps its place in the count, so Menu is entry 1 of 3.
    EXPECT_FLOAT_EQ(reports.front(), 1.0f / 3.0f);  // Menu was up already: its end value only
}

TEST_F(ToolkitSceneLoader, ASecondLoaderStartedInTheSameFrameWaitsForTheFirst) {
    Orvik::SceneLoader first, second;
    first.Reset({}, {"Level"});
    second.Reset({}, {"Extra"});
    std::vector<std::string> order;
    runner->startCoroutine(first.Load(0.0f, nullptr, [&] { order.push_back("first"); }));
    runner->startCoroutine(second.Load(0.0f, nullptr, [&] { order.push_back("second"); }));
    // The flag is already set here, before a frame has run, because startCoroutine runs the first
    // loader up to its first wait. That is what lets the second see it in the same frame.
    EXPECT_TRUE(Orvik::SceneLoader::loadingScenes);
    engine.frame();
    EXPECT_EQ(loadLines(), 1u);  // the second has logged nothing yet
    engine.runFrames(6);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(showing("Level") && showing("Extra"));
    // The flag has to be clear once both are through, or the next loader would wait for nobody.
    EXPECT_FALSE(Orvik::SceneLoader::loadingScenes);
}

TEST_F(ToolkitSceneLoader, ALoaderUnloadingItsOwnSceneDoesNotBlockTheNext) {
    // This runner sits in the Menu scene itself, so unloading Menu ends the coroutine before it
    // reaches its end.
    auto* inMenu = engine.find("SceneMenu")->addComponent<Runner>();
    Orvik::SceneLoader first, second;
    first.Reset({"Menu"}, {"Level"});
    second.Reset({}, {"Extra"});
    inMenu->startCoroutine(first.Load(0.0f));
    engine.runFrames(2);  // the menu goes, and the sequence with it
    runner->startCoroutine(second.Load(0.0f));
    engine.runFrames(3);
    // Whatever the interrupted loader had marked as in progress must not hold the second one up.
    EXPECT_TRUE(showing("Extra"));
}

TEST_F(ToolkitSceneLoader, HeldBackScenesWaitForActivateScenes) {
    Orvik::SceneLoader loader;
    // Set before Load starts, so that the scene is held back from the beginning.
    loader.allowSceneActivation = false;
    loader.Reset({}, {"Level"});
    bool done = false;
    runner->startCoroutine(loader.Load(0.0f, nullptr, [&] { done = true; }));
    engine.runFrames(3);
    // Done means the loader has finished its own sequence, not that the scenes are showing: a held
    // scene appears in the frame after ActivateScenes.
    EXPECT_TRUE(done);
    EXPECT_FALSE(showing("Level"));
    loader.ActivateScenes();
    engine.frame();
    EXPECT_TRUE(showing("Level"));
}

class Manager : public Orvik::Singleton<Manager> {};

TEST(ToolkitSingleton, FindsAnExistingObjectOrRegistersTheFirstMadeLater) {
    engine::Engine engine;
    EXPECT_FALSE(Manager::HasInstance());
    auto* first = engine.createObject("A")->addComponent<Manager>();
    auto* second = engine.createObject("B")->addComponent<Manager>();
    // A second instance does not take the place of the first while that one lives.
    EXPECT_EQ(Manager::Instance(), first);
    engine.destroy(first->gameObject());
    // Destruction is carried out by the frame, so the cached instance is gone only after it.
    engine.frame();
    EXPECT_EQ(Manager::Instance(), second);  // searched again once the first is gone
}

TEST(ToolkitScriptableSingleton, NoAssetGivesANewEmptyOneAndVersionTextComposes) {
    engine::Engine engine;
    // Must come before unloadAll, while the asset with the built number is still there to be
    // found.
    EXPECT_EQ(Orvik::BuildVersion::Instance()->Number(), Orvik::builtNumber());
    Orvik::Assets::unloadAll();
    Orvik::BuildVersion* made = Orvik::BuildVersion::Instance();
    EXPECT_EQ(made->Number(), 0);
    // The empty instance is kept and handed out again, not made anew on each call.
    EXPECT_EQ(Orvik::BuildVersion::Instance(), made);
    EXPECT_EQ(Orvik::VersionText::compose("{0}.{1}", "1.0", 7), "1.0.7");
    EXPECT_EQ(Orvik::VersionText::compose("v{0} ({1})", "1.2", 34), "v1.2 (34)");

    auto* o = engine.createObject("Version");
    // Inactive while it is assembled, so that VersionText wakes with the label already beside it.
    o->setActive(false);
    auto* label = o->addComponent<engine::TextLabel>();
    o->addComponent<Orvik::VersionText>();
    o->setActive(true);
    // The assets were unloaded above, so the build number is the empty instance's 0.
    EXPECT_EQ(label->text, std::string(Orvik::applicationVersion()) + ".0");
}

}  // namespace
