// The classic menus as GUI_MainMenuAnimated ships them, and their transitions and curtains.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/EventSystem.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "platform/interface/WidgetTween.h"
#include "platform/media/Input.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Prefs.h"
#include "progression/PrefsManager.h"
#include "progression/Savings.h"
#include "progression/Scorekeeping.h"
#include "progression/WorldsManager.h"
#include "ui/classic/LevelItems.h"
#include "ui/classic/MenuPieces.h"
#include "ui/classic/SelectControllers.h"
#include "ui/classic/UIMainMenuController.h"
#include "ui/classic/WorldItems.h"
#include "ui/legacy/UIBridge.h"
#include "ui/splash/IntroController.h"
#include "ui/transitions/UICurtainController.h"
#include "ui/transitions/UIManager.h"
#include "ui/transitions/UITransitionController.h"

namespace {

using State = UIMainMenuController::MenuState;
using Type = LevelItemState::Type;

// Drives the classic menu scene without a window and checks it from the outside. Fixture tests own
// an engine, call the controllers directly and step frames of 1/60 s until a tween or screen
// change is over. The last two tests instead run a whole Simulation from a tap file and watch it
// through a frame hook. The state stack, the intro flag and the selected world are static or
// shared, so the order in which a test sets them, loads the scene and steps frames decides what
// the menu shows.
class ClassicMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerGameComponents();
        eng.setDataDir(TAMBERLO_SOURCE_DATA);
        // The store is kept in memory, so a test starts without saved records or switches and
        // leaves none behind.
        engine::prefs().openInMemory();
        engine::input().setScreen(1280, 720, 96.0f);
    }
    // The menu's own tests open it as a second opening would: without the intro.
    void open(bool skipIntro = true) {
        // The flag is only ever set here, not cleared: open(false) takes it as it stands. It has
        // to be set before the load, because the menu picks its first state as the scene starts.
        if (skipIntro) IntroController::introShown = true;
        std::string error;
        ASSERT_TRUE(eng.loadSceneNow("GUI_MainMenuAnimated", engine::LoadSceneMode::Single, &error))
            << error;
        // The first frame lets the loaded components start. When open() returns after a skipped
        // intro, the state stack already holds Root.
        eng.frame();
        menu = eng.findObjectOfType<UIMainMenuController>();
        ASSERT_NE(menu, nullptr);
        // The pointers have different types, so the casts bring them to one element type for the
        // list. Checking them here lets the tests use them without further null checks.
        for (GUIElement* e :
             {static_cast<GUIElement*>(menu->cancelButton.get()),
              static_cast<GUIElement*>(menu->settingsButton.get()),
              static_cast<GUIElement*>(menu->startButton.get()), menu->makerLogo.get(),
              menu->gameLogo.get(), static_cast<GUIElement*>(menu->mainMenuPanel.get())})
            ASSERT_NE(e, nullptr);
    }
    // Null means either that the path names no object or that the object lacks the component, so
    // one check at the caller covers both.
    template <class T>
    T* find(const char* path) {
        engine::GameObject* o = eng.find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    // Takes the world's number, counted from 1, while the controller's currentWorld counts from 0:
    // openLevelSelect(2) gives currentWorld 1. The world is selected before the root is activated,
    // since the view opens on the selected one.
    UILevelSelectControllerDynamic* openLevelSelect(int world) {
        WorldsManager::Instance().selectedWorld = WorldsManager::Instance().GetWorld(world);
        UIManager::GetLevelSelectRoot()->setActive(true);
        eng.runFrames(20);  // the title fades out and back in
        return find<UILevelSelectControllerDynamic>("LevelSelectRoot/Viewport");
    }

    engine::Engine eng;
    // Not owned. It points into the scene that open() loaded, so it must not be used once another
    // load has replaced that scene.
    UIMainMenuController* menu = nullptr;
};

TEST_F(ClassicMenuTest, TheStateStackPushesARepeatedStateOnceAndBackReappliesTheOneBelow) {
    open();
    ASSERT_EQ(UIMainMenuController::stateStack, std::vector<State>{State::Root});
    // Opening the menu has entered Root already, so the log is emptied to make the next check
    // speak of this call alone.
    engine::log().clear();
    menu->SetMenuState(State::Root);
    EXPECT_TRUE(engine::log().contains("new=Root"));  // logged, not pushed
    EXPECT_EQ(UIMainMenuController::stateStack.size(), 1u);

    // The second press finds Settings on top and pushes nothing. Were it pushed, a single close
    // would uncover Settings again instead of Root.
    menu->OpenSettingsPressed();
    menu->OpenSettingsPressed();
    const std::vector<State> settings{State::Root, State::Settings};
    EXPECT_EQ(UIMainMenuController::stateStack, settings);
    EXPECT_FALSE(menu->cancelButton->hidden);
    EXPECT_TRUE(menu->settingsButton->hidden);
    EXPECT_TRUE(menu->makerLogo->hidden);

    // The curtain's own close button ends the state: the root comes back as it was.
    ASSERT_NE(UICurtainController::Instance(), nullptr);
    UICurtainController::Instance()->HideSettings();
    EXPECT_EQ(UIMainMenuController::stateStack, std::vector<State>{State::Root});
    EXPECT_TRUE(menu->cancelButton->hidden);
    EXPECT_FALSE(menu->settingsButton->hidden);
    EXPECT_FALSE(menu->makerLogo->hidden);
    EXPECT_TRUE(menu->userInteractionEnabled);

    // Interaction is locked in the call itself, not some frames later, and LevelSelect goes on the
    // stack at once. That is why the press on settings that follows can be tested without running
    // a frame.
    menu->StartButtonPressed();
    EXPECT_FALSE(menu->userInteractionEnabled);
    EXPECT_TRUE(menu->startButton->hidden);
    menu->OpenSettingsPressed();  // ignored while the screen changes
    EXPECT_EQ(UIMainMenuController::stateStack.back(), State::LevelSelect);
    // Half a second is enough for the main menu's root to be switched off and the world select's
    // root on.
    eng.runFrames(30);
    ASSERT_NE(UIManager::GetWorldSelectRoot(), nullptr);
    EXPECT_TRUE(UIManager::GetWorldSelectRoot()->activeSelf());
    EXPECT_FALSE(UIManager::GetMainMenuRoot()->activeSelf());
}

TEST_F(ClassicMenuTest, TheFirstOpeningPlaysTheIntroBeforeTheRootAndASecondSkipsIt) {
    open(false);
    engine::GameObject* card = eng.find("IntroGate/Card");
    ASSERT_NE(card, nullptr);
    // True when no selectable offered to the keyboard has MainMenuRoot as its topmost ancestor.
    // Selectables on other canvases are allowed.
    auto nothingOnTheMenuTakesTheKeyboard = [&] {
        engine::layoutInterface();
        for (engine::Selectable* s : engine::eventSystem().focusable())
            if (s->gameObject()->transform().root()->gameObject()->name == "MainMenuRoot")
                return false;
        return true;
    };
    // With the frame in open() this is about half a second, well inside the second for which the
    // card holds.
    eng.runFrames(30);
    // Under the card the menu waits in its intro state: nothing of the root shows or answers.
    EXPECT_EQ(UIMainMenuController::stateStack, std::vector<State>{State::Intro});
    EXPECT_TRUE(card->activeSelf());
    EXPECT_FALSE(menu->userInteractionEnabled);
    EXPECT_TRUE(menu->startButton->hidden);
    EXPECT_TRUE(nothingOnTheMenuTakesTheKeyboard());
    // Both calls must be refused while the intro is up. A state pushed now would lie above Intro
    // and show in the stack.
    menu->StartButtonPressed();
    menu->OpenSettingsPressed();
    EXPECT_EQ(UIMainMenuController::stateStack, std::vector<State>{State::Intro});

    // 121 frames have run by the end of this, about 2.02 s, against the 1.5 s that the hold and
    // the fade take together.
    eng.runFrames(90);  // the card holds a second, then fades in half a second
    EXPECT_TRUE(IntroController::introShown);
    EXPECT_FALSE(card->activeSelf());
    // The root takes the intro's place: going back does not return to it.
    EXPECT_EQ(UIMainMenuController::stateStack, std::vector<State>{State::Root});
    EXPECT_TRUE(menu->userInteractionEnabled);
    EXPECT_FALSE(menu->startButton->hidden);
    // Root is the only state left, so Back has nothing to uncover and must not empty the stack.
    menu->Back();
    EXPECT_EQ(UIMainMenuController::stateStack, std::vector<State>{State::Root});

    // The menu opened again in the same process (it comes back on the world select): the card
    // is put away at once and the root is the state below.
    std::string error;
    // Loaded directly and not through open(), so the flag that skips the card is the one the
    // finished intro has set itself.
    ASSERT_TRUE(eng.loadSceneNow("GUI_MainMenuAnimated", engine::LoadSceneMode::Single, &error))
        << error;
    eng.frame();
    // The gate is looked up anew, because the card held above belongs to the scene that was
    // replaced.
    auto* gate = eng.findObjectOfType<IntroController>();
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->bgElement.get(), nullptr);
    EXPECT_FALSE(gate->bgElement->gameObject()->activeSelf());
    EXPECT_EQ(UIMainMenuController::stateStack, std::vector<State>{State::Root});
}

TEST_F(ClassicMenuTest, LevelItemsReadTheirLevelsRecord) {
    struct Case {
        int record;
        int achievements;  // how many of the three are saved
        Type type;
        int stars;
        const char* progress;
        float raise;
    };
    // The raise is a sum. The second row gets 10 for a started level and 15 for one achievement,
    // 25 in all. The last gets 20 for the victory, 30 with its two stars and 15 for each of three
    // achievements, 95 in all. Progress stops at 100% although the record goes on to 300.
    const Case cases[] = {
        {0, 0, Type::Playing, 0, "0%", 0.0f},
        {57, 1, Type::Playing, 0, "57%", 10.0f + 15.0f},
        {100, 0, Type::Victory, 0, "100%", 20.0f},
        {300, 3, Type::Victory, 2, "100%", 20.0f + 30.0f + 45.0f},
    };
    // World and level are both counted from 1, which is why the sword's number label reads "2"
    // below.
    Level& level = *WorldsManager::Instance().GetLevelInWorld(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Each row needs an empty store. Without this the achievement saved for the second row
        // would still count in the third, and its raise would be 35 instead of 20.
        engine::prefs().openInMemory();
        Savings::saveRecord(2, 2, c.record);
        for (int a = 0; a < c.achievements; ++a) Savings::saveAchievement(2, 2, a);
        const LevelItemState s = LevelItemState::of(level);
        EXPECT_EQ(s.type, c.type);
        EXPECT_EQ(s.stars, c.stars);
        EXPECT_EQ(s.progress, c.progress);
        EXPECT_FLOAT_EQ(s.swordRaise(), c.raise);

        // The same level is now shown by the real template, so the state worked out above and the
        // widgets filled from it are held to one set of expected values.
        engine::GameObject* o = engine::instantiate("classic/LevelSword");
        ASSERT_NE(o, nullptr);
        auto* sword = o->getComponent<LevelSword>();
        sword->SetLevel(level);
        EXPECT_EQ(sword->type, c.type);
        EXPECT_EQ(sword->starContainer->activeSelf(), c.type == Type::Victory);
        EXPECT_EQ(sword->star1->gameObject()->activeSelf(), c.stars > 0);
        // No row has more than two stars, so the third star is checked only for staying hidden.
        EXPECT_EQ(sword->star3->gameObject()->activeSelf(), c.stars > 2);
        EXPECT_EQ(sword->progressLabel->text, c.progress);
        EXPECT_EQ(sword->levelNumberLabel->text, "2");
        // The distance between the tween's ends is compared, not the end itself, so the check does
        // not depend on where the template places the sword.
        EXPECT_FLOAT_EQ(sword->swordTween->to.y - sword->swordTween->from.y, c.raise);
        // A saved achievement is drawn opaque, a missing one at an alpha of 0.3.
        EXPECT_FLOAT_EQ(sword->achievement1->color.a, c.achievements > 0 ? 1.0f : 0.3f);
        eng.destroyImmediate(o);
    }
}

TEST_F(ClassicMenuTest, PageDotsAreNumberedAndMarkTheCurrentWorld) {
    open();
    UILevelSelectControllerDynamic* select = openLevelSelect(2);
    ASSERT_NE(select, nullptr);
    PageControl* pages = select->pageControl.get();
    ASSERT_EQ(pages->numPages, 2);
    auto dot = [&](int i) {
        // The dot is looked up on every call and may be null. The sprite helper below does not
        // check for that, so the two assertions on the dots have to come before its first use.
        engine::GameObject* o =
            eng.find("LevelSelectRoot/PageControl/Dots/Dot" + std::to_string(i));
        return o ? o->getComponent<PageDot>() : nullptr;
    };
    auto sprite = [&](int i) { return dot(i)->getComponent<engine::Image>()->sprite; };
    ASSERT_NE(dot(0), nullptr);
    ASSERT_NE(dot(1), nullptr);
    // Pages count from 0, so the second world's dot carries page 1 and is the active one after
    // opening on world 2.
    EXPECT_EQ(dot(1)->page, 1);
    EXPECT_EQ(sprite(0), PageControl::kInactiveSprite);
    EXPECT_EQ(sprite(1), PageControl::kActiveSprite);
    EXPECT_EQ(select->titleLabel->text, "Forest");

    select->PreviousWorld();
    select->PreviousWorld();  // the first world stops the movement
    EXPECT_EQ(select->currentWorld, 0);
    EXPECT_EQ(sprite(0), PageControl::kActiveSprite);
    EXPECT_EQ(sprite(1), PageControl::kInactiveSprite);
    // Turning pages also moves the shared selection: page 0 stands for world number 1.
    EXPECT_EQ(WorldsManager::Instance().selectedWorld->worldNumber, 1);
}

TEST_F(ClassicMenuTest, ADragThatCarriesThePageThroughAnEdgeTurnsToTheNextWorld) {
    open();
    UILevelSelectControllerDynamic* select = openLevelSelect(1);
    ASSERT_NE(select, nullptr);
    // At 1280 × 720, the canvas's reference size, a pixel is a canvas unit.
    auto drag = [&](float pixels) {
        // A whole drag in one step: begin, a single move by the full distance, end. A negative
        // distance moves the pages to the left, towards the next world.
        select->onBeginDrag({});
        engine::PointerEvent e;
        e.delta = {pixels, 0.0f};
        select->onDrag(e);
        engine::layoutInterface();  // the frame's pass, as the event system runs it
        select->onEndDrag({});
    };
    drag(-100.0f);  // not far enough: springs back
    EXPECT_EQ(select->currentWorld, 0);
    // A second lets the spring back finish. The position is compared with exact rest, so a tween
    // still running would fail the check.
    eng.runFrames(60);
    EXPECT_FLOAT_EQ(select->pages->anchoredPosition.x, 0.0f);
    drag(-300.0f);
    EXPECT_EQ(select->currentWorld, 1);
    eng.runFrames(60);
    // A page at index n rests n page widths to the left, so the second page lies at minus one
    // width.
    EXPECT_FLOAT_EQ(select->pages->anchoredPosition.x, -select->pageWidth);
    drag(-300.0f);  // the last world stops it
    EXPECT_EQ(select->currentWorld, 1);
    // The pages have to be at rest again before the next drag, or it would start from a position
    // in the middle of the spring back.
    eng.runFrames(60);
    drag(300.0f);
    EXPECT_EQ(select->currentWorld, 0);
}

TEST_F(ClassicMenuTest, AnimatedBackgroundPingPongs) {
    const float d = 10.0f;
    // The fraction climbs for one duration and falls for the next, so a cycle is 20 s here. At 15
    // s it is halfway down, at 25 s halfway up in the second cycle, and both give 0.5.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f},  {5.0f, 0.5f},  {10.0f, 1.0f},
                                             {15.0f, 0.5f}, {20.0f, 0.0f}, {25.0f, 0.5f}};
    for (auto [t, f] : cases)
        EXPECT_NEAR(AnimatedBackground::pingPongFraction(t, d), f, 1e-5f) << t;

    // The object stands alone, without a game object or scene: the two colour calls are checked
    // through its own fields. The original colour must be set first, as it is what the reset goes
    // back to.
    AnimatedBackground bg;
    bg.originalColor = {0.1f, 0.2f, 0.3f, 1.0f};
    bg.SetRendererColor({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(bg.duration, 50.0f);
    EXPECT_FLOAT_EQ(bg.targetColor.r, 1.0f);
    bg.SetOriginalColor();
    EXPECT_FLOAT_EQ(bg.targetColor.r, 0.1f);
}

TEST_F(ClassicMenuTest, TheTransitionIsMadeOnceAndKeptAcrossASceneLoad) {
    open();  // the menu's UIManager fades in: that makes the controller
    // The argument takes in inactive objects too, so a second controller that is merely switched
    // off would still be counted.
    auto controllers = [&] { return eng.findObjectsOfType<UITransitionController>(true); };
    ASSERT_EQ(controllers().size(), 1u);
    UITransitionController* first = controllers().front();
    EXPECT_EQ(first->gameObject()->name, UITransitionController::kObjectName);

    UITransitionController::FadeOutAndLoadScene(
        "GUI_MainMenuAnimated", UITransitionController::TransitionType::CircularFade);
    // The circle's scale, then the fade's alpha, then two frame ends: 0.75 s and a frame.
    eng.runFrames(43);
    // 43 frames are 0.717 s, just short of the 0.75 s the transition needs, so only the first
    // scene has been entered. Seven more make 0.833 s, past the end.
    EXPECT_EQ(eng.scenesEntered().size(), 1u);
    eng.runFrames(7);
    ASSERT_EQ(eng.scenesEntered().size(), 2u);
    ASSERT_EQ(controllers().size(), 1u);
    // The same address after the load shows that the controller itself was kept, not destroyed and
    // made again.
    EXPECT_EQ(controllers().front(), first);

    // After a first opening the menu scene comes back on the world and level select.
    EXPECT_TRUE(UIManager::firstRun);
    EXPECT_FALSE(UIManager::GetMainMenuRoot()->activeSelf());
    EXPECT_TRUE(UIManager::GetWorldSelectRoot()->activeSelf());
    EXPECT_TRUE(UIManager::GetLevelSelectRoot()->activeSelf());
}

TEST_F(ClassicMenuTest, AFullScreenFadeInWaitsATenthOfASecondThenUncovers) {
    using T = UITransitionController::TransitionType;
    // No scene is open in this test, so the call itself has to provide the controller that
    // Instance() returns next.
    UITransitionController::FadeIn(T::FullScreenFade);
    UITransitionController* c = UITransitionController::Instance();
    ASSERT_NE(c, nullptr);
    engine::GameObject* overlay = c->fullScreenFade.get();
    eng.runFrames(5);  // 0.083 s
    EXPECT_FALSE(overlay->activeSelf());
    eng.runFrames(3);  // past 0.1 s and a frame end
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(c->transitionDirection, UITransitionController::TransitionDirection::FadeIn);
    // 28 frames have now run, 0.467 s, against the 0.35 s of wait and tween together. The overlay
    // must have switched itself off by then.
    eng.runFrames(20);  // the alpha tween's 0.25 s
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(c->circularScreenFade->activeSelf());
}

TEST_F(ClassicMenuTest, CurtainsTellTheirSubscribersOncePerHide) {
    // No menu is opened here, so the curtains must come from Instance() alone.
    UICurtainController* curtains = UICurtainController::Instance();
    ASSERT_NE(curtains, nullptr);
    eng.frame();
    curtains->ShowAbout();
    curtains->HideAbout();  // no subscriber: nothing to tell
    int told = 0;
    // The callback writes to a local of this test, so it has to be unsubscribed before the test
    // returns. The id is the only handle for doing so.
    const int id = UICurtainController::subscribeCurtainDismissed([&] { ++told; });
    curtains->ShowAbout();
    EXPECT_FALSE(curtains->inputBlocker->hidden);
    EXPECT_TRUE(curtains->about->activeSelf());
    curtains->HideAbout();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(curtains->inputBlocker->hidden);
    UICurtainController::unsubscribeCurtainDismissed(id);
    // This hide comes after the unsubscribing, so the count must stay at 1.
    curtains->HideAbout();
    EXPECT_EQ(told, 1);
}

TEST_F(ClassicMenuTest, WhileACurtainIsUpOnlyItsButtonsTakeTheKeyboard) {
    open();
    eng.runFrames(30);
    auto focusable = [&] {
        engine::layoutInterface();
        return engine::eventSystem().focusable();
    };
    // Tells whether at least one selectable in the list has the named object as its topmost
    // ancestor. An empty list gives false.
    auto onCanvas = [](const std::vector<engine::Selectable*>& list, const char* root) {
        for (engine::Selectable* s : list)
            if (s->gameObject()->transform().root()->gameObject()->name == root) return true;
        return false;
    };
    // The menu must be reachable before the curtain opens, or its absence from the list afterwards
    // would prove nothing.
    ASSERT_TRUE(onCanvas(focusable(), "MainMenuRoot"));
    menu->OpenSettingsPressed();
    eng.runFrames(30);
    EXPECT_FALSE(onCanvas(focusable(), "MainMenuRoot"));
    EXPECT_TRUE(onCanvas(focusable(), UICurtainController::kObjectName));
    // The cancel key closes the curtain; with it down, the main page names no cancel button, so
    // the desktop's Escape quits there as on today's main page.
    auto* curtainCanvas = UICurtainController::Instance()->getComponent<engine::Canvas>();
    EXPECT_TRUE(curtainCanvas->cancelButton);
    UICurtainController::Instance()->HideAll();
    eng.runFrames(30);
    EXPECT_TRUE(onCanvas(focusable(), "MainMenuRoot"));
    EXPECT_FALSE(onCanvas(focusable(), UICurtainController::kObjectName));
    EXPECT_FALSE(curtainCanvas->cancelButton);
    EXPECT_FALSE(find<engine::Canvas>("MainMenuRoot")->cancelButton);
}

TEST_F(ClassicMenuTest, SettingsSwitchesStartFromTheStoreAndStoreBlood) {
    // Stored before the curtain is shown, because the switches take their first position from the
    // store. Nothing is stored for sound, which covers the case of a missing value.
    PrefsManager::setBoolPrefValue(PrefsManager::BLOOD_PREF_KEY, false);
    UICurtainController* curtains = UICurtainController::Instance();
    ASSERT_NE(curtains, nullptr);
    curtains->ShowSettings();
    eng.frame();
    auto* settings = curtains->settings->getComponent<SettingsController>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->soundToggle->IsOn());  // missing: on
    EXPECT_FALSE(settings->bloodToggle->IsOn());
    // Toggled() turns the switch over and BloodToggled() then stores its new position, so the two
    // calls together stand for one press.
    settings->bloodToggle->Toggled();
    settings->BloodToggled();
    // The fallback is false, so the check passes only if true was really written.
    EXPECT_TRUE(PrefsManager::getBoolPrefValue(PrefsManager::BLOOD_PREF_KEY, false));
}

TEST_F(ClassicMenuTest, TheOlderInterfacesAchievementsButtonOpensTheCurtain) {
    // The bridge has to be connected already, although no menu scene has been opened.
    ASSERT_TRUE(UIBridge::showLevelAchievements);
    UIBridge::showLevelAchievements({"one", "two", "three"}, {true, false, true});
    eng.frame();
    auto* curtains = find<UICurtainController>(UICurtainController::kObjectName);
    ASSERT_NE(curtains, nullptr);
    ASSERT_TRUE(curtains->achievements->activeSelf());
    EXPECT_FALSE(curtains->achievements->getComponent<GUIElement>()->hidden);
    // Rows are named from 1, so Row2 shows the second of the names passed in.
    auto* second = find<engine::TextLabel>("UICurtainController/Achievements/Row2/Text");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text, "two");
}

TEST(ClassicMenuRun, TapsReachWorldTwoOpenAndCloseACurtainAndStartLB2) {
    registerGameComponents();
    engine::SimOptions o;
    o.scene = "GUI_MainMenuAnimated";
    o.dataDir = TAMBERLO_SOURCE_DATA;
    o.frames = 520;
    o.tapsPath = std::string(TAMBERLO_SOURCE_DATA) +
                 "/taps/GUI_MainMenuAnimated-world-2-achievements-then-LB2.taps";
    engine::Simulation sim(o);
    std::string error;
    ASSERT_TRUE(sim.load(error)) << error;
    bool worldTwoShown = false, curtainUp = false, curtainDownAfter = false, circleShown = false;
    // The hook looks at the running engine in each frame, since the curtain and the circle are up
    // for only part of the run and the menu is gone at its end. The lookups are checked for null
    // because these objects come and go with the scenes.
    sim.addFrameHook([&](engine::Engine& e) {
        if (auto* o = e.find("LevelSelectRoot/Viewport"))
            if (auto* c = o->getComponent<UILevelSelectControllerDynamic>())
                worldTwoShown |= c->currentWorld == 1;
        auto* curtains = e.findObjectOfType<UICurtainController>(true);
        const bool up = curtains && curtains->achievements->activeInHierarchy() &&
                        !curtains->achievements->getComponent<GUIElement>()->hidden;
        curtainUp |= up;
        // Assigned, not collected like the others: it ends true only if the curtain has been up at
        // some time and is down in the last frame seen.
        curtainDownAfter = curtainUp && !up;
        // The circle counts only while a single scene has been entered, that is on the way out of
        // the menu. One seen after the level has loaded would not do.
        if (engine::GameObject* c = e.find("UITransitionController/CircularScreenFade"))
            circleShown |= e.scenesEntered().size() == 1 && c->activeInHierarchy();
    });
    sim.run();
    EXPECT_TRUE(worldTwoShown);
    EXPECT_TRUE(curtainUp);
    EXPECT_TRUE(curtainDownAfter);
    EXPECT_TRUE(circleShown);
    const std::vector<std::string> scenes{"GUI_MainMenuAnimated", "LB2"};
    EXPECT_EQ(sim.engine().scenesEntered(), scenes);
    // Just one scene request in the whole run, made by the sword's own button: the taps for the
    // page and the curtain started nothing.
    ASSERT_EQ(sim.engine().sceneRequests().size(), 1u);
    EXPECT_EQ(sim.engine().sceneRequests()[0].button,
              "LevelSelectRoot/Viewport/Pages/World2Page/Grid/World2Level2/Play");
    ASSERT_NE(Scorekeeping::Instance(), nullptr);
    EXPECT_EQ(Scorekeeping::Instance()->worldNumber, 2);
    EXPECT_EQ(Scorekeeping::Instance()->levelNumber, 2);
    ASSERT_TRUE(sim.finish(error)) << error;
}

TEST(ClassicMenuRun, AFingerDraggedAcrossTheLevelSelectTurnsTheWorldPage) {
    registerGameComponents();
    const std::string taps =
        (std::filesystem::temp_directory_path() / "tamberlo_classic_drag.taps").string();
    {
        // After the intro: Play, world 1, then a swipe to the left across the swords.
        std::ofstream f(taps);
        // Each line gives a frame, a finger, a point and a phase. The swipe runs from x 900 to x
        // 500 in three moves, 400 pixels to the left, well over the 300 that turn a page in the
        // drag test.
        f << "140 5 640 270 began\n141 5 640 270 ended\n200 5 420 350 began\n201 5 420 350 ended\n"
          << "270 5 900 400 began\n272 5 800 400 moved\n274 5 650 400 moved\n"
          << "276 5 500 400 moved\n278 5 500 400 ended\n";
    }
    engine::SimOptions o;
    o.scene = "GUI_MainMenuAnimated";
    o.dataDir = TAMBERLO_SOURCE_DATA;
    o.frames = 340;
    o.tapsPath = taps;
    engine::Simulation sim(o);
    std::string error;
    ASSERT_TRUE(sim.load(error)) << error;
    // Minus one means that no world was read, so a level select missing at the sampled frame
    // cannot pass for world index 0.
    int worldBeforeDrag = -1;
    sim.addFrameHook([&](engine::Engine& e) {
        // Frame 260 lies between the tap on world 1, over at 201, and the swipe that begins at
        // 270.
        if (sim.framesRun() != 260) return;
        if (auto* c = e.find("LevelSelectRoot/Viewport"))
            worldBeforeDrag = c->getComponent<UILevelSelectControllerDynamic>()->currentWorld;
    });
    sim.run();
    // Removed before the checks, so that a fatal one below cannot leave the file behind.
    std::filesystem::remove(taps);
    EXPECT_EQ(worldBeforeDrag, 0);
    auto* select = sim.engine().find("LevelSelectRoot/Viewport");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->getComponent<UILevelSelectControllerDynamic>()->currentWorld, 1);
    EXPECT_EQ(WorldsManager::Instance().selectedWorld->worldNumber, 2);
    EXPECT_TRUE(sim.engine().sceneRequests().empty());  // the swipe pressed no sword
}

}  // namespace
