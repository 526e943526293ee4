#pragma once
// Routes the frame's input to the interface before the game sees it.
//
// Pointers: a touch that begins over a raycast target (topmost by canvas sort order, then by
// drawing order, which is sibling order) belongs to the interface until it ends: the press goes to
// the nearest PointerHandler at or above the target, and the game's input (Input::touches) never
// shows that touch. A touch that begins over no target is the game's. A press released over the
// same handler is a click; one that moves further than the drag threshold becomes a drag of the
// nearest drag handler (a scroll view) and clicks nothing. The mouse wheel goes to the nearest
// scroll handler above the target under the mouse; over no target nothing takes it.
//
// Keys: Escape or the controller's Start press the cancel button of the topmost enabled canvas
// whose cancel button can be pressed. When focusable selectables are on screen (interactable,
// visible, on a canvas that takes the keyboard), the arrows and Tab move the focus between them,
// Enter, Space or the controller's A press the focused one, and the game does not see those keys.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/interface/Selectable.h"

namespace engine {

class Button;
class Canvas;
class Component;
class GameObject;
struct InterfaceFrame;

enum class CancelResult {
    NoPress,       // Escape / Start were not pressed this frame
    Pressed,       // a cancel button was pressed
    NotPressable,  // enabled canvases name cancel buttons, none can be pressed now
    NoneNamed      // no enabled canvas names one (the desktop quits on this)
};

class EventSystem {
  public:
    // One frame of routing: the layout pass, then pointers, then keys. The engine calls it
    // right after the front end has fed the frame's input.
    void process();

    // The topmost raycast target under a screen point: its graphic's object, or nullptr.
    GameObject* raycast(Vec2 screen) const;

    // Keyboard / controller focus.
    Selectable* selected() const { return selected_.get(); }
    void setSelected(Selectable* s, bool visible = true);
    // The focus is drawn only once the keyboard or a controller has moved or used it.
    bool focusVisible() const { return focusVisible_ && selected_; }
    // Moves the focus as an arrow would; false when it did not move.
    bool move(MoveDirection direction);
    // Selectables the keyboard can reach now, in drawing order.
    const std::vector<Selectable*>& focusable();

    CancelResult lastCancel() const { return lastCancel_; }

    // The last button whose click ran its calls, as an object path ("" when none yet), and the
    // frame it was clicked in.
    const std::string& lastClickedPath() const { return lastClickedPath_; }
    std::uint64_t lastClickedFrame() const { return lastClickedFrame_; }
    void noteClick(const Button& button);
    void forgetClick() { lastClickedPath_.clear(); }

    // Pixels a press must move to become a drag: the one set, else one that grows with the
    // screen's density.
    float dragThreshold() const;
    // 0 goes back to the density default.
    void setDragThreshold(float pixels) { dragThresholdSet_ = pixels; }

    void reset();

  private:
    struct Pointer {
        int id = 0;
        bool taken = false;  // the interface has it
        Ref<Component> press;
        Ref<Component> drag;
        bool dragging = false;
        Vec2 pressPosition{};
        Vec2 last{};
    };
    bool layoutWanted() const;
    Pointer* pointer(int id);
    void pointers();
    void hover();
    void wheel();
    void keys();
    void refreshFocusable();
    enum class Wants { Press, Drag, Scroll };
    PointerHandler* handlerAbove(GameObject* hit, Wants wants, Component** owner) const;

    std::vector<Pointer> pointers_;
    Ref<Component> hovered_;
    Ref<Selectable> selected_;
    bool focusVisible_ = false;
    std::vector<Selectable*> focusable_;
    bool focusableStale_ = false;  // the last frame had nothing to route and was not laid out
    CancelResult lastCancel_ = CancelResult::NoPress;
    std::string lastClickedPath_;
    std::uint64_t lastClickedFrame_ = 0;
    float dragThresholdSet_ = 0.0f;
};

EventSystem& eventSystem();

}  // namespace engine
