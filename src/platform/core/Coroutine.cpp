/*
 * Drives the running sequences from a list of shared states. A co_await that suspends leaves a
 * Wait in the promise, and each frame phase resumes the sequences whose Wait ready() finds met. A
 * nested task gets a state of its own, and when its body ends, resume() goes straight on with the
 * sequence awaiting it. Stopping only marks a state done; prune() later drops it from the list.
 */
#include "platform/core/Coroutine.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace engine {

namespace {
Engine& eng() {
    return Engine::get();
}

// The clock a wait starts from: the fixed clock inside a fixed step, else the frame's clock.
double scaledNow() {
    return eng().time().inFixedTimeStep ? eng().fixedClock() : eng().gameClock();
}
}  // namespace

detail::WaitAwaiter waitSeconds(float seconds) {
    Wait w;
    w.kind = WaitKind::Seconds;
    w.until = scaledNow() + toDecimalDouble(seconds);
    // Lets ready() hold the sequence until a later frame, even when seconds is 0.
    w.frame = eng().time().frameCount;
    return {std::move(w)};
}

detail::WaitAwaiter waitRealSeconds(float seconds) {
    Wait w;
    w.kind = WaitKind::RealSeconds;
    w.until = eng().realClock() + toDecimalDouble(seconds);
    w.frame = eng().time().frameCount;
    return {std::move(w)};
}

detail::WaitAwaiter nextFrame() {
    Wait w;
    w.kind = WaitKind::NextFrame;
    w.frame = eng().time().frameCount;
    return {std::move(w)};
}

detail::WaitAwaiter waitEndOfFrame() {
    Wait w;
    w.kind = WaitKind::EndOfFrame;
    w.frame = eng().time().frameCount;
    // A wait begun at count 4 resumes in the pass that raises the count to 5. One begun inside
    // that pass stores 5 and waits for the next.
    w.endOfFramePass = eng().coroutines().endOfFramePasses();
    return {std::move(w)};
}

detail::WaitAwaiter waitUntil(std::function<bool()> predicate) {
    Wait w;
    w.kind = WaitKind::Until;
    w.frame = eng().time().frameCount;
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

bool Task::Awaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
    auto state = eng().coroutines().startNested(child);
    if (state->done) return false;  // finished at once: go on without suspending
    Wait w;
    w.kind = WaitKind::Child;
    w.child = std::move(state);
    // Set only after the child's first run. A child that finishes inside startNested() finds no
    // Child wait here, so resume() leaves the parent, which is still suspending, alone.
    parent.promise().wait = std::move(w);
    return true;
}

CoroutineId Coroutines::start(Component* owner, Task task) {
    auto s = std::make_shared<CoroutineState>();
    s->id = nextId_++;
    s->handle = task.release();
    s->owner = Ref<Component>(owner);
    s->owned = owner != nullptr;
    if (!s->handle) return 0;
    // Listed before it runs, so that a stop call from inside the body finds it.
    list_.push_back(s);
    resume(s);
    return s->id;
}

std::shared_ptr<CoroutineState> Coroutines::startNested(Task::Handle child) {
    auto s = std::make_shared<CoroutineState>();
    s->id = nextId_++;
    s->handle = child;
    if (current_) {
        s->owner = current_->owner;
        s->owned = current_->owned;
        // Weak, because the parent's Wait holds the child strongly and a strong link back would
        // keep both alive.
        s->parent = current_->weak_from_this();
    }
    list_.push_back(s);
    resume(s);
    return s;
}

bool Coroutines::resume(const std::shared_ptr<CoroutineState>& s) {
    if (s->done || !s->handle) return false;
    // Calls nest when a body starts another sequence, so the outer one is put back afterwards.
    CoroutineState* outer = current_;
    current_ = s.get();
    s->handle.promise().wait = Wait{};
    s->handle.resume();
    current_ = outer;
    if (s->handle.done()) {
        s->done = true;
        s->handle.destroy();
        // Cleared so that the state's destructor does not destroy the frame again.
        s->handle = nullptr;
        // The awaiting sequence goes on at once, as if the nested body had been written inline.
        if (auto p = s->parent.lock(); p && !p->done && p->handle) {
            const Wait& w = p->handle.promise().wait;
            if (w.kind == WaitKind::Child && w.child == s) resume(p);
        }
    }
    return true;
}

bool Coroutines::ready(const CoroutineState& s, bool endOfFramePass) const {
    const Wait& w = s.handle.promise().wait;
    const Time& t = eng().time();
    switch (w.kind) {
        case WaitKind::None:
            return !endOfFramePass && t.frameCount > w.frame;
        case WaitKind::Seconds:
            return !endOfFramePass && t.frameCount > w.frame &&
                   deadlineReached(eng().gameClock(), w.until);
        case WaitKind::RealSeconds:
            return !endOfFramePass && t.frameCount > w.frame &&
                   deadlineReached(eng().realClock(), w.until);
        case WaitKind::NextFrame:
            return !endOfFramePass && t.frameCount > w.frame;
        case WaitKind::Until:
            // The predicate comes last, so it is not called in the frame where the wait began.
            return !endOfFramePass && t.frameCount > w.frame && w.predicate();
        case WaitKind::Child:
            return !endOfFramePass && w.child->done;
        case WaitKind::EndOfFrame:
            return endOfFramePass && w.endOfFramePass < endOfFramePasses_;
    }
    return false;
}

void Coroutines::resumeFramePhase() {
    resumeReady(false);
}

void Coroutines::resumeEndOfFramePhase() {
    ++endOfFramePasses_;
    resumeReady(true);
}

void Coroutines::resumeReady(bool endOfFramePass) {
    // Sequences started during this pass wait for their own first wake-up.
    const std::size_t n = list_.size();
    for (std::size_t i = 0; i < n && i < list_.size(); ++i) {
        // A copy, since resuming may add to list_ and move its elements.
        auto s = list_[i];
        if (s->done) continue;
        if (s->owned && !s->owner) {
            s->done = true;
            continue;
        }
        if (ready(*s, endOfFramePass)) resume(s);
    }
    prune();
}

void Coroutines::prune() {
    list_.erase(std::remove_if(list_.begin(), list_.end(),
                               [](const std::shared_ptr<CoroutineState>& s) { return s->done; }),
                list_.end());
}

void Coroutines::end(CoroutineState& s) {
    // The frame is not destroyed here, because it may be the one running. A body that stops itself
    // goes on to its next wait and is not resumed; its frame is freed with the state.
    s.done = true;
    if (!s.handle) return;
    const Wait& w = s.handle.promise().wait;
    if (w.kind == WaitKind::Child && w.child && !w.child->done) end(*w.child);
}

void Coroutines::stop(CoroutineId id) {
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (list_[i]->id == id) end(*list_[i]);
    // While a sequence runs, the list is left as it is, and the prune() at the end of a pass drops
    // the marked states.
    if (!current_) prune();
}

void Coroutines::stopOwnedBy(const Component* owner) {
    for (std::size_t i = 0; i < list_.size(); ++i) {
        CoroutineState& s = *list_[i];
        // Sequences whose owner is already gone are ended along the way.
        if (s.owned && (s.owner.get() == owner || !s.owner)) end(s);
    }
    if (!current_) prune();
}

void Coroutines::stopAll() {
    // Nested sequences are in the list as well, so there is no need to follow children through
    // end().
    for (auto& s : list_) s->done = true;
    if (!current_) prune();
}

}  // namespace engine
