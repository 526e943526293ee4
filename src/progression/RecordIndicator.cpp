#include "progression/RecordIndicator.h"

#include <algorithm>

#include "platform/scene/Fields.h"
#include "presentation/SoundManager.h"
#include "progression/Scorekeeping.h"

void RecordIndicator::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("lastPos", lastPos);
    v.field("a", a);
    v.field("sr1", sr1);
    v.field("sr2", sr2);
    v.field("sr3", sr3);
    v.field("taken", taken);
}

void RecordIndicator::start() {
    taken = false;
    a = 0.0f;
}

void RecordIndicator::recordTaken() {
    if (taken) return;
    taken = true;
    if (Scorekeeping::getRecordInt() > 0)
        SoundManager::PlaySound(SoundManager::SoundType::Star3, 0.4f);
}

void RecordIndicator::recordNew() {
    taken = false;
    a = 0.0f;
}

// Steps per frame, not per second: 40 still frames to fade in, at most 20 to fade out.
void RecordIndicator::update() {
    const engine::Vec3 here = transform().position();
    if (taken) {
        a = std::max(0.0f, a - 0.02f);
    } else if (here.x != lastPos.x) {
        a = 0.0f;  // moved since the last frame: start the fade-in again
    } else if (a < 0.4f) {
        a += 0.01f;
        if (a >= 0.4f) a = 0.4f;
    }
    const engine::Rgba k{0.0f, 0.0f, 0.0f, a};
    for (auto* sr : {sr1.get(), sr2.get(), sr3.get()})
        if (sr) sr->color = k;
    lastPos = here;
}
