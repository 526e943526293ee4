/*
 * Runs a pool of tween slots: a start call fills a slot and returns a TweenRef, whose chained
 * setters find the slot again through its handle, and update() then steps the active slots. A step
 * advances the clock, reads the start value once the delay has run out, interpolates, and writes
 * the result to the target or hands it to a callback. Slots are reused, so a handle pairs an index
 * with a generation, and release() changes the generation so that old handles miss. Callbacks may
 * start or stop tweens during the walk, so update() looks slots up by index each time.
 */
#include "platform/animation/Tween.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Reset.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/RectTransform.h"
#include "platform/media/Rendering.h"

namespace engine {

// Time left over from the delay is not lost. With delayLeft 0.1, dt 0.25 and duration 0.5,
// delayLeft falls to -0.15, so 0.15 s reaches the factor and moves it by 0.3.
bool TweenClock::advance(float dt) {
    if (delayLeft > 0.0f) {
        delayLeft -= dt;
        if (delayLeft > 0.0f) return false;
        dt = -delayLeft;  // the rest of the step runs the tween
        delayLeft = 0.0f;
    }
    // A duration of 0 or less counts as a full step, which avoids the division and ends the tween
    // at once. The clamp makes the last step land exactly on 1 or 0.
    const float step = duration > 0.0f ? dt / duration : 1.0f;
    factor = forward ? std::min(1.0f, factor + step) : std::max(0.0f, factor - step);
    return finished();
}

// TweenRef ---------------------------------------------------------------------------------

TweenRef& TweenRef::delay(float seconds) {
    // delayLeft is what counts down; delay keeps the full length for restart(). As in every setter
    // here, a handle whose tween has ended changes nothing.
    if (auto* s = pool_->slot(handle_)) s->clock.delay = s->clock.delayLeft = seconds;
    return *this;
}
TweenRef& TweenRef::ease(Ease curve) {
    if (auto* s = pool_->slot(handle_)) s->clock.curve = curve;
    return *this;
}
TweenRef& TweenRef::ease(std::string_view curveName) {
    if (auto c = easeByName(curveName)) ease(*c);
    return *this;
}
TweenRef& TweenRef::name(std::string_view tweenName) {
    if (auto* s = pool_->slot(handle_)) s->name.assign(tweenName);
    return *this;
}
TweenRef& TweenRef::from(Vec3 value) {
    if (auto* s = pool_->slot(handle_)) {
        s->from = value;
        // Keeps capture() from replacing this value with the target's current one.
        s->fromGiven = true;
    }
    return *this;
}
TweenRef& TweenRef::reversed() {
    // Both must change together: running backwards with the factor still at 0 would count as
    // finished on the first step.
    if (auto* s = pool_->slot(handle_)) s->clock.forward = false, s->clock.factor = 1.0f;
    return *this;
}
TweenRef& TweenRef::unscaled(bool on) {
    if (auto* s = pool_->slot(handle_)) s->clock.unscaled = on;
    return *this;
}
TweenRef& TweenRef::onUpdate(std::function<void(float)> fn) {
    if (auto* s = pool_->slot(handle_)) s->onUpdate = std::move(fn);
    return *this;
}
TweenRef& TweenRef::onComplete(std::function<void()> fn) {
    if (auto* s = pool_->slot(handle_)) s->onComplete = std::move(fn);
    return *this;
}

// Tweens -----------------------------------------------------------------------------------

Tweens::Tweens() {
    slots_.reserve(64);
    free_.reserve(64);
}

// Takes the most recently freed slot before growing the pool. The generation is left alone, since
// release() has already moved it on, and the callbacks were cleared there too.
TweenRef Tweens::start(TweenKind kind, GameObject* target, Vec3 to, float duration, bool relative) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.active = true;
    s.kind = kind;
    s.relative = relative;
    s.fromGiven = false;
    s.captured = false;
    s.clock = TweenClock{};
    s.clock.duration = duration;
    s.target = target;
    // Remembered apart from the reference, so that step() can tell a tween that never had a target
    // from one whose target is gone.
    s.hasTarget = target != nullptr;
    s.drive = Drive::None;
    s.driven.reset();
    s.from = {};
    s.to = to;
    s.name.clear();
    // update() raises pass_ before it walks the slots. A tween started inside pass 7 stores 7 and
    // is skipped there; one started between passes 7 and 8 also stores 7 and runs in pass 8.
    s.startedInPass = pass_;
    ++active_;
    return TweenRef(*this, TweenHandle{index, s.generation});
}

TweenRef Tweens::moveTo(GameObject* target, Vec3 to, float duration) {
    return start(TweenKind::Move, target, to, duration, false);
}
TweenRef Tweens::moveBy(GameObject* target, Vec3 by, float duration) {
    return start(TweenKind::Move, target, by, duration, true);
}
TweenRef Tweens::rotateTo(GameObject* target, float degrees, float duration) {
    return start(TweenKind::Rotate, target, {degrees, 0.0f, 0.0f}, duration, false);
}
TweenRef Tweens::rotateBy(GameObject* target, float degrees, float duration) {
    return start(TweenKind::Rotate, target, {degrees, 0.0f, 0.0f}, duration, true);
}
TweenRef Tweens::scaleTo(GameObject* target, Vec3 to, float duration) {
    return start(TweenKind::Scale, target, to, duration, false);
}
TweenRef Tweens::fadeTo(GameObject* target, float alpha, float duration) {
    return start(TweenKind::Fade, target, {alpha, 0.0f, 0.0f}, duration, false);
}
TweenRef Tweens::value(float from, float to, float duration, std::function<void(float)> fn,
                       GameObject* owner) {
    TweenRef r = start(TweenKind::Value, owner, {to, 0.0f, 0.0f}, duration, false);
    // Value tweens never go through capture(), so the start value has to be given here.
    r.from(from).onUpdate(std::move(fn));
    return r;
}

// An empty handle has generation 0, which no slot ever holds, so it finds nothing. The pointer
// holds only until slots_ grows.
Tweens::Slot* Tweens::slot(TweenHandle h) {
    if (h.index >= slots_.size()) return nullptr;
    Slot& s = slots_[h.index];
    return s.active && s.generation == h.generation ? &s : nullptr;
}
const Tweens::Slot* Tweens::slot(TweenHandle h) const {
    return const_cast<Tweens*>(this)->slot(h);
}

void Tweens::release(std::uint32_t index) {
    Slot& s = slots_[index];
    // Lets clear() pass every index. Without it a free slot would enter free_ twice and two later
    // tweens would share it.
    if (!s.active) return;
    s.active = false;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // 0 is the empty handle
    s.target.reset();
    s.driven.reset();
    s.onUpdate = nullptr;
    s.onComplete = nullptr;
    free_.push_back(index);
    --active_;
}

int Tweens::stop(std::string_view tweenName) {
    int n = 0;
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].active && slots_[i].name == tweenName) release(i), ++n;
    return n;
}
void Tweens::stop(TweenHandle h) {
    // The lookup matters: releasing by index alone could end a newer tween that has taken over the
    // slot.
    if (slot(h)) release(h.index);
}
void Tweens::stopAll(const GameObject* target) {
    // hasTarget keeps a null argument from matching value tweens that have no owner.
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].active && slots_[i].hasTarget && slots_[i].target.get() == target) release(i);
}
void Tweens::clear() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) release(i);
}
void Tweens::reverse(TweenHandle h) {
    // The factor stays where it is, so the way back takes only the time already run: at 0.3 of a 2
    // s tween it is 0.6 s.
    if (Slot* s = slot(h)) s->clock.forward = !s->clock.forward;
}
bool Tweens::running(TweenHandle h) const {
    return slot(h) != nullptr;
}
bool Tweens::running(std::string_view tweenName) const {
    return std::any_of(slots_.begin(), slots_.end(),
                       [&](const Slot& s) { return s.active && s.name == tweenName; });
}

// Runs once per tween, at its first step after the delay. It fixes drive and driven together, and
// write() relies on that pair for its casts.
bool Tweens::capture(Slot& s, GameObject& target) {
    Vec3 now{};
    switch (s.kind) {
        case TweenKind::Move:
            if (auto* rt = target.getComponent<RectTransform>()) {
                s.drive = Drive::AnchoredPosition;
                s.driven = rt;
                now = Vec3(rt->anchoredPosition);
            } else {
                s.drive = Drive::LocalPosition;
                now = target.transform().localPosition;
            }
            break;
        case TweenKind::Rotate:
            s.drive = Drive::Rotation;
            now = {target.transform().localRotation, 0.0f, 0.0f};
            break;
        case TweenKind::Scale:
            s.drive = Drive::Scale;
            now = target.transform().localScale;
            break;
        case TweenKind::Fade:
            if (auto* g = target.getComponent<CanvasGroup>()) {
                s.drive = Drive::GroupAlpha;
                s.driven = g;
                now.x = g->alpha;
            } else if (auto* gr = target.getComponent<Graphic>()) {
                s.drive = Drive::GraphicAlpha;
                s.driven = gr;
                now.x = gr->color.a;
            } else if (auto* sr = target.getComponent<SpriteRenderer>()) {
                s.drive = Drive::SpriteAlpha;
                s.driven = sr;
                now.x = sr->color.a;
            } else {
                return false;
            }
            break;
        case TweenKind::Value:
            return true;
    }
    // Turns the offset into an absolute end value, since step() interpolates between absolutes: by
    // (0, 2, 0) from (1, 1, 0) ends at (1, 3, 0).
    if (s.relative) s.to = now + s.to;
    if (!s.fromGiven) s.from = now;
    return true;
}

void Tweens::write(const Slot& s, GameObject& target, Vec3 v) {
    // Looked up at each write, so if the component goes while its object stays, the tween runs on
    // without writing.
    Component* c = s.driven.get();
    switch (s.drive) {
        case Drive::LocalPosition:
            target.transform().localPosition = v;
            break;
        case Drive::AnchoredPosition:
            if (c) static_cast<RectTransform*>(c)->anchoredPosition = v.xy();
            break;
        case Drive::Rotation:
            target.transform().localRotation = v.x;
            break;
        case Drive::Scale:
            target.transform().localScale = v;
            break;
        case Drive::GroupAlpha:
            if (c) static_cast<CanvasGroup*>(c)->alpha = v.x;
            break;
        case Drive::GraphicAlpha:
            if (c) static_cast<Graphic*>(c)->color.a = v.x;
            break;
        case Drive::SpriteAlpha:
            if (c) static_cast<SpriteRenderer*>(c)->color.a = v.x;
            break;
        case Drive::None:
            break;
    }
}

bool Tweens::step(std::uint32_t index, float scaledDt, float unscaledDt) {
    Slot& s = slots_[index];
    GameObject* target = s.target.get();
    if (s.hasTarget && (!target || target->destroyPending())) return false;  // its object is gone
    // The result is held back until the value is written, so that the last step still delivers the
    // end value.
    const bool done = s.clock.advance(s.clock.unscaled ? unscaledDt : scaledDt);
    if (s.clock.delaying()) return true;
    if (!s.captured) {
        s.captured = true;
        if (s.kind != TweenKind::Value && (!target || !capture(s, *target))) return false;
    }
    const float e = s.clock.eased();
    // From 2 to 6 with e at 0.25 gives 3. Nothing clamps e here, so a curve that overshoots 1
    // carries v past the end value.
    const Vec3 v = s.from + (s.to - s.from) * e;
    // target is not null here: without one, a tween of these kinds has already ended at the
    // capture step above.
    if (s.kind != TweenKind::Value) write(s, *target, v);
    if (s.onUpdate) {
        s.onUpdate(s.kind == TweenKind::Value ? v.x : e);  // may start tweens: slots_ may move
        if (!slots_[index].active) return true;            // it stopped itself
    }
    return !done;
}

void Tweens::update(float scaledDt, float unscaledDt) {
    // Tweens started during the pass wait for the next frame.
    ++pass_;
    // Slots appended by callbacks lie beyond n; the pass check below covers those that reuse a
    // freed slot.
    const std::uint32_t n = static_cast<std::uint32_t>(slots_.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!slots_[i].active || slots_[i].startedInPass == pass_) continue;
        const std::uint32_t generation = slots_[i].generation;
        if (step(i, scaledDt, unscaledDt)) continue;
        // The callback may have stopped this tween and started another in the same slot. Releasing
        // now would end the new one.
        if (slots_[i].generation != generation) continue;
        // Moved out because release() clears it. The slot is freed before the call, so the
        // callback can start a tween in it and no longer finds this one running.
        std::function<void()> done = std::move(slots_[i].onComplete);
        // A tween cut short because its target went away has an unfinished clock, so it gets no
        // completion call.
        const bool completed = slots_[i].clock.finished() && slots_[i].captured;
        release(i);
        if (completed && done) done();
    }
}

Tweens& tweens() {
    static Tweens pool;
    return pool;
}

namespace {
// Clearing keeps the slots and their generations, so handles held across a reset find nothing.
ResetHook resetTweens([] { tweens().clear(); });
}  // namespace

}  // namespace engine
