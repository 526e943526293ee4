/*
 * Moves a rectangle along the straight line between its resting and hidden positions, at the
 * fraction the base tweener passes in. The resting position is read at start, so it must still be
 * in place then.
 */
#include "ui/ingame/AnchoredPositionTweener.h"

#include "platform/interface/RectTransform.h"
#include "platform/scene/Fields.h"

void AnchoredPositionTweener::describe(engine::FieldVisitor& v) {
    NewUITweener::describe(v);
    v.field("initPosition", initPosition);
    v.field("hidePosition", hidePosition);
    v.field("rectTransform", rectTransform);
}

void AnchoredPositionTweener::awake() {
    if (!rectTransform) rectTransform = getComponent<engine::RectTransform>();
    NewUITweener::awake();
}

void AnchoredPositionTweener::start() {
    if (engine::RectTransform* r = rectTransform.get()) initPosition = r->anchoredPosition;
}

// The ends swap with the direction. From a hidden x of -200 to a resting 0, t = 0.25 gives -150
// when showing and -50 when hiding.
void AnchoredPositionTweener::tween(bool towardsShown, float t) {
    engine::RectTransform* r = rectTransform.get();
    if (!r) return;
    const engine::Vec2 from = towardsShown ? hidePosition : initPosition;
    const engine::Vec2 to = towardsShown ? initPosition : hidePosition;
    r->anchoredPosition = {LerpUnclamped(from.x, to.x, t), LerpUnclamped(from.y, to.y, t)};
}
