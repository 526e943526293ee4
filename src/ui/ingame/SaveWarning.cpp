#include "ui/ingame/SaveWarning.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Prefs.h"
#include "platform/Reset.h"
#include "platform/TextLabel.h"

bool SaveWarning::warned_ = false;

namespace {
engine::ResetHook saveWarningReset([] { SaveWarning::resetStatics(); });
}

void SaveWarning::resetStatics() {
    warned_ = false;
}

void SaveWarning::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("label", label);
    v.field("showFor", showFor);
}

// Every write of the game saves at once, so a store on disk that still holds unsaved changes
// after a frame is one whose last save failed.
bool SaveWarning::saveFailed() {
    const engine::Prefs& p = engine::prefs();
    return p.dirty() && !p.path().empty();
}

void SaveWarning::setVisible(bool visible) {
    if (engine::Image* back = getComponent<engine::Image>()) back->setEnabled(visible);
    if (engine::TextLabel* text = label.get()) text->setEnabled(visible);
}

void SaveWarning::start() {
    setVisible(false);
}

void SaveWarning::update() {
    if (shownFor_ < 0.0f) {
        if (warned_ || !saveFailed()) return;
        warned_ = true;
        shownFor_ = 0.0f;
        setVisible(true);
        return;
    }
    shownFor_ += engine::Engine::get().time().deltaTime;
    if (shownFor_ >= showFor) {
        setVisible(false);
        shownFor_ = -1.0f;
    }
}
