/*
 * Checks two animator behaviours that act when their state is entered: one plays the intro sound,
 * the other chooses the first scene. Each test builds a small animator with the behaviour on its
 * second state, enters that state with play, and then looks at the recorded audio requests or at
 * the objects of the loaded scene. Settings are kept in memory, so a test starts without stored
 * choices.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/media/Audio.h"
#include "platform/storage/Prefs.h"
#include "presentation/AudioSceneFadeIn.h"
#include "presentation/IntroSoundVossel.h"
#include "presentation/PresentationComponents.h"
#include "presentation/SoundManager.h"
#include "progression/PrefsManager.h"
#include "progression/ProgressionComponents.h"

namespace {

// An animator with an idle state and the state the behaviour sits on.
engine::Animator* animatorWith(const char* behaviour) {
    // Only the second state, go, carries the behaviour. The animator begins in idle, so a test
    // decides when the behaviour runs.
    std::string error;
    auto controller = engine::AnimatorController::parse(
        R"({"layers":[{"states":[{"name":"idle","loop":true},{"name":"go","length":0.5}]}]})",
        "test controller", error);
    EXPECT_TRUE(controller) << error;
    auto* animator = engine::createObject("Anim")->addComponent<engine::Animator>();
    animator->setController(controller);
    EXPECT_NE(animator->addBehaviour("go", engine::behaviourRegistry().create(behaviour)), nullptr)
        << behaviour << " is not registered";
    return animator;
}

class SoundBehavioursTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    void SetUp() override {
        engine::prefs().openInMemory();
        registerPresentationComponents(engine::componentRegistry());
        registerProgressionComponents(engine::componentRegistry());  // the start-up choice
    }
};

TEST_F(SoundBehavioursTest, IntroStartPlaysWhateverTheSettingsSay) {
    engine::prefs().setInt("pref_sound_enabled", 0);
    SoundManager::SOUNDS_ARE_ON = false;
    engine::Animator* animator = animatorWith("IntroSoundVossel");
    engine.frame();
    // This is a reference to the recorder's own list, so requests made later show up in it.
    auto& calls = engine::audio().recorder()->calls;
    EXPECT_TRUE(calls.empty()) << "nothing before the state";
    // The request is expected straight after play, with no frame in between.
    animator->play("go");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, "play");
    EXPECT_EQ(calls[0].name, "introstart");
}

TEST_F(SoundBehavioursTest, AudioSceneHandsOverToTheStartUpChoice) {
    namespace fs = std::filesystem;
    // The process number keeps test runs at the same time out of each other's scene files.
    const fs::path dir =
        fs::temp_directory_path() / ("tamberlo_audioscene_" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    for (const char* scene : {"LA0", "MenuNewUI"})
        std::ofstream(dir / "scenes" / (std::string(scene) + ".json"))
            << R"({"objects":[{"name":")" << scene << R"(Root"}]})";
    engine.setDataDir(dir.string());

    // The settings and the sound facade outlive the start-up scene.
    engine::createObject("Prefs")->addComponent<PrefsManager>();
    engine::createObject("Sound")->addComponent<SoundManager>();
    engine.frame();

    // First launch: the tutorial, and the flag is cleared.
    engine::Animator* animator = animatorWith("AudioSceneFadeIn");
    animator->play("go");
    engine.frame();
    EXPECT_NE(engine.find("LA0Root"), nullptr);
    EXPECT_EQ(engine::prefs().getInt("pref_tutorial_enabled", 1), 0);

    // Later launches: the menu.
    animatorWith("AudioSceneFadeIn")->play("go");
    // The frame lets the requested scene load take effect. The old scene's root is gone
    // afterwards, but the settings and sound objects must still be there.
    engine.frame();
    EXPECT_NE(engine.find("MenuNewUIRoot"), nullptr);
    EXPECT_EQ(engine.find("LA0Root"), nullptr);
    EXPECT_NE(engine.find("Prefs"), nullptr);
    EXPECT_NE(engine.find("Sound"), nullptr);
    fs::remove_all(dir);
}

}  // namespace
