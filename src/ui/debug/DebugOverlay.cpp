/*
 * Toggles the debug overlay with F3 and adds the older interface's state to the simulator's
 * report. The wish to have it open lives in a static flag, which start reads so that a new scene's
 * key shows the overlay again. The overlay itself is made on first use, then only switched on and
 * off, and is destroyed together with the key.
 */
#include "ui/debug/DebugOverlay.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/core/Reset.h"
#include "platform/media/Input.h"
#include "platform/scene/SceneLoader.h"
#include "toolkit/DebugLog.h"
#include "ui/debug/DebugPanel.h"
#include "ui/legacy/UIController.h"

bool DebugOverlayKey::open = false;

namespace {
engine::ResetHook resetOverlay([] { DebugOverlayKey::open = false; });

}  // namespace

void DebugOverlayKey::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("overlay", overlay);
}

void DebugOverlayKey::start() {
    if (open) show(true);
}

void DebugOverlayKey::update() {
    if (!engine::input().getKeyDown(engine::Key::F3)) return;
    open = !open;
    show(open);
}

void DebugOverlayKey::onDestroy() {
    // The overlay is made without a parent, so destroying the key's object would not take it
    // along. The open flag is left alone for the next key to read.
    if (engine::GameObject* o = made_.get()) engine::destroy(o);
}

// The developer's counters and log viewer open and close with the panel; they outlive scene
// loads, so they are made once and only shown or hidden here.
static void showDiagnostics(bool on) {
    if (on) {
        if (engine::GameObject* d = Orvik::createDiagnostics()) d->setActive(true);
    } else if (Orvik::DebugLogManager* m = Orvik::DebugLogManager::Registered()) {
        // Hiding uses only a log manager that is already registered, so closing does not create
        // one.
        m->gameObject()->setActive(false);
    }
}

void DebugOverlayKey::show(bool on) {
    showDiagnostics(on);
    if (engine::GameObject* o = made_.get()) {
        o->setActive(on);
        return;
    }
    // Nothing has been made yet, so there is nothing to hide.
    if (!on || overlay.empty()) return;
    engine::GameObject* o = engine::instantiate(overlay.name);
    if (!o) return;
    made_ = o;
    // The panel gets the controller beside this key. Its buttons read the reference when pressed,
    // so it may be set after the panel has built them.
    if (auto* panel = o->getComponentInChildren<DebugPanel>())
        panel->uiController = getComponent<UIController>();
}

void reportLegacyInterface(engine::Simulation& sim) {
    sim.addReporter([](nlohmann::ordered_json& report) {
        const UIController* ui = engine::findObjectOfType<UIController>(true);
        if (!ui) {
            report["legacyInterface"] = nullptr;
            return;
        }
        const std::string_view name = UIController::stateName(ui->currentState);
        // A state without a name is reported as its number in text form.
        report["legacyInterface"] =
            name.empty() ? std::to_string(static_cast<int>(ui->currentState)) : std::string(name);
    });
}
