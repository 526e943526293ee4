/*
 * Counts down by frame time, swapping four buttons on the way, and calls the registered
 * completions when time runs out. Show arms it by clearing done; until then update returns at
 * once, and it sets done again at the end. Completions stay registered after a run, so an owner
 * that wants a single call has to remove its own.
 */
#include "ui/legacy/ResumeCountdown.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/scene/Fields.h"
#include "ui/legacy/GUIElement.h"

void ResumeCountdown::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("three", three);
    v.field("two", two);
    v.field("one", one);
    v.field("go", go);
    v.field("done", done);
    v.field("countDownInSeconds", countDownInSeconds);
}

void ResumeCountdown::addCompletion(const void* key, std::function<void()> fn) {
    // Twice registered, one end would resume the game twice.
    removeCompletion(key);
    OnCompletionDelegate.push_back({key, std::move(fn)});
}

// A key that was never registered is simply not found, so nothing changes.
void ResumeCountdown::removeCompletion(const void* key) {
    std::erase_if(OnCompletionDelegate, [key](const Completion& c) { return c.key == key; });
}

void ResumeCountdown::Show() {
    // 0.3 + 4 * 0.5 makes 2.3 seconds: no button changes until 2.0 is passed, then each of the
    // four has half a second.
    countDownInSeconds = preWait + num * timePer;
    done = false;
}

void ResumeCountdown::update() {
    if (done) return;
    const float t = countDownInSeconds - engine::time().deltaTime;
    countDownInSeconds = t;
    const auto show = [](const engine::Ref<GameMenuButton>& b) {
        if (b) b->Show();
    };
    const auto hide = [](const engine::Ref<GameMenuButton>& b) {
        if (b) b->Hide();
    };
    // Open bounds: exactly 2, 1.5, 1 and 0.5 change nothing.
    if (t > 1.5f && t < 2.0f) {
        show(three);
    } else if (t > 1.0f && t < 1.5f) {
        hide(three);
        show(two);
    } else if (t > 0.5f && t < 1.0f) {
        hide(two);
        show(one);
    } else if (t > 0.0f && t < 0.5f) {
        hide(one);
        show(go);
    } else if (t <= 0.0f) {
        hide(go);
        // A callback may unregister itself (or others): call a copy.
        const std::vector<Completion> calls = OnCompletionDelegate;
        for (const Completion& c : calls)
            if (c.fn) c.fn();
        done = true;
    }
}
