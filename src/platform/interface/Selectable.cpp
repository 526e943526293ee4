/*
 * Drives the look, focus movement and activation of buttons and toggles. Pointer enter, exit, down
 * and up only set flags; the state is worked out from them afresh on each update, and the target
 * graphic's tint fades toward that state's colour. Clicks and submits pass an interactable check,
 * then run the calls set in data before the listeners added in code. Focus moves to a named
 * neighbour or, in automatic mode, to the cheapest candidate lying in the direction of travel.
 */
#include "platform/interface/Selectable.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/EventSystem.h"
#include "platform/interface/Graphics.h"
#include "platform/scene/Operations.h"

namespace engine {

void Selectable::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("interactable", interactable);
    v.field("targetGraphic", targetGraphic);
    v.field("normalColor", normalColor);
    v.field("highlightedColor", highlightedColor);
    v.field("pressedColor", pressedColor);
    v.field("disabledColor", disabledColor);
    v.field("fadeDuration", fadeDuration);
    v.field("navigation", navigation);
    v.field("selectOnLeft", selectOnLeft);
    v.field("selectOnRight", selectOnRight);
    v.field("selectOnUp", selectOnUp);
    v.field("selectOnDown", selectOnDown);
}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() {
    applyTint(true);
}

void Selectable::onDisable() {
    // Cleared here so that a hover or press cut short by disabling does not show again once the
    // object is enabled. With tinted_ false the next applyTint snaps to its colour instead of
    // fading.
    hovered_ = pressed_ = false;
    if (Graphic* g = tintedGraphic()) g->tint = normalColor;
    tinted_ = false;
}

Graphic* Selectable::tintedGraphic() const {
    return targetGraphic.get();
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && groupStateOf(*gameObject()).interactable;
}

bool Selectable::focused() const {
    return eventSystem().selected() == this;
}

Selectable::State Selectable::currentState() const {
    // The order is the priority: a disabled control ignores a held press, and a press outranks
    // hover. Focus highlights only while the event system shows focus.
    if (!isInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_ || (focused() && eventSystem().focusVisible())) return State::Highlighted;
    return State::Normal;
}

void Selectable::applyTint(bool instant) {
    Graphic* g = tintedGraphic();
    if (!g) return;
    Rgba want = normalColor;
    switch (currentState()) {
        case State::Normal:
            break;
        case State::Highlighted:
            want = highlightedColor;
            break;
        case State::Pressed:
            want = pressedColor;
            break;
        case State::Disabled:
            want = disabledColor;
            break;
    }
    if (instant || fadeDuration <= 0.0f || !tinted_) {
        from_ = to_ = want;
        fade_ = 1.0f;
        tinted_ = true;
    } else if (!(want == to_)) {
        // A new target starts from the tint on show, so a change halfway through a fade carries on
        // without a jump. With a fadeDuration of 0.1 and frames of 0.02 s, fade_ grows by 0.2 an
        // update and arrives in about five.
        from_ = g->tint;
        to_ = want;
        fade_ = 0.0f;
    }
    if (fade_ < 1.0f && fadeDuration > 0.0f) {
        // Real time: a paused game (time scale 0) still shows its buttons answer.
        fade_ = std::min(1.0f, fade_ + time().unscaledDeltaTime / fadeDuration);
    }
    g->tint = lerp(from_, to_, fade_);
}

void Selectable::update() {
    applyTint(false);
}

Selectable* Selectable::findSelectable(MoveDirection direction) const {
    if (navigation == NavigationMode::None) return nullptr;
    Ref<Selectable> named;
    switch (direction) {
        case MoveDirection::Left:
            named = selectOnLeft;
            break;
        case MoveDirection::Right:
            named = selectOnRight;
            break;
        case MoveDirection::Up:
            named = selectOnUp;
            break;
        case MoveDirection::Down:
            named = selectOnDown;
            break;
    }
    if (navigation == NavigationMode::Explicit) return named.get();
    // In automatic mode a named neighbour still wins over the search.
    if (named) return named.get();
    const RectTransform* own = getComponent<RectTransform>();
    if (!own || !own->laidOut()) return nullptr;
    const Vec2 dir = direction == MoveDirection::Left    ? Vec2{-1, 0}
                     : direction == MoveDirection::Right ? Vec2{1, 0}
                     : direction == MoveDirection::Up    ? Vec2{0, 1}
                                                         : Vec2{0, -1};
    // From the edge of this rectangle in the direction of travel, the nearest candidate ahead,
    // a step sideways counting twice a step ahead: the control a player sees next that way.
    const Rect b = own->screenBounds();
    const Vec2 from = b.center() + Vec2{dir.x * b.width * 0.5f, dir.y * b.height * 0.5f};
    Selectable* best = nullptr;
    float bestCost = 0.0f;
    for (Selectable* s : eventSystem().focusable()) {
        if (s == this) continue;
        const RectTransform* rt = s->getComponent<RectTransform>();
        if (!rt) continue;
        const Vec2 to = rt->screenBounds().center() - from;
        const float ahead = Vec2::dot(dir, to);
        // Candidates whose centre is level with or behind the starting edge are left out.
        if (ahead <= 0.0f) continue;
        const float aside = std::fabs(dir.x * to.y - dir.y * to.x);
        // Travelling right from (100, 50), a centre at (200, 50) costs 100, while one at (150, 90)
        // is 50 ahead and 40 aside and costs 130, so the first wins. A tie keeps the earlier one
        // in the list.
        const float cost = ahead + 2.0f * aside;
        if (!best || cost < bestCost) {
            bestCost = cost;
            best = s;
        }
    }
    return best;
}

void Button::describe(FieldVisitor& v) {
    Selectable::describe(v);
    v.field("onClick", onClick);
}

bool Button::press() {
    if (!isInteractable()) return false;
    eventSystem().noteClick(*this);
    invokeCalls(onClick);
    // By copy: a listener may add or remove listeners.
    const auto copy = listeners;
    for (const auto& l : copy)
        if (l) l();
    return true;
}

void Toggle::describe(FieldVisitor& v) {
    Selectable::describe(v);
    v.field("isOn", isOn);
    v.field("graphic", graphic);
    v.field("onValueChanged", onValueChanged);
}

void Toggle::start() {
    showMark();
}

void Toggle::showMark() {
    // applyTint rewrites the target graphic's whole tint on every update, alpha included, so a
    // mark that is also the target graphic is left alone here.
    if (Graphic* g = graphic.get(); g && g != targetGraphic.get()) g->tint.a = isOn ? 1.0f : 0.0f;
}

void Toggle::setIsOn(bool on, bool notify) {
    // Setting the same state again calls nobody, so a listener may set the toggle to the value it
    // was just given without starting a loop.
    if (on == isOn) return;
    isOn = on;
    showMark();
    if (!notify) return;
    OperationArgument value;
    value.kind = OperationArgument::Kind::Bool;
    value.flag = on;
    invokeCalls(onValueChanged, &value);
    const auto copy = listeners;
    for (const auto& l : copy)
        if (l) l(on);
}

void Toggle::submit() {
    if (!isInteractable()) return;
    setIsOn(!isOn);
}

}  // namespace engine
