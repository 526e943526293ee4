/*
 * Routes touches, mouse and keys to the interface once per frame. process first decides whether a
 * layout is needed, then lays out the canvases, rebuilds the list of selectables that can take
 * focus, and handles pointers, hover, wheel and keys in that order. Hits are found by searching
 * the layout's items from the top down, and the event goes to the nearest handler at or above the
 * object hit. Touches and keys the interface uses are claimed on the input. Presses, drags, hover
 * and focus are kept between frames, so each use checks that the component is still there and
 * active.
 */
#include "platform/interface/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Reset.h"
#include "platform/core/Time.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/ScrollView.h"
#include "platform/media/Input.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine {

namespace {
bool isEnd(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}
// Gives null when the reference is empty or its component is inactive or disabled, so a handler
// switched off in the middle of a press gets no further events from it.
PointerHandler* asHandler(const Ref<Component>& c) {
    Component* p = c.get();
    return p && p->isActiveAndEnabled() ? dynamic_cast<PointerHandler*>(p) : nullptr;
}
}  // namespace

EventSystem& eventSystem() {
    static EventSystem instance;
    return instance;
}

static ResetHook eventSystemReset([] { eventSystem().reset(); });

// Assigning a fresh instance drops pointers, hover and focus at once, and no handler gets an up,
// end-drag or exit event.
void EventSystem::reset() {
    *this = EventSystem();
}

float EventSystem::dragThreshold() const {
    if (dragThresholdSet_ > 0.0f) return dragThresholdSet_;
    // The distance grows with the screen's density: 10 pixels up to 96 dpi, 20 at 192 dpi. A
    // positive value that was set is used as it is.
    return 10.0f * std::max(1.0f, input().screenDpi() / 96.0f);
}

void EventSystem::process() {
    lastCancel_ = CancelResult::NoPress;
    if (Canvas::all().empty() && pointers_.empty()) return;
    // When the layout is skipped, the focus list is marked stale, and focusable() rebuilds it if
    // someone asks.
    focusableStale_ = !layoutWanted();
    if (focusableStale_) return;
    // The order matters: the focus list is built from this layout, and pointers, hover and wheel
    // search its items. A layout from an earlier frame could hold objects that are gone.
    layoutInterface();
    refreshFocusable();
    pointers();
    hover();
    wheel();
    keys();
}

// Whether this frame's routing can do anything, and so needs the interface laid out: otherwise
// every step below would find nothing to do, and the pass is left to the drawing (in a level
// run headless, it was a fifth of the work).
bool EventSystem::layoutWanted() const {
    Input& in = input();
    // A mouse needs the layout even when it is still, because something may move under it and
    // change the hover.
    if (!pointers_.empty() || !in.allTouches().empty() || in.mousePresent()) return true;
    if (const Vec2 w = in.mouseScrollDelta(); w.x != 0.0f || w.y != 0.0f) return true;
    // A focus kept or just lost is checked against the layout; scroll views measure it.
    if (selected_ || focusVisible_ || ScrollView::count() > 0) return true;
    // Must contain each key that keys() reacts to. A key missing here would be ignored on frames
    // where nothing else asks for a layout.
    static constexpr Key kRouted[] = {
        Key::Escape,  Key::JoystickButton7, Key::LeftArrow, Key::RightArrow,
        Key::UpArrow, Key::DownArrow,       Key::Tab,       Key::Return,
        Key::Space,   Key::JoystickButton2};
    for (Key k : kRouted)
        if (in.keyDownRaw(k)) return true;
    return false;
}

// Goes through canvases and items in reverse drawing order, so the first match is the one seen on
// top. Graphics that are not raycast targets are passed over, and a clipped item is hit only
// inside its clip.
GameObject* EventSystem::raycast(Vec2 p) const {
    const InterfaceFrame& f = interfaceFrame();
    for (auto c = f.canvases.rbegin(); c != f.canvases.rend(); ++c) {
        // The decrement happens in the test, so an unsigned index never goes below first: with
        // first 12 and count 8, i runs from 19 down to 12.
        for (std::size_t i = c->first + c->count; i-- > c->first;) {
            const InterfaceItem& item = f.items[i];
            if (!item.raycast) continue;
            if (item.clipped && !item.clip.contains(p)) continue;
            if (item.rect->containsScreenPoint(p)) return item.graphic->gameObject();
        }
    }
    return nullptr;
}

// Climbs from the object hit, so a press on a button's label can reach the button. The component
// is handed back beside the handler because references and comparisons use the component. It is
// null when nobody takes the event.
PointerHandler* EventSystem::handlerAbove(GameObject* hit, Wants wants, Component** owner) const {
    *owner = nullptr;
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (!c->alive() || c->destroyPending() || !c->enabled()) continue;
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            const bool takes = h && (wants == Wants::Drag     ? h->wantsDrag()
                                     : wants == Wants::Scroll ? h->wantsScroll()
                                                              : h->wantsPress());
            if (takes) {
                *owner = c.get();
                return h;
            }
        }
    }
    return nullptr;
}

// The result points into pointers_ and is no longer valid once an entry is added or erased.
EventSystem::Pointer* EventSystem::pointer(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void EventSystem::pointers() {
    Input& in = input();
    // Pointers whose touch is gone (the input was reset) are released without a click.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [&](Pointer& p) {
                                       for (const Touch& t : in.allTouches())
                                           if (t.fingerId == p.id) return false;
                                       // The pressed handler still gets its up event and a running
                                       // drag its end, so neither is left waiting for a touch that
                                       // no longer exists.
                                       if (auto* h = asHandler(p.press)) h->onPointerUp({p.id});
                                       if (auto* h = asHandler(p.drag); h && p.dragging)
                                           h->onEndDrag({p.id});
                                       return true;
                                   }),
                    pointers_.end());
    // By index: a handler may reset the input.
    for (std::size_t i = 0; i < in.allTouches().size(); ++i) {
        // A copy, because the handlers called below may change the input's list.
        const Touch t = in.allTouches()[i];
        PointerEvent e{t.fingerId, t.position, t.deltaPosition, t.position};
        if (t.phase == TouchPhase::Began) {
            if (pointer(t.fingerId)) continue;  // already seen
            GameObject* hit = raycast(t.position);
            if (!hit) continue;  // the game's
            // Claimed even when no handler wants it, so a plain panel that is a raycast target
            // still keeps touches from the game behind it.
            in.claimTouch(t.fingerId);
            Pointer p;
            p.id = t.fingerId;
            p.taken = true;
            p.pressPosition = p.last = t.position;
            Component* owner = nullptr;
            PointerHandler* press = handlerAbove(hit, Wants::Press, &owner);
            p.press = owner;
            // Looked up apart from the press: for a button inside a scroll view, the button can
            // get the press and the scroll view the drag.
            handlerAbove(hit, Wants::Drag, &owner);
            p.drag = owner;
            pointers_.push_back(p);
            // Touching hides the focus mark but moves the selection to what was pressed, so the
            // arrows later go on from there.
            focusVisible_ = false;
            if (press) {
                if (auto* s = dynamic_cast<Selectable*>(press); s && s->isInteractable())
                    selected_ = s;
                press->onPointerDown(e);
            }
            continue;
        }
        Pointer* p = pointer(t.fingerId);
        if (!p) continue;
        e.pressPosition = p->pressPosition;
        // Measured from the last position handled here, so the steps passed to the handler add up
        // to the whole way from the press.
        e.delta = t.position - p->last;
        p->last = t.position;
        if (!isEnd(t.phase)) {
            // Measured from the press and not from the last frame, so slow movement counts too: at
            // a threshold of 10, moves of 6 and 5 pixels in one line start a drag at 11. The
            // pressed handler is then released and forgotten, so the end of a drag is never a
            // click.
            if (!p->dragging && p->drag &&
                Vec2::distance(t.position, p->pressPosition) >= dragThreshold()) {
                p->dragging = true;
                if (auto* h = asHandler(p->press)) h->onPointerUp(e);
                p->press.reset();
                if (auto* h = asHandler(p->drag)) h->onBeginDrag(e);
            }
            if (p->dragging && t.phase == TouchPhase::Moved)
                if (auto* h = asHandler(p->drag)) h->onDrag(e);
            continue;
        }
        // Copied and removed before the handlers run, since erasing invalidates p and the handlers
        // should find this pointer already gone.
        Pointer done = *p;
        pointers_.erase(pointers_.begin() + (p - pointers_.data()));
        if (done.dragging) {
            if (auto* h = asHandler(done.drag)) h->onEndDrag(e);
            continue;
        }
        PointerHandler* press = asHandler(done.press);
        if (!press) continue;
        press->onPointerUp(e);
        // A canceled touch releases the handler but does not click.
        if (t.phase != TouchPhase::Ended) continue;
        // A click needs the release over the same handler as the press.
        Component* owner = nullptr;
        handlerAbove(raycast(t.position), Wants::Press, &owner);
        if (owner == done.press.get()) press->onPointerClick(e);
    }
}

void EventSystem::hover() {
    Input& in = input();
    if (!in.mousePresent()) return;
    Component* owner = nullptr;
    handlerAbove(raycast(in.mousePosition()), Wants::Press, &owner);
    // Events are sent only when the handler under the mouse changes. Leaving for an empty place
    // gives an exit alone; otherwise the exit comes before the enter.
    if (owner == hovered_.get()) return;
    PointerEvent e{-1, in.mousePosition(), {}, in.mousePosition()};
    if (auto* h = asHandler(hovered_)) h->onPointerExit(e);
    hovered_ = owner;
    if (auto* h = asHandler(hovered_)) h->onPointerEnter(e);
}

void EventSystem::wheel() {
    Input& in = input();
    const Vec2 notches = in.mouseScrollDelta();
    if (notches.x == 0.0f && notches.y == 0.0f) return;
    Component* owner = nullptr;
    // The wheel looks for a handler that wants scrolling, so it passes over buttons and reaches
    // the scroll view around them.
    PointerHandler* h = handlerAbove(raycast(in.mousePosition()), Wants::Scroll, &owner);
    if (!h) return;
    PointerEvent e{-1, in.mousePosition(), {}, in.mousePosition()};
    e.scrollDelta = notches;
    h->onScroll(e);
}

namespace {
// Interactable and in sight: not faded out, not moved off the screen by an animation.
bool pressableNow(const InterfaceSelectable& s, Vec2 screenSize) {
    const Selectable* sel = s.selectable;
    // The alpha of the groups and that of the target graphic are tested separately, each against
    // 0.01. Without a target graphic only the groups count.
    if (!s.interactable || !sel->interactable || s.alpha <= 0.01f) return false;
    if (const Graphic* g = sel->targetGraphic.get(); g && g->color.a <= 0.01f) return false;
    const RectTransform* rt = sel->getComponent<RectTransform>();
    if (!rt || !rt->laidOut()) return false;
    // Being partly on the screen is enough: the part inside must have some width and height.
    const Rect b = rt->screenBounds().intersect({0.0f, 0.0f, screenSize.x, screenSize.y});
    return b.width > 0.0f && b.height > 0.0f;
}
}  // namespace

void EventSystem::refreshFocusable() {
    focusable_.clear();
    const InterfaceFrame& f = interfaceFrame();
    for (const InterfaceSelectable& s : f.selectables)
        if (s.canvas->keyboardFocus && pressableNow(s, f.screen))
            focusable_.push_back(s.selectable);
    // A selection that can no longer be focused is dropped, so keys() cannot submit something
    // hidden or disabled. This includes one pressed on a canvas whose keyboardFocus is off.
    if (Selectable* s = selected_.get();
        s && std::find(focusable_.begin(), focusable_.end(), s) == focusable_.end()) {
        selected_.reset();
        focusVisible_ = false;
    }
}

const std::vector<Selectable*>& EventSystem::focusable() {
    if (focusableStale_) {
        focusableStale_ = false;
        layoutInterface();
        refreshFocusable();
    }
    return focusable_;
}

void EventSystem::setSelected(Selectable* s, bool visible) {
    selected_ = s;
    focusVisible_ = visible && s;
}

// Returns whether the arrow did something. With nothing selected it picks the first entry in
// drawing order; a neighbour that is not in the focus list is refused and the selection stays.
bool EventSystem::move(MoveDirection direction) {
    Selectable* from = selected_.get();
    if (!from) {
        if (focusable_.empty()) return false;
        setSelected(focusable_.front());
        return true;
    }
    // A focus set by the game but not yet shown: the first arrow shows it where it is.
    if (!focusVisible_) {
        focusVisible_ = true;
        return true;
    }
    Selectable* to = from->findSelectable(direction);
    if (!to || std::find(focusable_.begin(), focusable_.end(), to) == focusable_.end()) {
        focusVisible_ = true;
        return false;
    }
    setSelected(to);
    return true;
}

void EventSystem::keys() {
    Input& in = input();
    // Cancel: the topmost canvas whose cancel button can be pressed now.
    if (in.keyDownRaw(Key::Escape) || in.keyDownRaw(Key::JoystickButton7)) {
        // Both keys are claimed before any button is looked for, so the game does not get them
        // even if no canvas names a cancel button.
        in.claimKey(Key::Escape);
        in.claimKey(Key::JoystickButton7);
        const InterfaceFrame& f = interfaceFrame();
        bool named = false;
        lastCancel_ = CancelResult::NoneNamed;
        for (auto c = f.canvases.rbegin(); c != f.canvases.rend(); ++c) {
            Button* b = c->canvas->cancelButton.get();
            if (!b) continue;
            named = true;
            const auto it =
                std::find_if(f.selectables.begin(), f.selectables.end(),
                             [b](const InterfaceSelectable& s) { return s.selectable == b; });
            // The press comes last in the test, so only a button in sight is pressed. If it is not
            // found, not pressable or press() returns false, the search goes on with the canvas
            // below.
            if (it != f.selectables.end() && pressableNow(*it, f.screen) && b->press()) {
                lastCancel_ = CancelResult::Pressed;
                break;
            }
        }
        // Tells a cancel button that exists but could not be pressed from the case where no canvas
        // has one.
        if (named && lastCancel_ != CancelResult::Pressed) lastCancel_ = CancelResult::NotPressable;
    }
    // With nothing to focus, the arrows, Tab and the rest stay unclaimed and belong to the game.
    if (focusable_.empty()) return;
    static constexpr Key kNav[] = {
        Key::LeftArrow, Key::RightArrow, Key::UpArrow, Key::DownArrow,
        Key::Tab,       Key::Return,     Key::Space,   Key::JoystickButton2};
    bool any = false;
    for (Key k : kNav)
        if (in.keyDownRaw(k)) {
            in.claimKey(k);
            any = true;
        }
    if (!any) return;
    // Arrows pressed in the same frame are applied one after the other, each from where the
    // previous one ended.
    if (in.keyDownRaw(Key::LeftArrow)) move(MoveDirection::Left);
    if (in.keyDownRaw(Key::RightArrow)) move(MoveDirection::Right);
    if (in.keyDownRaw(Key::UpArrow)) move(MoveDirection::Up);
    if (in.keyDownRaw(Key::DownArrow)) move(MoveDirection::Down);
    // Goes through the list in drawing order and wraps: in a list of A, B, C, Tab on C gives A.
    // With nothing selected the search ends at end(), which also gives the first.
    if (in.keyDownRaw(Key::Tab)) {
        auto it = std::find(focusable_.begin(), focusable_.end(), selected_.get());
        setSelected(it == focusable_.end() || std::next(it) == focusable_.end() ? focusable_.front()
                                                                                : *std::next(it));
    }
    if (in.keyDownRaw(Key::Return) || in.keyDownRaw(Key::Space) ||
        in.keyDownRaw(Key::JoystickButton2)) {
        // With nothing selected, the key only selects the first entry; it takes another press to
        // submit it.
        if (Selectable* s = selected_.get()) {
            focusVisible_ = true;
            s->submit();
        } else {
            setSelected(focusable_.front());
        }
    }
}

// Keeps the button's path and the frame number, not a reference, so the record does not depend on
// the button staying alive.
void EventSystem::noteClick(const Button& button) {
    lastClickedPath_ = objectPath(*button.gameObject());
    lastClickedFrame_ = time().frameCount;
}

}  // namespace engine
