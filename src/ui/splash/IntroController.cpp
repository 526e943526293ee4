#include "ui/splash/IntroController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Time.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "ui/legacy/GUIElement.h"

namespace {
engine::ResetHook introReset([] { IntroController::resetStatics(); });
}

void IntroController::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("menuController", menuController);
    v.field("bgElement", bgElement);
}

void IntroController::registerOperations() {
    engine::registerOperation<IntroController>("OnIntroComplete",
                                               &IntroController::OnIntroComplete);
}

void IntroController::start() {
    auto& time = engine::time();
    time.vSyncCount = 0;
    time.targetFrameRate = 60;
    if (!introShown) {
        startCoroutine(showAtEndOfFrame());
        return;
    }
    if (bgElement) bgElement->gameObject()->setActive(false);
    OnIntroComplete();
}

engine::Task IntroController::showAtEndOfFrame() {
    co_await engine::waitEndOfFrame();
    if (bgElement) bgElement->Show();
}

void IntroController::OnIntroComplete() {
    introShown = true;
    engine::Component* menu = menuController.get();
    if (!menu) return;
    if (const engine::Operation* op = engine::operationRegistry().find(*menu, "ShowRootMenu"))
        op->invoke(*menu, {});
    else
        engine::log().warning("IntroController: the menu controller has no ShowRootMenu");
}
