/*
 * Plays the intro card once per process and then hands over to the menu. awake() tells the menu to
 * hold, start() either shows the card or skips it, and OnIntroComplete asks the menu to show its
 * root. The menu is known only as a Component, so it is reached through operation names. IntroCard
 * runs its own sequence of hold, hide and wait, then fires onIntroEnd, which scene data can
 * connect to OnIntroComplete.
 */
#include "ui/splash/IntroController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Time.h"
#include "platform/interface/WidgetTween.h"
#include "platform/scene/Operations.h"

namespace {
engine::ResetHook introReset([] { IntroController::resetStatics(); });

// A target without the named operation is passed over silently; OnIntroComplete does its own
// lookup in order to log a warning.
void invoke(engine::Component* target, const char* name) {
    if (const engine::Operation* op = engine::operationRegistry().find(*target, name))
        op->invoke(*target, {});
}
}  // namespace

void IntroController::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("menuController", menuController);
    v.field("bgElement", bgElement);
}

void IntroController::registerOperations() {
    engine::registerOperation<IntroController>("OnIntroComplete",
                                               &IntroController::OnIntroComplete);
}

void IntroController::awake() {
    // The menu must not enter its root under the intro: it is told before it is enabled.
    if (!introShown && menuController) invoke(menuController.get(), "HoldForIntro");
}

void IntroController::start() {
    auto& time = engine::time();
    time.vSyncCount = 0;
    time.targetFrameRate = 60;
    if (!introShown) {
        startCoroutine(showAtEndOfFrame());
        return;
    }
    // On later openings the card is removed and the completion step runs directly.
    if (bgElement) bgElement->gameObject()->setActive(false);
    OnIntroComplete();
}

engine::Task IntroController::showAtEndOfFrame() {
    co_await engine::waitEndOfFrame();
    if (bgElement) bgElement->Show();
}

void IntroController::OnIntroComplete() {
    // Set before the menu is looked at, so the intro counts as shown even when no menu is
    // connected.
    introShown = true;
    engine::Component* menu = menuController.get();
    if (!menu) return;
    if (const engine::Operation* op = engine::operationRegistry().find(*menu, "ShowRootMenu"))
        op->invoke(*menu, {});
    else
        engine::log().warning("IntroController: the menu controller has no ShowRootMenu");
}

void IntroCard::describe(engine::FieldVisitor& v) {
    GUIElement::describe(v);
    v.field("holdSeconds", holdSeconds);
    v.field("onIntroEnd", onIntroEnd);
}

void IntroCard::Show() {
    // A second call during the sequence would start another playOut and fire onIntroEnd twice.
    if (playing_) return;
    playing_ = true;
    hidden = false;
    // The card covers the menu from the first frame, so it does not animate in.
    if (auto* t = GetTweenAlpha()) t->setFactor(1.0f);
    if (auto* t = GetTweenScale()) t->setFactor(1.0f);
    if (auto* t = GetTweenPosition()) t->setFactor(1.0f);
    startCoroutine(playOut());
}

engine::Task IntroCard::playOut() {
    co_await engine::waitRealSeconds(holdSeconds);
    Hide();
    // Hide() only begins the exit, so the end is found by polling. A tween the card lacks is null
    // and counts as finished; the casts give the list one element type.
    co_await engine::waitUntil([this] {
        for (const engine::WidgetTween* t : {static_cast<engine::WidgetTween*>(GetTweenAlpha()),
                                             static_cast<engine::WidgetTween*>(GetTweenScale()),
                                             static_cast<engine::WidgetTween*>(GetTweenPosition())})
            if (t && t->playing()) return false;
        return true;
    });
    playing_ = false;
    engine::invokeCalls(onIntroEnd);
    // Last, so that onIntroEnd is called before the card switches its own object off.
    gameObject()->setActive(false);
}
