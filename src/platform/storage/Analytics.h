#pragma once
// The analytics service: named events with integer entries. Nothing leaves the machine; each event
// is written to the engine log as one line and kept for whoever wants to read it back.
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, int>> entries;  // in the order they were given

    // The value of an entry, or fallback when the event has none of that name.
    int entry(const std::string& key, int fallback = 0) const;
    bool has(const std::string& key) const;
    // "analytics victory world=1 level=8 score=400", the line the log receives.
    std::string line() const;
};

class Analytics {
  public:
    void logEvent(const std::string& name, std::vector<std::pair<std::string, int>> entries);

    // Every event since the last reset, in order.
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    // The last event of that name, or nullptr.
    const AnalyticsEvent* last(const std::string& name) const;

    void reset() { events_.clear(); }

  private:
    std::vector<AnalyticsEvent> events_;
};

Analytics& analytics();

}  // namespace engine
