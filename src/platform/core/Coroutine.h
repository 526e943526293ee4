#pragma once
// Timed sequences as C++20 coroutines. A component starts one with startCoroutine(); inside,
//   co_await waitSeconds(1.5f);   // scaled game time
//   co_await nextFrame();
//   co_await waitEndOfFrame();
//   co_await otherTask();         // runs a nested sequence to its end
// The frame loop resumes them; they end with their owner.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/CoroutineSupport.h"
#include "platform/core/Object.h"

namespace engine {

class Component;
using CoroutineId = std::uint64_t;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Child, Until };

struct CoroutineState;

struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0.0;       // Seconds: game clock; RealSeconds: unscaled clock
    std::uint64_t frame = 0;  // frame in which the wait began
    std::uint64_t endOfFramePass = 0;
    std::shared_ptr<CoroutineState> child;
    std::function<bool()> predicate;
};

class Task {
  public:
    struct promise_type {
        Wait wait;
        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }  // no exceptions cross the frame loop
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, nullptr); }

    // Awaiting a task runs it as a nested sequence of the awaiting one's owner.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(std::coroutine_handle<promise_type> parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{release()}; }

  private:
    Handle handle_ = nullptr;
};

struct CoroutineState : std::enable_shared_from_this<CoroutineState> {
    CoroutineId id = 0;
    Task::Handle handle = nullptr;
    Ref<Component> owner;
    std::weak_ptr<CoroutineState> parent;  // nested: the sequence awaiting this one
    bool owned = false;
    bool done = false;
    ~CoroutineState() {
        if (handle) handle.destroy();
    }
};

namespace detail {
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) {
        h.promise().wait = std::move(wait);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the first later frame whose game clock has reached now + seconds.
detail::WaitAwaiter waitSeconds(float seconds);
// As waitSeconds, on the unscaled clock (runs while the time scale is 0).
detail::WaitAwaiter waitRealSeconds(float seconds);
detail::WaitAwaiter nextFrame();
detail::WaitAwaiter waitEndOfFrame();
// Resumes in the first later frame in which the predicate holds.
detail::WaitAwaiter waitUntil(std::function<bool()> predicate);

// Runs the engine's sequences. Owned by the Engine; one per process.
class Coroutines {
  public:
    CoroutineId start(Component* owner, Task task);
    void stop(CoroutineId id);
    void stopOwnedBy(const Component* owner);
    void stopAll();
    // Resumes the sequences waiting for seconds, the next frame, a predicate or a finished child.
    void resumeFramePhase();
    // Resumes the sequences waiting for the end of the frame.
    void resumeEndOfFramePhase();
    std::size_t running() const { return list_.size(); }
    std::uint64_t endOfFramePasses() const { return endOfFramePasses_; }

    // The sequence being resumed just now (nested tasks attach to its owner).
    CoroutineState* current() const { return current_; }
    std::shared_ptr<CoroutineState> startNested(Task::Handle child);

  private:
    bool resume(const std::shared_ptr<CoroutineState>& s);
    bool ready(const CoroutineState& s, bool endOfFramePass) const;
    // Marks the sequence and the nested ones it awaits as ended.
    static void end(CoroutineState& s);
    void resumeReady(bool endOfFramePass);
    void prune();

    std::vector<std::shared_ptr<CoroutineState>> list_;
    CoroutineState* current_ = nullptr;
    CoroutineId nextId_ = 1;
    std::uint64_t endOfFramePasses_ = 0;
};

}  // namespace engine
