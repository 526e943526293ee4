/*
 * Captures log lines in a bounded cache, shows them in an in-game viewer and switches debug
 * controls on and off. installCapture routes the log to ApplicationOnLogMessageReceived, which
 * fills the cache whether or not a viewer exists and passes the line on to one that is open.
 * ToggleUI rebuilds the list from the cache on opening; after that, new lines add single entries
 * through addEntry and layOut. The cache is static, while shown_ belongs to the viewer and refers
 * to the entry objects on screen. Separately, DebugToggle passes its value to DebugUIManager.
 */
#include "toolkit/DebugLog.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Selectable.h"
#include "platform/interface/TextLabel.h"
#include "platform/media/Input.h"
#include "platform/scene/SceneLoader.h"

namespace Orvik {

std::deque<DebugLogManager::LogMessage> DebugLogManager::cachedDebugLogs;

namespace {
engine::ResetHook debugLogReset([] { DebugLogManager::resetStatics(); });

// Captured lines become Error, Warning or Log; Assert and Exception do not arise here. The return
// after the switch covers values outside the enumeration.
int typeOf(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Error:
            return DebugLogManager::Error;
        case engine::LogLevel::Warning:
            return DebugLogManager::Warning;
        case engine::LogLevel::Message:
            return DebugLogManager::Log;
    }
    return DebugLogManager::Log;
}
}  // namespace

void DebugLogManager::resetStatics() {
    cachedDebugLogs.clear();
}

void DebugLogManager::installCapture() {
    engine::log().setCapture([](const engine::LogLine& line) {
        // Adding an entry may itself log (a missing template): those lines are not captured.
        static bool capturing = false;
        if (capturing) return;
        capturing = true;
        // Captured lines carry no trace, so an empty one is stored.
        ApplicationOnLogMessageReceived(line.text, "", typeOf(line.level));
        capturing = false;
    });
}

void DebugLogManager::describe(engine::FieldVisitor& v) {
    Singleton::describe(v);
    v.field("button", button);
    v.field("logPrefab", logPrefab);
    v.field("content", content);
    v.field("parent", parent);
    v.field("touchCount", touchCount);
}

void DebugLogManager::awake() {
    Singleton::awake();
    // The viewer starts hidden. Until it is opened, lines go to the cache alone.
    if (content) content->setActive(false);
    if (button) button->gameObject()->setActive(false);
}

void DebugLogManager::update() {
    // Five fingers down at once open or close the viewer, once per gesture.
    const auto& touches = engine::input().allTouches();
    // A touchCount of 0 or less turns the gesture off. Without that test, no fingers at all would
    // count as enough.
    const bool down = touchCount > 0 && static_cast<int>(touches.size()) >= touchCount;
    if (down && !fingersDown_) ToggleUI();
    fingersDown_ = down;
}

void DebugLogManager::ApplicationOnLogMessageReceived(const std::string& condition,
                                                      const std::string& stackTrace, int type) {
    cachedDebugLogs.push_back({condition, stackTrace, type});
    while (cachedDebugLogs.size() > MaxLength) cachedDebugLogs.pop_front();
    // Every log line comes here: no search of the scene for a viewer that is not there.
    DebugLogManager* viewer = Registered();
    // A closed viewer needs no entry now, since ToggleUI replays the cache when it opens.
    if (viewer && viewer->content && viewer->content->activeSelf())
        viewer->addEntry(cachedDebugLogs.back());
}

void DebugLogManager::ToggleUI() {
    if (!content) return;
    content->setActive(!content->activeSelf());
    if (button) button->gameObject()->setActive(content->activeSelf());
    if (!content->activeSelf()) return;
    // Old entries must go before the replay, or lines kept from the last opening would appear
    // twice. shown_ is cleared with them because it refers to those same objects.
    if (parent) Extensions::DestroyChildren(parent->transform());
    shown_.clear();
    // The cache runs from oldest to newest and addEntry puts each entry in front, so the newest
    // line ends up on top.
    for (const LogMessage& m : cachedDebugLogs) addEntry(m);
}

void DebugLogManager::Close() {
    if (content) content->setActive(false);
    if (button) button->gameObject()->setActive(false);
}

std::string DebugLogManager::entryText(const LogMessage& m) {
    std::string trace = m.StackTrace;
    // When the trace has no line break, find returns npos and substr keeps the whole trace.
    if (m.Type != Error && m.Type != Exception) trace = trace.substr(0, trace.find('\n'));
    std::string text = m.Condition;
    text.append("\n").append(trace);
    // The line break added above means there is at least one character, so size() - 1 cannot wrap
    // round. "Lost" with an empty trace becomes "Lost" and a break, and this cuts the break off
    // again.
    text.resize(std::min(MaxTextLength, text.size() - 1));
    return text;
}

void DebugLogManager::addEntry(const LogMessage& m) {
    if (logPrefab.empty() || !parent) return;
    const int last = static_cast<int>(logPrefab.size()) - 1;
    // With fewer templates than types the last one serves the rest: given three templates,
    // Exception (4) uses index 2. The empty list was turned away above, so last is at least 0.
    const auto& prefab = logPrefab[static_cast<std::size_t>(std::clamp(m.Type, 0, last))];
    engine::GameObject* entry = engine::instantiate(prefab.name, {}, 0.0f, &parent->transform());
    if (!entry) return;
    if (auto* label = entry->getComponentInChildren<engine::TextLabel>(true))
        label->text = entryText(m);
    shown_.push_front(entry);
    // The view keeps no more than the cache does.
    while (shown_.size() > MaxLength) {
        // The oldest entry is at the back. Its reference is tested first, as the object may
        // already be gone; the slot is dropped either way.
        if (shown_.back()) engine::Engine::get().destroy(shown_.back().get());
        shown_.pop_back();
    }
    layOut();
}

// Newest on top: each entry below the one after it, and the list as tall as its entries.
void DebugLogManager::layOut() {
    float y = 0.0f;
    for (const auto& e : shown_) {
        auto* rt = e ? e->getComponent<engine::RectTransform>() : nullptr;
        if (!rt) continue;
        // Entries 30, 20 and 40 high get y = 0, -30 and -50, and the list becomes 90 high. An
        // entry that is gone or has no RectTransform takes up no room.
        rt->anchoredPosition.y = -y;
        y += rt->sizeDelta.y;
    }
    // parent needs no test here: addEntry is the only caller and returns early when it is unset.
    if (auto* list = parent->getComponent<engine::RectTransform>()) list->sizeDelta.y = y;
}

engine::GameObject* createDiagnostics() {
    if (DebugLogManager* existing = DebugLogManager::Registered()) return existing->gameObject();
    engine::GameObject* overlay = engine::instantiate("debug/Diagnostics");
    if (overlay) engine::Engine::get().dontDestroyOnLoad(overlay);
    return overlay;
}

void DebugUIManager::describe(engine::FieldVisitor& v) {
    Singleton::describe(v);
    v.field("debugRoot", debugRoot);
    v.field("debugControls", debugControls);
}

void DebugUIManager::start() {
    if (debugRoot) debugRoot->setActive(false);
}

void DebugUIManager::Toggle(bool active) {
    // Acts on the listed controls alone and skips empty references; debugRoot keeps its state.
    for (const auto& o : debugControls)
        if (o) o->setActive(active);
}

void DebugToggle::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("toggle", toggle);
}

void DebugToggle::onEnable() {
    // SetListener replaces what was there, so enabling the component again does not stack a second
    // listener. The manager is looked up when the value changes, not now, so it need not exist
    // yet.
    Extensions::SetListener(toggle.get(), [](bool value) {
        if (DebugUIManager* m = DebugUIManager::Instance()) m->Toggle(value);
    });
}

}  // namespace Orvik
