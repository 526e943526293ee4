#include "ui/debug/DebugOverlay.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/core/Reset.h"
#include "platform/media/Input.h"
#include "platform/scene/SceneLoader.h"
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
    if (engine::GameObject* o = made_.get()) engine::destroy(o);
}

void DebugOverlayKey::show(bool on) {
    if (engine::GameObject* o = made_.get()) {
        o->setActive(on);
        return;
    }
    if (!on || overlay.empty()) return;
    engine::GameObject* o = engine::instantiate(overlay.name);
    if (!o) return;
    made_ = o;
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
        report["legacyInterface"] =
            name.empty() ? std::to_string(static_cast<int>(ui->currentState)) : std::string(name);
    });
}
