#pragma once
// The in-game log viewer and the switch for debug controls.
#include <deque>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Fields.h"
#include "toolkit/ABehaviour.h"

namespace engine {
class Button;
class Toggle;
struct LogLine;
}  // namespace engine

namespace Orvik {

class DebugLogManager : public Singleton<DebugLogManager> {
  public:
    // The engine's log levels as the viewer numbers them (one entry template per level).
    enum LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
    struct LogMessage {
        std::string Condition;
        std::string StackTrace;
        int Type = Log;
    };
    static constexpr std::size_t MaxLength = 200;  // cached entries
    static constexpr std::size_t MaxTextLength = 15000;
    static std::deque<LogMessage> cachedDebugLogs;  // oldest first

    engine::Ref<engine::Button> button;
    std::vector<engine::TemplateRef> logPrefab;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> parent;
    int touchCount = 5;  // fingers down at once that open the viewer

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
    void update() override;

    void ToggleUI();
    void Close();

    // The capture: every line of the log comes here once it is installed.
    static void ApplicationOnLogMessageReceived(const std::string& condition,
                                                const std::string& stackTrace, int type);
    static void installCapture();
    // What an entry shows: the message, a line break and the trace (only its first line below
    // errors), without its last character, at most 15000 characters.
    static std::string entryText(const LogMessage& m);
    static void resetStatics();

  private:
    void addEntry(const LogMessage& m);
    void layOut();
    std::deque<engine::Ref<engine::GameObject>> shown_;  // newest first
    bool fingersDown_ = false;
};

// The developer's overlay (data/templates/debug/Diagnostics.json: counters, the debug switch and
// the log viewer), made once and kept across scene loads; the same one on later calls. Nullptr
// when the template is missing or broken (the loader logs why).
engine::GameObject* createDiagnostics();

class DebugUIManager : public Singleton<DebugUIManager> {
  public:
    engine::Ref<engine::GameObject> debugRoot;
    std::vector<engine::Ref<engine::GameObject>> debugControls;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void Toggle(bool active);
};

class DebugToggle : public engine::Component {
  public:
    engine::Ref<engine::Toggle> toggle;

    void describe(engine::FieldVisitor& v) override;
    void onEnable() override;
};

}  // namespace Orvik
