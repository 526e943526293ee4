/*
 * Moves a widget's position, scale, alpha or colour between two values over time, and lays
 * children out in a grid. play copies the fields into the clock, update advances it, and the eased
 * value goes to sample, where each kind of tween writes its own property. play leaves the clock's
 * factor alone, so turning round midway continues from where the tween stands.
 */
#include "platform/interface/WidgetTween.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/RectTransform.h"
#include "platform/scene/Fields.h"

namespace engine {

void WidgetTween::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("duration", duration);
    v.field("delay", delay);
    v.field("ease", ease);
    v.field("tweenGroup", tweenGroup);
    v.field("ignoreTimeScale", ignoreTimeScale);
}

void WidgetTween::awake() {
    if (auto c = easeByName(ease)) {
        // The curve is looked up only here, so unlike duration and delay, a change to ease after
        // this is not picked up by play. An unknown name leaves the curve as it was.
        clock_.curve = *c;
    } else {
        log().warning("Unknown easing \"" + ease + "\" on " + gameObject()->name);
    }
}

void WidgetTween::play(bool forward) {
    // Each play reads the fields, so code may change the delay just before.
    clock_.duration = duration;
    clock_.delay = delay;
    clock_.unscaled = ignoreTimeScale;
    clock_.forward = forward;
    clock_.delayLeft = delay;
    playing_ = true;
    if (clock_.finished() && delay <= 0.0f) {  // already there
        // Nothing is left to animate, but the end value is still written once, so the widget shows
        // it even if something else had changed it.
        playing_ = false;
        sample(clock_.eased());
    }
}

void WidgetTween::setFactor(float factor) {
    clock_.factor = factor < 0.0f ? 0.0f : (factor > 1.0f ? 1.0f : factor);
    playing_ = false;
    sample(clock_.eased());
}

void WidgetTween::update() {
    if (!playing_) return;
    const Time& t = time();
    const bool done = clock_.advance(ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime);
    // During the delay nothing is sampled, so the widget keeps its present look.
    if (clock_.delaying()) return;
    sample(clock_.eased());
    if (done) playing_ = false;
}

void TweenPosition::describe(FieldVisitor& v) {
    WidgetTween::describe(v);
    v.field("from", from);
    v.field("to", to);
}
void TweenPosition::sample(float e) {
    if (auto* rt = getComponent<RectTransform>()) rt->anchoredPosition = from + (to - from) * e;
}

void TweenScale::describe(FieldVisitor& v) {
    WidgetTween::describe(v);
    v.field("from", from);
    v.field("to", to);
}
void TweenScale::sample(float e) {
    transform().localScale = from + (to - from) * e;
}

void TweenAlpha::describe(FieldVisitor& v) {
    WidgetTween::describe(v);
    v.field("from", from);
    v.field("to", to);
}
void TweenAlpha::sample(float e) {
    auto* group = getComponent<CanvasGroup>();
    if (!group) group = gameObject()->addComponent<CanvasGroup>();
    group->alpha = from + (to - from) * e;
    group->blocksRaycasts = group->alpha > 0.01f;
}

void TweenColor::describe(FieldVisitor& v) {
    WidgetTween::describe(v);
    v.field("from", from);
    v.field("to", to);
}
void TweenColor::sample(float e) {
    if (auto* g = getComponent<Graphic>()) {
        // Writes color, not the tint that Selectable fades, so both can act on one graphic.
        g->color = {from.r + (to.r - from.r) * e, from.g + (to.g - from.g) * e,
                    from.b + (to.b - from.b) * e, from.a + (to.a - from.a) * e};
    }
}

void WidgetGrid::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("cellSize", cellSize);
    v.field("columns", columns);
}

void WidgetGrid::reposition() {
    int i = 0;
    for (Transform* child : transform().children()) {
        GameObject* o = child->gameObject();
        if (!o->activeSelf()) continue;
        auto* rt = o->getComponent<RectTransform>();
        if (!rt) continue;
        // With 3 columns, index 4 falls in column 1 of row 1; with cells of 100 by 100 it goes to
        // (100, -100), y being negative because rows run down from the top left anchor.
        const int col = columns > 0 ? i % columns : i;
        const int row = columns > 0 ? i / columns : 0;
        rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
        rt->pivot = {0.0f, 1.0f};
        rt->anchoredPosition = {col * cellSize.x, -row * cellSize.y};
        rt->sizeDelta = cellSize;
        ++i;
    }
}

}  // namespace engine
