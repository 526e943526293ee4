/*
 * Turns the show or hide clock of a canvas controller into an eased fraction and hands it to the
 * derived class's tween on each update. awake finds the controller, update picks the direction
 * from its show flag, and showT or hideT divides elapsed time by duration before easeT applies the
 * curve. Without a controller nothing is tweened.
 */
#include "ui/ingame/NewUITweener.h"

#include <algorithm>

#include "platform/animation/Easing.h"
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

// A derived class that overrides this has to call it, or cc may stay unset. Taking the maximum
// makes the order of the tweeners irrelevant: hide times of 0.4 and 1.0 on one canvas leave at
// least 1.0 whichever wakes first.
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

// There is no stop once a tween is complete: the end value is written again on each update, so a
// change made to the tweened property elsewhere is overwritten.
void NewUITweener::update() {
    const CanvasController* c = cc.get();
    if (!c) return;
    if (c->show) {
        // A controller without a transition gets t = 1 at once, which jumps straight to the end
        // value.
        tween(true, c->showTransition ? showT() : 1.0f);
    } else {
        tween(false, c->hideTransition ? hideT() : 1.0f);
    }
}

float NewUITweener::easeInQuad(float t) {
    return engine::ease(engine::Ease::InQuad, t);
}
float NewUITweener::easeOutQuad(float t) {
    return engine::ease(engine::Ease::OutQuad, t);
}
float NewUITweener::easeInOutQuad(float t) {
    return engine::ease(engine::Ease::InOutQuad, t);
}
float NewUITweener::easeInCubic(float t) {
    return engine::ease(engine::Ease::InCubic, t);
}
float NewUITweener::easeOutCubic(float t) {
    return engine::ease(engine::Ease::OutCubic, t);
}
float NewUITweener::easeInOutCubic(float t) {
    return engine::ease(engine::Ease::InOutCubic, t);
}
float NewUITweener::easeInQuart(float t) {
    return engine::ease(engine::Ease::InQuart, t);
}
float NewUITweener::easeOutQuart(float t) {
    return engine::ease(engine::Ease::OutQuart, t);
}
float NewUITweener::easeInOutQuart(float t) {
    return engine::ease(engine::Ease::InOutQuart, t);
}

engine::Ease NewUITweener::curveOf(Easing easing) {
    switch (easing) {
        case Easing::EaseInQuad:
            return engine::Ease::InQuad;
        case Easing::EaseOutQuad:
            return engine::Ease::OutQuad;
        case Easing::EaseInOutQuad:
            return engine::Ease::InOutQuad;
        case Easing::EaseInCubic:
            return engine::Ease::InCubic;
        case Easing::EaseOutCubic:
            return engine::Ease::OutCubic;
        case Easing::EaseInOutCubic:
            return engine::Ease::InOutCubic;
        case Easing::EaseInQuart:
            return engine::Ease::InQuart;
        case Easing::EaseOutQuart:
            return engine::Ease::OutQuart;
        case Easing::EaseInOutQuart:
            return engine::Ease::InOutQuart;
        // Easing::Linear has no case of its own and is also served here.
        default:
            return engine::Ease::Linear;
    }
}

float NewUITweener::easeFormula(float t, Easing easing) {
    return engine::ease(curveOf(easing), std::clamp(t, 0.0f, 1.0f));
}

float NewUITweener::easeT(float t, Easing easing) const {
    if (easing == Easing::CustomCurve) {
        // The curve follows the controller's current show flag, not which of showT and hideT is
        // calling. The two agree in update, which branches on the same flag.
        const bool shown = cc && cc->show;
        // t is passed on unclamped here, unlike in easeFormula, so it goes above 1 once the
        // elapsed time exceeds the duration.
        return (shown ? customShowCurve : customHideCurve).evaluate(t);
    }
    return easeFormula(t, easing);
}

float NewUITweener::showT() const {
    const CanvasController* c = cc.get();
    if (!c) return 1.0f;
    // The maximum holds the elapsed time at 0 during the delay. With showTime 0.75, showDelay 0.25
    // and revealTime 1.0 the progress is 0.5, which EaseInQuad turns into 0.25.
    return easeT(progress(std::max(0.0f, c->showTime - c->showDelay), revealTime), revealEasing);
}

float NewUITweener::hideT() const {
    const CanvasController* c = cc.get();
    if (!c) return 1.0f;
    // c->hideTime is the controller's elapsed time, while the plain hideTime is this tween's
    // duration: 0.3 of 0.6 seconds gives 0.5. No delay is subtracted when hiding.
    return easeT(progress(c->hideTime, hideTime), hideEasing);
}
