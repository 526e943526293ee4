/*
 * Keeps labels showing frame rate, process memory and running time, and requests a frame rate from
 * the engine. The three periodic counters work alike: start finds the label and launches run, a
 * coroutine that waits for frequency seconds, takes a reading and hands the text to show. Their
 * loops end when the component is found inactive or disabled after an update. TimeText has no loop
 * and changes when UpdateText is called.
 */
#include "toolkit/Counters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/Fields.h"
#include "toolkit/Format.h"

namespace Orvik {

namespace {
// A label given in data, else the first among the children.
void findLabel(engine::Component& c, engine::Ref<engine::TextLabel>& text) {
    if (!text) text = c.getComponentInChildren<engine::TextLabel>(true);
}
void describeCounter(engine::FieldVisitor& v, float& frequency, std::string& format,
                     engine::Ref<engine::TextLabel>& text) {
    v.field("frequency", frequency);
    v.field("format", format);
    v.field("text", text);
}
void show(const engine::Ref<engine::TextLabel>& text, const std::string& value) {
    // A missing label is passed over, and an unchanged text is not assigned again.
    if (engine::TextLabel* label = text.get(); label && label->text != value) label->text = value;
}
}  // namespace

int FPSCounter::shownIndex(int fps) {
    // The result is a valid index into textStrings for rates beyond the table too: 144 gives 119,
    // and -5 gives 5.
    return std::clamp(std::abs(fps), 0, MaxFpsShown - 1);
}

void FPSCounter::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    describeCounter(v, frequency, format, text);
}

void FPSCounter::start() {
    findLabel(*this, text);
    // The table must be full before run starts, because run indexes it without checking its size.
    textStrings.resize(MaxFpsShown);
    for (int i = 0; i < MaxFpsShown; ++i)
        textStrings[static_cast<std::size_t>(i)] = formatComposite(format, {std::to_string(i)});
    startCoroutine(run());
}

engine::Task FPSCounter::run() {
    engine::Engine& engine = engine::Engine::get();
    while (isActiveAndEnabled()) {
        // Frame count and clock are read together before the wait, so the rate is an average over
        // the whole period and not the length of one frame.
        const std::uint64_t frames = engine.time().frameCount;
        const double since = engine.realClock();
        co_await engine::waitSeconds(frequency);
        const double seconds = engine.realClock() - since;
        const double elapsed = static_cast<double>(engine.time().frameCount - frames);
        // 30 frames in 0.5 s give 60. If the clock has not moved, the rate is 0 instead of a
        // division by zero.
        framesPerSec_ = seconds > 0.0 ? static_cast<int>(std::lround(elapsed / seconds)) : 0;
        show(text, textStrings[static_cast<std::size_t>(shownIndex(framesPerSec_))]);
    }
}

void MemoryCounter::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    describeCounter(v, frequency, format, text);
}

void MemoryCounter::start() {
    findLabel(*this, text);
    startCoroutine(run());
}

void MemoryCounter::residentMegabytes(long& resident, long& peak) {
    // Both start at 0 and stay so where the file cannot be opened, as on systems without /proc:
    // the loop then reads no line.
    resident = peak = 0;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        const bool rss = line.starts_with("VmRSS:"), hwm = line.starts_with("VmHWM:");
        // Both prefixes are six characters long. atol skips the blanks after them and stops at the
        // unit, so 204800 kB gives 200.
        if (rss || hwm) (rss ? resident : peak) = std::atol(line.c_str() + 6) / 1024;  // kB
    }
}

engine::Task MemoryCounter::run() {
    while (isActiveAndEnabled()) {
        co_await engine::waitSeconds(frequency);
        long resident = 0, peak = 0;
        residentMegabytes(resident, peak);
        show(text, formatComposite(format, {std::to_string(resident), std::to_string(peak)}));
    }
}

void TimeCounter::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    describeCounter(v, frequency, format, text);
}

void TimeCounter::start() {
    findLabel(*this, text);
    startCoroutine(run());
}

std::string TimeCounter::compose(const std::string& format, double seconds) {
    // Negative times count as 0. 3725 s is 62 whole minutes and 5 s; the minutes wrap at 60 to 2,
    // and the default format shows "02m:05s".
    const long whole = static_cast<long>(std::floor(std::max(0.0, seconds)));
    return formatComposite(format, {std::to_string(whole / 60 % 60), std::to_string(whole % 60)});
}

engine::Task TimeCounter::run() {
    while (isActiveAndEnabled()) {
        co_await engine::waitSeconds(frequency);
        show(text, compose(format, engine::Engine::get().realClock()));
    }
}

void TimeText::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("text", text);
    v.field("format", format);
    v.field("max", max);
}

void TimeText::start() {
    findLabel(*this, text);
    prepare();
}

void TimeText::prepare() {
    // Costs nothing once enough texts exist, and returns here for a max of 0 or less. UpdateText
    // calls it as well, so the table is there even if start has not run yet.
    if (static_cast<int>(strings.size()) >= max) return;
    strings.assign(static_cast<std::size_t>(std::max(0, max)), std::string());
    for (int i = 0; i < max; ++i) strings[static_cast<std::size_t>(i)] = formatNumber(i, format);
}

void TimeText::UpdateText(int time) {
    prepare();
    const std::string value = time >= 0 && time < static_cast<int>(strings.size())
                                  ? strings[static_cast<std::size_t>(time)]
                                  : formatNumber(time, format);
    show(text, value);
}

void TargetFPS::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("targetFramerate", targetFramerate);
}

void TargetFPS::awake() {
    engine::time().targetFrameRate = targetFramerate;
}

}  // namespace Orvik
