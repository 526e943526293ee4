/*
 * Switches between three banner objects by activating the chosen one and deactivating the others,
 * while Show and Hide are passed on to all three, whichever is active.
 */
#include "ui/legacy/BannerBoard.h"

#include "platform/core/GameObject.h"
#include "platform/scene/Fields.h"
#include "ui/legacy/GUIElement.h"

void BannerBoard::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("record", record);
    v.field("newRecord", newRecord);
    v.field("newAchievement", newAchievement);
    v.field("currentState", currentState);
}

void BannerBoard::SetState(BannerState state) {
    // A number cast to the enum can lie outside its three values. Without this check such a value
    // would deactivate every banner; with it the current one stays.
    if (state != BannerState::Record && state != BannerState::NewRecord &&
        state != BannerState::NewAchievement)
        return;
    const auto activate = [](const engine::Ref<GUIElement>& banner, bool on) {
        if (banner) banner->gameObject()->setActive(on);
    };
    activate(record, state == BannerState::Record);
    activate(newRecord, state == BannerState::NewRecord);
    activate(newAchievement, state == BannerState::NewAchievement);
}

void BannerBoard::Show() {
    for (const auto* b : {&record, &newRecord, &newAchievement})
        if (*b) (*b)->Show();
}

void BannerBoard::Hide() {
    for (const auto* b : {&record, &newRecord, &newAchievement})
        if (*b) (*b)->Hide();
}
