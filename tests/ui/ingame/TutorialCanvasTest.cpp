// The tutorial's prompts over a running tutorial: the greeting that changes per attempt and
// decides whether the attempt stops for the tap instructions, the thumb over the half to tap,
// and the white-out that ends in the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/interface/TextLabel.h"
#include "platform/media/Audio.h"
#include "platform/media/AudioController.h"
#include "platform/media/Input.h"
#include "platform/storage/Prefs.h"
#include "progression/Scorekeeping.h"
#include "runners/NinjaKembo.h"
#include "ui/ingame/TutorialCanvas.h"
#include "ui/ingame/TutorialPause.h"
#include "ui/ingame/TutorialWhiteoutSMB.h"

namespace {

// Gives a test animator one boolean to be read back: the only state is idle and has no
// transitions, so setting the flag has no further effect.
std::shared_ptr<engine::AnimatorController> flagController(const std::string& flag) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->parameters.push_back({flag, engine::AnimatorParameterType::Bool, {}});
    c->layers.push_back({"Base", 0, {{"idle", 1.0f, true, 1.0f, {}, {}}}, {}});
    return c;
}

// One tutorial attempt without its level: a canvas wired to two thumbs, a white-out and a text,
// while the test plays the scorekeeper by writing its static fields. The engine is the first
// member, so it exists before the constructor creates objects and is destroyed after the other
// members.
struct Prompts {
    engine::Engine engine;
    TutorialCanvas* canvas = nullptr;
    engine::TextLabel* text = nullptr;
    engine::Animator* left = nullptr;
    engine::Animator* right = nullptr;
    engine::Animator* fade = nullptr;

    Prompts() {
        engine::prefs().openInMemory();
        auto animator = [](const char* name, const char* flag) {
            auto* a = engine::createObject(name)->addComponent<engine::Animator>();
            a->setController(flagController(flag));
            return a;
        };
        left = animator("LeftThumb", "show");
        right = animator("RightThumb", "show");
        fade = animator("Whiteout", "fadeout");
        text = engine::createObject("Text")->addComponent<engine::TextLabel>();
        // The canvas is wired up before any frame runs; its greeting is checked only after the
        // first one.
        canvas = engine::createObject("TutorialCanvas")->addComponent<TutorialCanvas>();
        canvas->leftThumb = left;
        canvas->rightThumb = right;
        canvas->fadeanim = fade;
        canvas->tutorialText = text;
    }
};

// The four greetings repeat: a count of 4 gives the first again and 7 gives the fourth, the
// remainder after division by 4.
TEST(TutorialPrompts, GreetingFollowsTheAttemptCount) {
    const struct {
        int count;
        const char* text;
    } cases[] = {{0, "Don't crash!"}, {1, "Try once more"}, {2, "You can do it!"},
                 {3, "Tap to jump"},  {4, "Don't crash!"},  {7, "Tap to jump"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Prompts p;
        // Set between building the canvas and its first frame, which is when the canvas reads the
        // count and raises it by one for the next attempt.
        Scorekeeping::tutorialCount = c.count;
        p.engine.frame();
        EXPECT_EQ(p.text->text, c.text);
        EXPECT_EQ(Scorekeeping::tutorialCount, c.count + 1);
    }
}

// The flags for instructions already shown must not clear the text on their own; the greeting has
// to last when no instruction appeared in this attempt.
TEST(TutorialPrompts, AnAttemptWithoutInstructionsKeepsItsGreeting) {
    Prompts p;
    Scorekeeping::tutorialCount = 1;
    // As the scorekeeper leaves an attempt that skips the instructions.
    Scorekeeping::firstInstructionShown = Scorekeeping::secondInstructionShown = true;
    p.engine.runFrames(30);
    EXPECT_EQ(p.text->text, "Try once more");
}

// Plays one attempt in order, with each step relying on the flags left by the one before:
// greeting, right thumb, left thumb, empty text, praise, white-out.
TEST(TutorialPrompts, ThumbsShowWhileTheTrackWaitsAndTheEndWhitensOut) {
    Prompts p;
    p.engine.frame();
    EXPECT_EQ(p.text->text, "Don't crash!");
    // The greeting stays until an instruction has been shown.
    p.engine.frame();
    EXPECT_EQ(p.text->text, "Don't crash!");

    Scorekeeping::firstInstruction = true;
    p.engine.frame();
    EXPECT_TRUE(p.right->getBool("show"));
    EXPECT_FALSE(p.left->getBool("show"));
    EXPECT_EQ(p.text->text, "Tap the right side to jump with the front ninja");

    Scorekeeping::firstInstruction = false;
    // The first instruction is marked as shown before the second begins, and just one of them
    // waits at a time, so only one thumb is up.
    Scorekeeping::firstInstructionShown = true;
    Scorekeeping::secondInstruction = true;
    p.engine.frame();
    EXPECT_FALSE(p.right->getBool("show"));
    EXPECT_TRUE(p.left->getBool("show"));
    EXPECT_EQ(p.text->text, "Tap the left side to jump with the back ninja");

    // With no instruction waiting, the text goes empty and does not fall back to the greeting.
    Scorekeeping::secondInstruction = false;
    p.engine.frame();
    EXPECT_FALSE(p.left->getBool("show"));
    EXPECT_EQ(p.text->text, "");

    // The level frame sets 100 % as soon as the runners pass 90 %.
    Scorekeeping::percent = 96.0f;
    p.engine.frame();
    EXPECT_EQ(p.text->text, "You got it!");
    EXPECT_FALSE(p.fade->getBool("fadeout"));
    Scorekeeping::percent = 100.0f;
    p.engine.frame();
    EXPECT_TRUE(p.fade->getBool("fadeout"));
}

TEST(TutorialPrompts, LeavingTheWhiteoutRingsTheGongAndOpensTheMenu) {
    engine::Engine engine;
    engine::prefs().openInMemory();
    std::string error;
    ASSERT_TRUE(engine::audio().loadItems(TAMBERLO_SOURCE_DATA "/audio.json", error)) << error;
    engine::createObject("Audio")->addComponent<engine::AudioController>();
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayerDef layer;
    // At 60 frames per second the 0.5 s of this state are 30 frames, so it still plays after the
    // first 20 frames and has been left after 40.
    layer.states.push_back({"whiteout", 0.5f, false, 1.0f, {}, {}});
    layer.states.push_back({"white", 1.0f, true, 1.0f, {}, {}});
    engine::AnimatorTransition t;
    t.from = 0;
    t.to = 1;
    // The transition has no condition besides the exit time, so the state is left when it has
    // played out.
    t.hasExitTime = true;
    layer.states[0].transitions.push_back(t);
    // push_back copies the layer, so the transition has to be in it by now.
    c->layers.push_back(layer);
    auto* a = engine::createObject("Whiteout")->addComponent<engine::Animator>();
    a->setController(c);
    a->addBehaviour<TutorialWhiteoutSMB>("whiteout");
    engine.runFrames(20);
    EXPECT_FALSE(engine::log().contains("Whiteout finitos"));
    // Forgets the sounds so far, so that a gong found below was played in the second run of
    // frames, when the state ended.
    engine::audio().recorder()->calls.clear();
    engine.runFrames(20);
    EXPECT_TRUE(engine::log().contains("Whiteout finitos"));
    bool gong = false;
    for (const auto& call : engine::audio().recorder()->calls) gong = gong || call.name == "gong";
    EXPECT_TRUE(gong);
    bool menu = false;
    // The check is for the request to open the menu scene; whether it opens is not tested here.
    for (const auto& r : engine.sceneRequests()) menu = menu || r.scene == "MenuNewUI";
    EXPECT_TRUE(menu);
}

}  // namespace

namespace {

// The shipped tutorial, as a player leaves it: Escape pauses it, Resume goes on where it stood,
// Skip tutorial opens the main menu.
TEST(TutorialPause, EscapePausesAndTheMenuResumesOrSkipsToTheMainMenu) {
    registerGameComponents();
    const std::string prefs = ::testing::TempDir() + "tamberlo_tutorial_pause.json";
    // Removes a file left by an earlier run, so the tutorial starts without stored preferences.
    std::remove(prefs.c_str());
    engine::SimOptions options;
    options.scene = "LA0";
    options.dataDir = TAMBERLO_SOURCE_DATA;
    options.prefsPath = prefs;
    engine::Simulation sim(options);
    std::string error;
    ASSERT_TRUE(sim.load(error)) << error;
    engine::Engine& e = sim.engine();
    int escapePhase = 0;  // 1: down in the next frame, 2: up
    // Feeds the keyboard for each frame. The phase goes back to 0 after use, so a key event is
    // sent once; beginFrame comes first, so that the event belongs to the new frame.
    e.inputHook = [&escapePhase] {
        engine::input().beginFrame();
        if (escapePhase == 1) engine::input().keyDown(engine::Key::Escape);
        if (escapePhase == 2) engine::input().keyUp(engine::Key::Escape);
        escapePhase = 0;
    };
    // A whole key press takes two frames, down and up; without the release the next call would not
    // be a new press.
    auto escape = [&] {
        escapePhase = 1;
        e.frame();
        escapePhase = 2;
        e.frame();
    };
    // Position of the runner in front; with no runner in the scene it stays at -1e9.
    auto runnerX = [] {
        float x = -1e9f;
        for (NinjaKembo* k : engine::findObjectsOfType<NinjaKembo>())
            x = std::max(x, k->transform().position().x);
        return x;
    };
    auto* pause = engine::findObjectOfType<TutorialPause>();
    ASSERT_NE(pause, nullptr);
    e.runFrames(60);
    escape();
    EXPECT_TRUE(pause->open);
    EXPECT_TRUE(Scorekeeping::paused);
    const float stoppedAt = runnerX();
    e.runFrames(30);
    // Compared exactly, because a paused runner must not move at all in 30 frames.
    EXPECT_EQ(runnerX(), stoppedAt);
    escape();  // Escape on the open menu is Resume
    EXPECT_FALSE(pause->open);
    EXPECT_FALSE(Scorekeeping::paused);
    e.runFrames(10);
    EXPECT_GT(runnerX(), stoppedAt);

    escape();
    ASSERT_TRUE(pause->open);
    // The pause pointer is not used after this call, as the scene it belongs to is being left.
    pause->skipClick();
    e.runFrames(5);
    EXPECT_NE(e.find("NewUIMenu"), nullptr);
    // Skipping must also lift the pause, or it would carry over into the main menu.
    EXPECT_FALSE(Scorekeeping::paused);
    std::remove(prefs.c_str());
}

}  // namespace
