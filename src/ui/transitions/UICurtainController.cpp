/*
 * Raises and lowers modal panels over the menus. The showing methods meet in showCurtain(), which
 * takes the keyboard from the other canvases, raises the input blocker and then activates the
 * panel. The hiding methods meet in hideCurtain(), which hides both, gives the keyboard back and
 * tells the subscribers. heldCanvases_ carries the set-aside canvases from one to the other. The
 * subscriber list is static, so it belongs to no single controller and lasts until a listener is
 * removed or the engine is reset.
 */
#include "ui/transitions/UICurtainController.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reset.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Selectable.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "platform/scene/SceneLoader.h"
#include "progression/Level.h"
#include "progression/LevelAchievements.h"
#include "ui/ingame/AchievementsCurtain.h"
#include "ui/legacy/GUIElement.h"

std::vector<std::pair<int, UICurtainController::Listener>> UICurtainController::dismissed_;
int UICurtainController::nextListener_ = 1;

namespace {
engine::ResetHook resetCurtains([] { UICurtainController::resetStatics(); });
}  // namespace

void UICurtainController::resetStatics() {
    dismissed_.clear();
    // Numbering starts over, so an id obtained before a reset must not be used after it: it may by
    // then belong to another listener.
    nextListener_ = 1;
}

void UICurtainController::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("inputBlocker", inputBlocker);
    v.field("achievements", achievements);
    v.field("about", about);
    v.field("settings", settings);
}

void UICurtainController::onEnable() {
    if (!inputBlocker) return;
    // The blocker starts out inactive and hidden, so it swallows no presses before a curtain is
    // shown.
    inputBlocker->gameObject()->setActive(false);
    inputBlocker->Hide();
}

UICurtainController* UICurtainController::Instance() {
    auto& eng = engine::Engine::get();
    if (auto* c = eng.findObjectOfType<UICurtainController>(true)) return c;
    engine::GameObject* o = engine::instantiate(kTemplate);
    // Callers must be ready for null, both here and when the instance carries no controller.
    if (!o) return nullptr;
    o->name = kObjectName;
    return o->getComponent<UICurtainController>();
}

int UICurtainController::subscribeCurtainDismissed(Listener listener) {
    const int id = nextListener_++;
    dismissed_.emplace_back(id, std::move(listener));
    return id;
}
void UICurtainController::unsubscribeCurtainDismissed(int id) {
    // An unknown id matches nothing, so unsubscribing twice has no further effect.
    std::erase_if(dismissed_, [id](const auto& l) { return l.first == id; });
}

void UICurtainController::ShowLevelAchievements(const Level& level) {
    // A level without levelAchievements shows three empty texts; the achieved marks still come
    // from its saved state.
    std::array<std::string, 3> texts{};
    if (level.levelAchievements) texts = level.levelAchievements->GetAchievementTexts();
    ShowLevelAchievements(texts, level.savedAchievements());
}

void UICurtainController::ShowLevelAchievements(const std::array<std::string, 3>& texts,
                                                const std::array<bool, 3>& achieved) {
    if (!achievements) return;
    // Filled in before the curtain is raised, so it does not open with the previous level's texts.
    if (auto* curtain = achievements->getComponentInChildren<AchievementsCurtain>(true))
        curtain->SetAchievements(texts, achieved);
    showCurtain(achievements.get());
}

void UICurtainController::holdKeyboard() {
    // A second curtain shown while one is up shares the hold already taken.
    if (holding_) return;
    holding_ = true;
    engine::Canvas* own = getComponent<engine::Canvas>();
    // The cancel key closes the curtain; with none up, the pages below answer it.
    if (own && inputBlocker) own->cancelButton = inputBlocker->getComponent<engine::Button>();
    for (engine::Canvas* c : engine::Canvas::all()) {
        // Canvases that had no keyboard focus are not recorded; otherwise releaseKeyboard() would
        // give them a focus they did not have before.
        if (c == own || !c->keyboardFocus) continue;
        c->keyboardFocus = false;
        heldCanvases_.emplace_back(c);
    }
}

void UICurtainController::releaseKeyboard() {
    for (auto& c : heldCanvases_)
        if (c) c->keyboardFocus = true;
    heldCanvases_.clear();
    holding_ = false;
    if (auto* own = getComponent<engine::Canvas>()) own->cancelButton.reset();
}

void UICurtainController::showCurtain(engine::GameObject* curtain) {
    holdKeyboard();
    if (inputBlocker) {
        inputBlocker->gameObject()->setActive(true);
        inputBlocker->Show();
    }
    if (!curtain) return;
    curtain->setActive(true);
    if (auto* e = curtain->getComponent<GUIElement>()) e->Show();
}

void UICurtainController::hideCurtain(engine::GameObject* curtain) {
    if (inputBlocker) inputBlocker->Hide();
    if (curtain)
        if (auto* e = curtain->getComponent<GUIElement>()) e->Hide();
    // Released before the listeners are told, so one that opens another curtain starts a fresh
    // hold instead of having it undone here.
    releaseKeyboard();
    // A copy: a listener may unsubscribe while it is told.
    const auto listeners = dismissed_;
    // Because the list was copied, a listener removed during this round is still called in it.
    for (const auto& [id, listener] : listeners) listener();
}

void UICurtainController::HideAll() {
    for (engine::GameObject* c : {achievements.get(), about.get(), settings.get()}) {
        if (!c || !c->activeSelf()) continue;
        // hideCurtain() does not itself deactivate the object, so being active is not proof of
        // being open. Checking hidden as well keeps listeners from being told about a curtain that
        // was already closed.
        if (auto* e = c->getComponent<GUIElement>(); e && !e->hidden) hideCurtain(c);
    }
}

void UICurtainController::registerOperations() {
    using C = UICurtainController;
    engine::registerOperation<C>("HideLevelAchievements", &C::HideLevelAchievements);
    engine::registerOperation<C>("ShowAbout", &C::ShowAbout);
    engine::registerOperation<C>("HideAbout", &C::HideAbout);
    engine::registerOperation<C>("ShowSettings", &C::ShowSettings);
    engine::registerOperation<C>("HideSettings", &C::HideSettings);
    engine::registerOperation<C>("HideAll", &C::HideAll);
}
