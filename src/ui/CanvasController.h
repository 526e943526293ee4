#pragma once
// Base of the in-game canvases and of the menu pages: whether the canvas is shown, how long since
// the last show or hide, and whether that change asked for a transition, which the canvas
// tweeners read each frame to move their parts in and out.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class Canvas;
}  // namespace engine

class CanvasController : public engine::Component {
  public:
    bool showTransition = false;  // the last show asked for a transition
    bool hideTransition = false;  // the last hide did: the canvas stays up for its animation
    bool show = false;            // scene value: whether the canvas starts shown
    float showTime = 0.0f;        // seconds since the last show
    float showDelay = 0.0f;       // seconds the tweeners wait after a show
    float hideTime = 0.0f;        // seconds since the last hide
    // Above 0: the canvas is disabled this long after a hide (the tweeners raise it to their hide).
    float canvasDisableOnHideTime = 0.0f;
    engine::Ref<engine::Canvas> canvas;      // found when created
    engine::Ref<engine::Animator> animator;  // found when created; may be absent

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
    // The base step; a canvas with a step of its own overrides this and runs only its own.
    void update() override { baseStep(); }

    void showCanvas(bool transition);
    void hideCanvas(bool transition);
    // Drive the "show" flag of the animator, when there is one.
    void showAnimation();
    void hideAnimation();

    virtual void onShowingCanvas() {}
    virtual void onHidingCanvas() {}

    bool canvasEnabled() const;
    void setCanvasEnabled(bool enabled);

  protected:
    void baseStep();
};
