/*
 * Keeps the engine's drag threshold in step with the screen and can feed random taps into the
 * engine's input. The threshold is written again on every update, so a value typed into the tuning
 * field takes effect without further calls. The tap module hangs on the engine's input hook
 * instead of its own update, and so runs wherever the engine calls that hook.
 */
#include "toolkit/InputTuning.h"

#include <charconv>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reset.h"
#include "platform/interface/EventSystem.h"
#include "platform/interface/TextLabel.h"
#include "platform/media/Input.h"
#include "platform/scene/Fields.h"
#include "toolkit/Counters.h"

namespace Orvik {

EventSystem::Platform EventSystem::platform = EventSystem::Platform::Desktop;

// A base of 7 at 320 dpi gives 14. At 80 dpi the scaled value rounds to 4, so the base of 7 wins;
// a reported density of 0 also yields the base.
int EventSystem::densityThreshold(int base, float dpi) {
    const float scaled = static_cast<float>(base) * dpi / static_cast<float>(OneDPIScreen);
    return std::max(base, static_cast<int>(std::lround(scaled)));
}

bool EventSystem::IsBackButtonDown() {
    return engine::input().keyDownRaw(engine::Key::Escape);
}

void EventSystem::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("dragThresholdAndroid", dragThresholdAndroid);
    v.field("dragThresholdWindows", dragThresholdWindows);
}

void EventSystem::apply() const {
    switch (platform) {
        case Platform::WindowsStoreArm:
            // This platform takes its pixel value as it is, without density scaling.
            engine::eventSystem().setDragThreshold(static_cast<float>(dragThresholdWindows));
            break;
        case Platform::Android:
        case Platform::Desktop:
            engine::eventSystem().setDragThreshold(static_cast<float>(
                densityThreshold(dragThresholdAndroid, engine::input().screenDpi())));
            break;
        // The engine's own threshold stays as it was.
        case Platform::Other:
            break;
    }
}

void OrvikInputModule::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("fakeIt", fakeIt);
    v.field("delayBetweenfakeInput", delayBetweenfakeInput);
}

// Does nothing until game time has passed delayUntilNext. Both touch phases are handed over in one
// call, at the same position. The next wait is a random share of the maximum: at time 10, a draw
// of 0.25 with a delay of 1 makes the next tap due after 10.25.
void OrvikInputModule::feed(engine::Input& input, float time) {
    if (!fakeIt || !isActiveAndEnabled() || time <= delayUntilNext) return;
    randomMousePos = {static_cast<float>(input.screenWidth()) * random_.value(),
                      static_cast<float>(input.screenHeight()) * random_.value()};
    input.touch(kFingerId, randomMousePos, engine::TouchPhase::Began);
    input.touch(kFingerId, randomMousePos, engine::TouchPhase::Ended);
    delayUntilNext = time + random_.value() * delayBetweenfakeInput;
    ++taps_;
}

OrvikInputModule* OrvikInputModule::installRandomTaps(engine::Engine& engine, std::uint64_t seed,
                                                      float delay) {
    engine::GameObject* o = engine.createObject("OrvikInputModule");
    engine.dontDestroyOnLoad(o);
    auto* module = o->addComponent<OrvikInputModule>();
    module->fakeIt = true;
    module->delayBetweenfakeInput = delay;
    module->seed(seed);
    // The hook can outlive the module, so it holds a Ref and skips the feed once the module is
    // gone.
    engine::Ref<OrvikInputModule> ref(module);
    // The earlier hook is moved into the new one and runs first. Each further install wraps
    // another layer and adds another module.
    engine.inputHook = [before = std::move(engine.inputHook), ref, &engine] {
        if (before) before();
        if (OrvikInputModule* m = ref.get()) m->feed(engine::input(), engine.time().time);
    };
    return module;
}

void AndroidDragTresholdInput::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("field", field);
    v.field("actual", actual);
    v.field("eventSystem", eventSystem);
}

void AndroidDragTresholdInput::onEnable() {
    if (!eventSystem) eventSystem = engine::Engine::get().findObjectOfType<EventSystem>();
    // The field shows the stored base at 160 dpi, while the label updated below shows the
    // threshold in force after scaling.
    if (field && eventSystem) field->text = std::to_string(eventSystem->dragThresholdAndroid);
}

void AndroidDragTresholdInput::update() {
    gameObject()->setActive(EventSystem::platform == EventSystem::Platform::Android);
    if (actual)
        actual->UpdateText(static_cast<int>(std::lround(engine::eventSystem().dragThreshold())));
}

// The whole text must parse: "12px" stops before the end and is ignored, as are an empty text, a
// leading space or plus sign, and a number too large for int.
void AndroidDragTresholdInput::UpdateThreshold(const std::string& text) {
    int value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !eventSystem) return;
    eventSystem->dragThresholdAndroid = value;
}

}  // namespace Orvik
