#include "ui/ingame/NewUITweener.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "ui/CanvasController.h"

namespace {
// A tween of no length is over at once (rather than dividing by zero).
float progress(float elapsed, float duration) {
    return duration > 0.0f ? elapsed / duration : 1.0f;
}
}  // namespace

void NewUITweener::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("cc", cc);
    v.field("revealTime", revealTime);
    v.field("hideTime", hideTime);
    v.field("revealEasing", revealEasing);
    v.field("hideEasing", hideEasing);
    v.field("customShowCurve", customShowCurve);
    v.field("customHideCurve", customHideCurve);
}

void NewUITweener::awake() {
    if (!cc) cc = getComponentInParent<CanvasController>();
    CanvasController* c = cc.get();
    if (!c) {
        engine::log().warning("No CanvasController parent on UITweener!");
        return;
    }
    // The canvas stays up until the slowest of its hide tweens is done.
    c->canvasDisableOnHideTime = std::max(c->canvasDisableOnHideTime, hideTime);
}

void NewUITweener::update() {
    const CanvasController* c = cc.get();
    if (!c) return;
    if (c->show) {
        tween(true, c->showTransition ? showT() : 1.0f);
    } else {
        tween(false, c->hideTransition ? hideT() : 1.0f);
    }
}

float NewUITweener::easeInQuad(float t) {
    return t * t;
}
float NewUITweener::easeOutQuad(float t) {
    return t * (2.0f - t);
}
float NewUITweener::easeInOutQuad(float t) {
    return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
}
float NewUITweener::easeInCubic(float t) {
    return t * t * t;
}
float NewUITweener::easeOutCubic(float t) {
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}
float NewUITweener::easeInOutCubic(float t) {
    if (t < 0.5f) return 4.0f * t * t * t;
    const float u = 2.0f * t - 2.0f;
    return (t - 1.0f) * u * u + 1.0f;
}
float NewUITweener::easeInQuart(float t) {
    return t * t * t * t;
}
float NewUITweener::easeOutQuart(float t) {
    const float u = t - 1.0f;
    return 1.0f - u * u * u * u;
}
float NewUITweener::easeInOutQuart(float t) {
    if (t < 0.5f) return 8.0f * t * t * t * t;
    const float u = t - 1.0f;
    return 1.0f - 8.0f * u * u * u * u;
}

float NewUITweener::easeFormula(float t, Easing easing) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (easing) {
        case Easing::EaseInQuad:
            return easeInQuad(t);
        case Easing::EaseOutQuad:
            return easeOutQuad(t);
        case Easing::EaseInOutQuad:
            return easeInOutQuad(t);
        case Easing::EaseInCubic:
            return easeInCubic(t);
        case Easing::EaseOutCubic:
            return easeOutCubic(t);
        case Easing::EaseInOutCubic:
            return easeInOutCubic(t);
        case Easing::EaseInQuart:
            return easeInQuart(t);
        case Easing::EaseOutQuart:
            return easeOutQuart(t);
        case Easing::EaseInOutQuart:
            return easeInOutQuart(t);
        default:
            return t;
    }
}

float NewUITweener::easeT(float t, Easing easing) const {
    if (easing == Easing::CustomCurve) {
        const bool shown = cc && cc->show;
        return (shown ? customShowCurve : customHideCurve).evaluate(t);
    }
    return easeFormula(t, easing);
}

float NewUITweener::showT() const {
    const CanvasController* c = cc.get();
    if (!c) return 1.0f;
    return easeT(progress(std::max(0.0f, c->showTime - c->showDelay), revealTime), revealEasing);
}

float NewUITweener::hideT() const {
    const CanvasController* c = cc.get();
    if (!c) return 1.0f;
    return easeT(progress(c->hideTime, hideTime), hideEasing);
}
