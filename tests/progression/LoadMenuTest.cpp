/*
 * Checks which scene the start-up menu code opens, through marker scenes written to a directory
 * and an in-memory preference store. Each test makes its object or call, runs a frame so the
 * requested scene can load, then looks for that scene's marker object by name.
 */
#include <gtest/gtest.h>

#include <string>

#include "SceneDir.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/Prefs.h"
#include "progression/LevelComponents.h"
#include "progression/LoadMenu.h"
#include "progression/PrefsManager.h"

namespace {

class LoadMenuTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    SceneDir dir;

    void SetUp() override {
        engine::prefs().openInMemory();
        // Each marker scene holds an object that showing() finds as "Scene" plus the name, such as
        // "SceneLA0", so a test can tell which scene loaded without the shipped ones.
        for (const char* name : {"LA0", "MenuNewUI", "AudioScene"}) dir.addMarkerScene(name);
        engine.setDataDir(dir.path());
    }
    bool showing(const std::string& scene) const { return engine.find("Scene" + scene) != nullptr; }
};

TEST_F(LoadMenuTest, FirstLaunchPlaysTheTutorialOnce) {
    const struct {
        const char* name;
        int stored;  // -1: no key
        bool forced;
        const char* scene;
    } cases[] = {
        {"fresh install", -1, false, "LA0"},
        {"flag still set", 1, false, "LA0"},
        {"flag cleared", 0, false, "MenuNewUI"},
        {"forced", 0, true, "LA0"},
    };
    // The cases share one engine, so the store and the log are emptied first and the static force
    // switch is assigned every time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::prefs().deleteAll();
        engine::log().clear();
        if (c.stored >= 0) engine::prefs().setInt(PrefsManager::SHOW_TUTORIAL_PREF_KEY, c.stored);
        LoadMenu::forceTutorialOnStartup = c.forced;

        engine::createObject("Start")->addComponent<LoadMenu>();
        engine.frame();
        EXPECT_TRUE(showing(c.scene));
        // Reading with -1 as the default tells a written 0 from an absent key, so even the fresh
        // install must end with the flag stored as 0.
        EXPECT_EQ(engine::prefs().getInt(PrefsManager::SHOW_TUTORIAL_PREF_KEY, -1), 0);
        // The forced choice does not read the flag, so it never reports it missing.
        EXPECT_EQ(engine::log().contains("Missing Key: pref_tutorial_enabled"),
                  c.stored < 0 && !c.forced);
    }
    EXPECT_EQ(engine::time().vSyncCount, 0);
    EXPECT_EQ(engine::time().targetFrameRate, 60);
}

TEST_F(LoadMenuTest, BackToMainMenuAlwaysOpensTheMenu) {
    // With the flag at 1 a launch would open LA0; going back must ignore it and leave it at 1.
    engine::prefs().setInt(PrefsManager::SHOW_TUTORIAL_PREF_KEY, 1);
    LoadMenu::BackToMainMenu();
    engine.frame();
    EXPECT_TRUE(showing("MenuNewUI"));
    EXPECT_EQ(engine::prefs().getInt(PrefsManager::SHOW_TUTORIAL_PREF_KEY), 1);
}

TEST_F(LoadMenuTest, TheSplashStateOpensTheAudioScene) {
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayerDef layer;
    layer.states.push_back({"splash", 1.0f, false, 1.0f, {}, {}});
    layer.states.push_back({"done", 1.0f, false, 1.0f, {"LoadTutorialOrMenu"}, {}});
    controller->layers.push_back(layer);
    auto* animator = engine::createObject("Splash")->addComponent<engine::Animator>();
    registerLevelComponents(engine::componentRegistry());
    animator->setController(controller);
    engine.frame();
    EXPECT_FALSE(showing("AudioScene"));
    // Only the "done" state carries the LoadTutorialOrMenu behaviour, so the frame spent in
    // "splash" must open nothing.
    animator->play("done");
    engine.frame();
    EXPECT_TRUE(showing("AudioScene"));
}

}  // namespace
