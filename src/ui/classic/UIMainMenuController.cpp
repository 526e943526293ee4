/*
 * Drives the classic main menu by keeping a static stack of menu states and applying the one on
 * top, which shows or hides the logos, buttons and panel. Button presses push a state and then
 * open the matching curtain or start the move to the world select. Closing works the other way
 * round: the close methods only ask the curtain to hide, and the listener subscribed while the
 * menu is enabled pops the state once the curtain reports its dismissal. The presses that open
 * something are ignored while userInteractionEnabled is false, and applying Root is what turns it
 * on.
 */
#include "ui/classic/UIMainMenuController.h"

#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "presentation/SoundManager.h"
#include "progression/PrefsManager.h"
#include "ui/classic/MenuPieces.h"
#include "ui/legacy/GUIElement.h"
#include "ui/transitions/UICurtainController.h"
#include "ui/transitions/UIManager.h"

using State = UIMainMenuController::MenuState;

// Shared by all instances and cleared by the constructor. With a leftover Root on top, a new
// menu's SetMenuState(Root) would return early and its pieces would not be applied.
std::vector<State> UIMainMenuController::stateStack;

namespace {
engine::ResetHook resetStack([] { UIMainMenuController::stateStack.clear(); });

// Pieces that the scene does not provide are skipped, so a menu may leave out a logo or a button.
void show(GUIElement* e, bool shown) {
    if (e) e->Show(shown);
}
}  // namespace

void UIMainMenuController::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("cancelButton", cancelButton);
    v.field("settingsButton", settingsButton);
    v.field("startButton", startButton);
    v.field("socialButton", socialButton);
    v.field("gameLogo", gameLogo);
    v.field("makerLogo", makerLogo);
    v.field("mainMenuPanel", mainMenuPanel);
    v.field("userInteractionEnabled", userInteractionEnabled);
}

const char* UIMainMenuController::stateName(State s) {
    switch (s) {
        case State::Intro:
            return "Intro";
        case State::Root:
            return "Root";
        case State::LevelSelect:
            return "LevelSelect";
        case State::Settings:
            return "Settings";
        case State::About:
            return "About";
    }
    // Reached only by a value outside the enum, so the log line still gets a printable name.
    return "?";
}

// The first state goes through SetMenuState, so it is both applied and pushed. While held for the
// intro, Intro is applied and does not touch userInteractionEnabled, which starts out false unless
// the scene's field sets it.
void UIMainMenuController::onEnable() {
    SetMenuState(holdForIntro_ ? State::Intro : State::Root);
    // A curtain closed by its own button, the blocker or the cancel key ends its menu state too.
    dismissedListener_ = UICurtainController::subscribeCurtainDismissed([this] {
        // Only the two curtain states are popped. A dismissal that arrives with Root, Intro or
        // LevelSelect on top leaves the stack as it is.
        if (stateStack.empty()) return;
        const State top = stateStack.back();
        if (top == State::Settings || top == State::About) Back();
    });
}

void UIMainMenuController::onDisable() {
    // The listener captures this, so it must be gone before the controller is. It is subscribed
    // anew at the next onEnable.
    UICurtainController::unsubscribeCurtainDismissed(dismissedListener_);
    dismissedListener_ = 0;
}

void UIMainMenuController::start() {
    // The intro of the music only once the tutorial is behind the player.
    const bool tutorialPending =
        PrefsManager::getBoolPrefValue(PrefsManager::SHOW_TUTORIAL_PREF_KEY, true);
    SoundManager::PlayMenuMusic(!tutorialPending);
    SoundManager::PlayGong();
}

void UIMainMenuController::SetMenuState(State s) {
    engine::log().message(std::string("new=") + stateName(s));
    // Pushing the same state twice would make one Back land on the state it just left. The early
    // return also skips apply, so a state on top is not refreshed by setting it again.
    if (!stateStack.empty() && stateStack.back() == s) return;
    apply(s);
    stateStack.push_back(s);
}

void UIMainMenuController::ShowRootMenu() {
    holdForIntro_ = false;
    // The root takes the intro's place, so going back never returns to it.
    if (!stateStack.empty() && stateStack.back() == State::Intro) stateStack.pop_back();
    // Applying Root here also turns interaction on, which ends the hold.
    SetMenuState(State::Root);
}

// With [Root, Settings] the stack becomes [Root] and Root is applied again, which brings back the
// panel and hides the cancel button. A single entry is never popped, so a stack that has been
// filled does not become empty here.
void UIMainMenuController::Back() {
    if (stateStack.size() < 2) return;
    stateStack.pop_back();
    apply(stateStack.back());
}

// Sets the pieces for one state without touching the stack, so both SetMenuState and Back can use
// it. A piece that a state does not name keeps the visibility it had before.
void UIMainMenuController::apply(State s) {
    GUIElement* panel = mainMenuPanel.get();
    switch (s) {
        case State::Intro:
            show(makerLogo.get(), false);
            show(cancelButton.get(), false);
            show(settingsButton.get(), false);
            show(panel, false);
            show(gameLogo.get(), true);
            break;
        case State::Root:
            userInteractionEnabled = true;
            show(makerLogo.get(), true);
            show(settingsButton.get(), true);
            show(panel, true);
            show(startButton.get(), true);
            show(gameLogo.get(), true);
            show(cancelButton.get(), false);
            break;
        case State::LevelSelect:
            // Blocks further presses while the world select is opening. Only applying Root sets
            // the flag again.
            userInteractionEnabled = false;
            // The casts give the braced list a single element type, since the buttons are
            // GameMenuButton pointers and the logos are GUIElement pointers.
            for (GUIElement* e : {static_cast<GUIElement*>(gameLogo.get()), makerLogo.get(),
                                  static_cast<GUIElement*>(cancelButton.get()),
                                  static_cast<GUIElement*>(settingsButton.get()), panel,
                                  static_cast<GUIElement*>(startButton.get())})
                show(e, false);
            break;
        case State::Settings:
            show(makerLogo.get(), false);
            show(settingsButton.get(), false);
            show(cancelButton.get(), true);
            show(panel, false);
            show(gameLogo.get(), true);
            break;
        case State::About:
            // About changes no pieces: the curtain is shown over whatever the previous state left
            // visible.
            break;
    }
}

void UIMainMenuController::OpenSettingsPressed() {
    if (!userInteractionEnabled) return;
    // The state goes on the stack before the curtain is shown, so a dismissal finds Settings on
    // top and the listener can pop it.
    SetMenuState(State::Settings);
    if (auto* c = UICurtainController::Instance()) c->ShowSettings();
}
void UIMainMenuController::CloseSettingsPressed() {
    // The stack is not changed here. The dismissal listener does that, so every way of closing the
    // curtain ends the state through the same path.
    if (auto* c = UICurtainController::Instance()) c->HideSettings();
}
void UIMainMenuController::OpenAboutPressed() {
    if (!userInteractionEnabled) return;
    SetMenuState(State::About);
    if (auto* c = UICurtainController::Instance()) c->ShowAbout();
}
void UIMainMenuController::CloseAboutPressed() {
    if (auto* c = UICurtainController::Instance()) c->HideAbout();
}
void UIMainMenuController::CancelPressed() {
    if (stateStack.empty()) return;
    if (stateStack.back() == State::Settings) CloseSettingsPressed();
    // The stack is read again because closing the settings may already have popped a state through
    // the listener. Back leaves at least one entry, so back() is still valid here.
    if (stateStack.back() == State::About) CloseAboutPressed();
}

void UIMainMenuController::StartButtonPressed() {
    if (!userInteractionEnabled) return;
    // Entering LevelSelect clears userInteractionEnabled, so a second press during the transition
    // returns above and no second coroutine is started.
    SetMenuState(State::LevelSelect);
    startCoroutine(openWorldSelect());
}

// The menu's pieces get 0.1 seconds to start hiding before the world select appears. Both roots
// are then active for another 0.3 seconds, and the main menu's root goes off about 0.4 seconds
// after the press.
engine::Task UIMainMenuController::openWorldSelect() {
    co_await engine::waitSeconds(0.1f);
    if (engine::GameObject* w = UIManager::GetWorldSelectRoot()) w->setActive(true);
    co_await engine::waitSeconds(0.3f);
    // This controller sits on the root it deactivates, so nothing may follow.
    if (engine::GameObject* m = UIManager::GetMainMenuRoot()) m->setActive(false);
}

void UIMainMenuController::registerOperations() {
    using C = UIMainMenuController;
    // Each string is the name its method is bound to. Renaming a method is harmless as long as the
    // string stays, but changing a string breaks whatever invokes the operation by that name.
    engine::registerOperation<C>("ShowRootMenu", &C::ShowRootMenu);
    engine::registerOperation<C>("HoldForIntro", &C::HoldForIntro);
    engine::registerOperation<C>("OpenSettingsPressed", &C::OpenSettingsPressed);
    engine::registerOperation<C>("CloseSettingsPressed", &C::CloseSettingsPressed);
    engine::registerOperation<C>("OpenAboutPressed", &C::OpenAboutPressed);
    engine::registerOperation<C>("CloseAboutPressed", &C::CloseAboutPressed);
    engine::registerOperation<C>("StartButtonPressed", &C::StartButtonPressed);
    engine::registerOperation<C>("SocialButtonPressed", &C::SocialButtonPressed);
    engine::registerOperation<C>("CancelPressed", &C::CancelPressed);
    engine::registerOperation<C>("Back", &C::Back);
}
