/*
 * Scrolls a content rectangle inside a view by changing the content's anchoredPosition. Drag and
 * wheel events move it directly, while update() runs each frame to measure the drag's speed, then
 * glide or spring the content once it is released. All of them lean on bounds(), which expresses
 * content and view in the view's space, and on overshoot(), which gives the correction back to an
 * end. The velocity and the spring speed are shared state, so whatever places the content outright
 * clears both.
 */
#include "platform/interface/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/interface/Canvas.h"
#include "platform/scene/Fields.h"

namespace engine {

namespace {
// The critically damped spring the content rides back on (seconds to settle: smoothTime).
float smoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    float out = springStep(current, target, speed, smoothTime, dt);
    if ((target - current > 0.0f) == (out > target)) {  // never overshoot
        out = target;
        speed = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}
// Past the end the content follows the finger less and less.
float rubber(float overStretch, float viewSize) {
    // The result grows with the stretch but stays below viewSize: in a view of 400, a stretch of
    // 100 shows as about 48. The sign follows overStretch.
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0.0f ? -1.0f : 1.0f);
}
}  // namespace

void ScrollView::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("content", content);
    v.field("viewport", viewport);
    v.field("horizontal", horizontal);
    v.field("vertical", vertical);
    v.field("movementType", movementType);
    v.field("elasticity", elasticity);
    v.field("inertia", inertia);
    v.field("decelerationRate", decelerationRate);
    v.field("scrollSensitivity", scrollSensitivity);
}

RectTransform* ScrollView::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return getComponent<RectTransform>();
}

// Fails until both rectangles have been laid out, and callers must then leave c and v unread. The
// content's corners go through screen space into the view's space, so differing scales or
// rotations still compare.
bool ScrollView::bounds(Rect& c, Rect& v) const {
    RectTransform* vt = view();
    RectTransform* ct = content.get();
    if (!vt || !ct || !vt->laidOut() || !ct->laidOut()) return false;
    v = vt->rect();
    const Affine2 toView = vt->localToScreen().inverse() * ct->localToScreen();
    const Rect r = ct->rect();
    const Vec2 pts[4] = {toView.apply(r.min()), toView.apply({r.x, r.yMax()}),
                         toView.apply(r.max()), toView.apply({r.xMax(), r.y})};
    Vec2 lo = pts[0], hi = pts[0];
    for (const Vec2& p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Moved since the pass (the content's parent is taken to be the view, unscaled).
    const Vec2 moved = ct->anchoredPosition - ct->resolvedAnchoredPosition();
    lo += moved;
    hi += moved;
    // Content smaller than the view spans it, about the content's pivot.
    const Vec2 pivot = ct->pivot;
    // Content 60 wide in a view of 100 with pivot 0.5 gains 20 on each side. The result is
    // therefore at least as large as the view, which overshoot() and the normalized position count
    // on.
    if (hi.x - lo.x < v.width) {
        const float d = v.width - (hi.x - lo.x);
        lo.x -= d * pivot.x;
        hi.x += d * (1.0f - pivot.x);
    }
    if (hi.y - lo.y < v.height) {
        const float d = v.height - (hi.y - lo.y);
        lo.y -= d * pivot.y;
        hi.y += d * (1.0f - pivot.y);
    }
    c = Rect::fromMinMax(lo, hi);
    return true;
}

// Tests the content as if it had already moved by delta, and returns what must be added to close a
// gap at an end. With a view from 0 to 100 and content starting at 20 after the move, off.x is
// -20. Axes that do not scroll give 0.
Vec2 ScrollView::overshoot(Vec2 delta) const {
    Vec2 off{};
    if (movementType == ScrollMovement::Unrestricted) return off;
    Rect c, v;
    if (!bounds(c, v)) return off;
    const Vec2 lo = c.min() + delta, hi = c.max() + delta;
    if (horizontal) {
        if (lo.x > v.x)
            off.x = v.x - lo.x;
        else if (hi.x < v.xMax())
            off.x = v.xMax() - hi.x;
    }
    if (vertical) {
        if (lo.y > v.y)
            off.y = v.y - lo.y;
        else if (hi.y < v.yMax())
            off.y = v.yMax() - hi.y;
    }
    return off;
}

// Pointer positions are pixels but anchoredPosition is in the units of the content's parent, so at
// a scale of 2 a drag of 100 pixels moves 50 units.
float ScrollView::unitsPerPixel() const {
    const RectTransform* ct = content.get();
    if (!ct) return 1.0f;
    const Transform* p = ct->transform().parent();
    const RectTransform* prt = p ? p->gameObject()->getComponent<RectTransform>() : nullptr;
    const float s = prt && prt->laidOut() ? prt->localToScreen().scale() : 1.0f;
    return s > 0.0f ? 1.0f / s : 1.0f;
}

void ScrollView::onBeginDrag(const PointerEvent& e) {
    RectTransform* ct = content.get();
    if (!ct) return;
    dragging_ = true;
    // Catching the content stops any glide or spring, so the drag starts from rest.
    velocity_ = {};
    springSpeed_ = {};
    dragStartPointer_ = e.position;
    dragStartContent_ = ct->anchoredPosition;
}

void ScrollView::onDrag(const PointerEvent& e) {
    RectTransform* ct = content.get();
    if (!dragging_ || !ct) return;
    // Measured from the start of the drag rather than from the last event, so after overstretching
    // the content meets the same point under the finger again when it returns.
    const Vec2 moved = (e.position - dragStartPointer_) * unitsPerPixel();
    Vec2 pos = dragStartContent_ + Vec2{horizontal ? moved.x : 0.0f, vertical ? moved.y : 0.0f};
    const Vec2 off = overshoot(pos - ct->anchoredPosition);
    // This puts the content exactly at the end; the elastic case then gives back part of the
    // excess. With off.x at -100 in a view of 400, it ends about 48 past the end instead of 100.
    pos += off;
    if (movementType == ScrollMovement::Elastic) {
        Rect c, v;
        if (bounds(c, v)) {
            if (off.x != 0.0f) pos.x -= rubber(off.x, v.width);
            if (off.y != 0.0f) pos.y -= rubber(off.y, v.height);
        }
    }
    ct->anchoredPosition = pos;
}

void ScrollView::onEndDrag(const PointerEvent&) {
    // The velocity is kept, since update() glides on with it.
    dragging_ = false;
}

void ScrollView::onScroll(const PointerEvent& e) {
    RectTransform* ct = content.get();
    if (!ct || dragging_) return;
    // Turning the wheel away shows what lies above; on a view that scrolls only sideways,
    // turning it toward the user shows what lies to the right. A tilt moves sideways.
    Vec2 step{-e.scrollDelta.x, -e.scrollDelta.y};
    if (horizontal && !vertical) {
        if (std::fabs(e.scrollDelta.y) > std::fabs(e.scrollDelta.x)) step.x = e.scrollDelta.y;
        step.y = 0.0f;
    } else if (vertical && !horizontal) {
        if (std::fabs(e.scrollDelta.x) > std::fabs(e.scrollDelta.y)) step.y = e.scrollDelta.x;
        step.x = 0.0f;
    }
    Vec2 pos = ct->anchoredPosition + step * scrollSensitivity;
    // A wheel cannot hold the content past an end, so nothing would pull it back: it stops there.
    pos += overshoot(pos - ct->anchoredPosition);
    ct->anchoredPosition = pos;
    // Without this an earlier glide would carry on from where the wheel put the content.
    velocity_ = {};
    springSpeed_ = {};
}

void ScrollView::update() {
    RectTransform* ct = content.get();
    if (!ct) return;
    // Unscaled time keeps the view moving while the game's time is slowed or stopped.
    const float dt = time().unscaledDeltaTime;
    // The drag speed below divides by dt.
    if (dt <= 0.0f) return;
    Vec2 pos = ct->anchoredPosition;
    if (!dragging_) {
        const Vec2 off = overshoot({});
        float* p[2] = {&pos.x, &pos.y};
        float* vel[2] = {&velocity_.x, &velocity_.y};
        float* spring[2] = {&springSpeed_.x, &springSpeed_.y};
        const float o[2] = {off.x, off.y};
        for (int a = 0; a < 2; ++a) {
            // Each axis is handled alone, so one can spring back while the other glides. The
            // spring takes over the glide's velocity and hands its own back, which keeps the
            // motion continuous where they meet, and it runs even with inertia off.
            if (movementType == ScrollMovement::Elastic && o[a] != 0.0f) {
                *spring[a] = *vel[a];
                *p[a] = smoothDamp(*p[a], *p[a] + o[a], *spring[a], elasticity, dt);
                if (std::fabs(*spring[a]) < 1.0f) *spring[a] = 0.0f;
                *vel[a] = *spring[a];
            } else if (inertia) {
                *vel[a] *= std::pow(decelerationRate, dt);
                // The decay uses pow with dt, so decelerationRate is the share of speed left after
                // one second whatever the frame rate: at 0.1, 600 becomes 60. Below 1 unit per
                // second the glide ends, as the decay alone would never reach zero.
                if (std::fabs(*vel[a]) < 1.0f) *vel[a] = 0.0f;
                *p[a] += *vel[a] * dt;
            } else {
                *vel[a] = 0.0f;
            }
        }
        if (!horizontal) {
            velocity_.x = 0.0f;
            pos.x = ct->anchoredPosition.x;
        }
        if (!vertical) {
            velocity_.y = 0.0f;
            pos.y = ct->anchoredPosition.y;
        }
        // Must come before the position is written, because overshoot() takes the move relative to
        // the current anchoredPosition.
        if (movementType == ScrollMovement::Clamped) pos += overshoot(pos - ct->anchoredPosition);
        ct->anchoredPosition = pos;
    } else if (inertia) {
        const Vec2 v = (pos - lastContent_) / dt;
        // Smooths jittery drag speeds: at 60 frames per second each frame contributes a sixth, and
        // from 0.1 s upward the new speed replaces the old.
        velocity_ = lerp(velocity_, v, std::min(1.0f, dt * 10.0f));
    }
    // Recorded while idle too, so the first frame of a drag measures one frame's movement and not
    // the distance since the last drag.
    lastContent_ = ct->anchoredPosition;
}

Vec2 ScrollView::normalizedPosition() const {
    Rect c, v;
    if (!bounds(c, v)) return {};
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        // Nothing can scroll here, and the division below would be by zero.
        if (cSize <= vSize) return vMin > cMin ? 1.0f : 0.0f;
        // 0 is the left or bottom end and 1 the right or top: content 300 wide starting at -50 in
        // a view from 0 to 100 gives 50 / 200 = 0.25.
        return (vMin - cMin) / (cSize - vSize);
    };
    return {axis(c.x, c.width, v.x, v.width), axis(c.y, c.height, v.y, v.height)};
}

void ScrollView::setNormalizedPosition(Vec2 n) {
    RectTransform* ct = content.get();
    if (!ct) return;
    Rect c, v;
    if (!bounds(c, v)) {
        layoutInterface();  // not laid out yet: measure now
        if (!bounds(c, v)) return;
    }
    // Finds where the content's low edge belongs and adds the difference from where it is: for
    // 0.25 with content 300 and view 100 that edge goes to -50. Values outside 0 to 1 are not
    // clamped, and both axes move even if scrolling is off for one.
    ct->anchoredPosition.x += v.x - n.x * std::max(0.0f, c.width - v.width) - c.x;
    ct->anchoredPosition.y += v.y - n.y * std::max(0.0f, c.height - v.height) - c.y;
    velocity_ = {};
    springSpeed_ = {};
}

}  // namespace engine
