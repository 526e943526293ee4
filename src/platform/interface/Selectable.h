#pragma once
// What answers pointer presses and the keyboard or controller focus: buttons and toggles, and
// the interface the event system calls on them (and on scroll views).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scene/Fields.h"

namespace engine {

class Graphic;

struct PointerEvent {
    int pointerId = 0;     // the touch's finger id
    Vec2 position{};       // screen pixels, origin bottom left
    Vec2 delta{};          // since the last event of this pointer
    Vec2 pressPosition{};  // where it went down
    Vec2 scrollDelta{};    // wheel notches, for onScroll
};

// Implemented by components that take pointer events. The event system gives a press to the
// nearest handler at or above the object hit that wantsPress(), a drag to the nearest that
// wantsDrag(). A drag that starts takes the pointer from the press: the press is released
// without a click. The mouse wheel goes to the nearest handler under the mouse that wantsScroll().
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual bool wantsPress() const { return false; }
    virtual bool wantsDrag() const { return false; }
    virtual bool wantsScroll() const { return false; }
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
    virtual void onScroll(const PointerEvent&) {}
};

enum class NavigationMode { Automatic, Explicit, None };
enum class MoveDirection { Left, Right, Up, Down };

// Base of buttons and toggles: interactable, its colour tints, and its focus neighbours.
class Selectable : public Component, public PointerHandler {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by the state; the object's own graphic when empty
    Rgba normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Rgba highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};  // hovered or focused
    Rgba pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Rgba disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;  // seconds of real time from one tint to the next
    // Automatic: the neighbour in each direction is found from the layout; Explicit: only the
    // named ones; None: focus does not leave it.
    NavigationMode navigation = NavigationMode::Automatic;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;

    void describe(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Interactable here and in every canvas group above, on an active object.
    bool isInteractable() const;
    // The neighbour focus moves to (nullptr: none).
    Selectable* findSelectable(MoveDirection direction) const;
    // What Enter, Space or the controller's A do on the focused one.
    virtual void submit() {}

    bool wantsPress() const override { return true; }
    void onPointerEnter(const PointerEvent&) override { hovered_ = true; }
    void onPointerExit(const PointerEvent&) override { hovered_ = false; }
    void onPointerDown(const PointerEvent&) override { pressed_ = true; }
    void onPointerUp(const PointerEvent&) override { pressed_ = false; }

    enum class State { Normal, Highlighted, Pressed, Disabled };
    State currentState() const;
    bool hovered() const { return hovered_; }
    bool focused() const;

  protected:
    Graphic* tintedGraphic() const;
    void applyTint(bool instant);

  private:
    bool hovered_ = false;
    bool pressed_ = false;
    Rgba from_{};
    Rgba to_{};
    float fade_ = 1.0f;  // 0..1 through the fade to to_
    bool tinted_ = false;
};

class Button : public Selectable {
  public:
    std::vector<OperationCall> onClick;
    // Called after the data's calls, for code that listens.
    std::vector<std::function<void()>> listeners;

    void describe(FieldVisitor& v) override;

    // Does what a click does, if the button can be pressed; false when it could not.
    bool press();
    void submit() override { press(); }
    void onPointerClick(const PointerEvent&) override { press(); }
};

class Toggle : public Selectable {
  public:
    bool isOn = true;
    Ref<Graphic> graphic;  // the mark shown while on
    // Operations that take a bool and are given none receive the new state.
    std::vector<OperationCall> onValueChanged;
    std::vector<std::function<void(bool)>> listeners;

    void describe(FieldVisitor& v) override;
    void start() override;

    // Sets the state; notify false changes it without calling anyone.
    void setIsOn(bool on, bool notify = true);
    void submit() override;
    void onPointerClick(const PointerEvent&) override { submit(); }

  private:
    void showMark();
};

}  // namespace engine
