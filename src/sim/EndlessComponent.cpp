/*
 * Shows and hides a piece's optional elements by changing their local y. start() records the
 * heights as placed and must do so before the first selection, which overwrites them. One random
 * number then decides all elements together, from a range that widens with the controller's shared
 * count of moves.
 */
#include "sim/EndlessComponent.h"

#include "platform/core/Random.h"
#include "platform/scene/Fields.h"
#include "sim/EndlessController.h"
#include "sim/FunGridManager.h"

void EndlessComponent::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("width", width);
    v.field("free", free);
    v.field("toggle1", toggle1);
    v.field("toggle1Y", toggle1Y);
    v.field("toggle2", toggle2);
    v.field("toggle2Y", toggle2Y);
    v.field("toggle3", toggle3);
    v.field("toggle3Y", toggle3Y);
    v.field("toggle4", toggle4);
    v.field("toggle4Y", toggle4Y);
    v.field("ghost", ghost);
    v.field("ghostY", ghostY);
    v.field("tnt", tnt);
    v.field("tntY", tntY);
}

void EndlessComponent::start() {
    auto remember = [](const engine::Ref<engine::GameObject>& o, float& y) {
        // A missing element keeps its stored y, and togglings() skips it too.
        if (const engine::GameObject* g = o.get()) y = g->transform().localPosition.y;
    };
    remember(toggle1, toggle1Y);
    remember(toggle2, toggle2Y);
    remember(toggle3, toggle3Y);
    remember(toggle4, toggle4Y);
    remember(ghost, ghostY);
    remember(tnt, tntY);
    togglings();
}

void EndlessComponent::reposition() {
    togglings();
    free = false;
}

namespace {
void setLocalY(engine::GameObject& o, float y) {
    o.transform().localPosition.y = y;
    // A shown element may be an obstacle or a zone where a runner looks in this very step.
    FunGridManager::trackMoved(o.transform());
}
}  // namespace

void EndlessComponent::togglings() {
    const int a = engine::random().range(0, EndlessController::repositions + 5);
    engine::GameObject* toggles[4] = {toggle1.get(), toggle2.get(), toggle3.get(), toggle4.get()};
    const float shownY[4] = {toggle1Y, toggle2Y, toggle3Y, toggle4Y};
    // The thresholds are nested, so toggle3 never shows without toggle1 and toggle2 where those
    // exist. A draw of 3 shows toggle1 and toggle2, hides toggle3, toggle4 and the TNT, and leaves
    // the ghost where it is.
    for (int k = 0; k < 4; ++k)
        if (toggles[k]) setLocalY(*toggles[k], a > k + 1 ? shownY[k] : kHiddenY);
    // A ghost taken by a runner stays away unless this draw brings it back.
    if (engine::GameObject* g = ghost.get(); g && a <= 1) setLocalY(*g, ghostY);
    if (engine::GameObject* t = tnt.get()) setLocalY(*t, a > 3 ? tntY : kHiddenY);
}
