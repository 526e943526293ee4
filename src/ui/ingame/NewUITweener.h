#pragma once
// Base of the canvas tweeners: a part of a canvas that goes between its shown and hidden values
// with its canvas controller, eased. No state of its own beyond the shown values it records at
// start: its progress is the controller's showTime and hideTime.
#include <cstdint>

#include "platform/animation/Easing.h"
#include "platform/animation/KeyedCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CanvasController;

class NewUITweener : public engine::Component {
  public:
    enum class Easing : std::int32_t {
        CustomCurve = 0,
        Linear = 1,
        EaseInQuad = 2,
        EaseOutQuad = 3,
        EaseInOutQuad = 4,
        EaseInCubic = 5,
        EaseOutCubic = 6,
        EaseInOutCubic = 7,
        EaseInQuart = 8,
        EaseOutQuart = 9,
        EaseInOutQuart = 10,
    };

    engine::Ref<CanvasController> cc;  // found when created: on this object or a parent
    float revealTime = 1.0f;           // seconds of the show tween
    float hideTime = 1.0f;             // seconds of the hide tween
    Easing revealEasing = Easing::CustomCurve;
    Easing hideEasing = Easing::CustomCurve;
    engine::KeyedCurve customShowCurve;  // the identity on [0, 1] unless data says otherwise
    engine::KeyedCurve customHideCurve;

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
    void update() override;

    // No clamping of t, so a curve that overshoots carries the value past its end.
    static float LerpUnclamped(float from, float to, float t) { return to * t + (1.0f - t) * from; }
    float easeT(float t, Easing easing) const;
    float showT() const;
    float hideT() const;

    // The formulas without clamping: the game's one easing table.
    static float easeInQuad(float t);
    static float easeOutQuad(float t);
    static float easeInOutQuad(float t);
    static float easeInCubic(float t);
    static float easeOutCubic(float t);
    static float easeInOutCubic(float t);
    static float easeInQuart(float t);
    static float easeOutQuart(float t);
    static float easeInOutQuart(float t);
    // A formula easing at t clamped to [0, 1]; Linear for CustomCurve and unknown values.
    static float easeFormula(float t, Easing easing);
    // The table's curve for a formula easing; Linear for CustomCurve and unknown values.
    static engine::Ease curveOf(Easing easing);

  protected:
    // Sets the tweened property to LerpUnclamped(hidden, shown, t) when towardsShown, else to
    // LerpUnclamped(shown, hidden, t), per component or channel.
    virtual void tween(bool towardsShown, float t) = 0;
};
