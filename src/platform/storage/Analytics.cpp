/*
 * Keeps each event in an in-memory list and writes it to the log as one line; lookups read that
 * same list, which grows until a reset empties it.
 */
#include "platform/storage/Analytics.h"

#include "platform/core/Log.h"
#include "platform/core/Reset.h"

namespace engine {

int AnalyticsEvent::entry(const std::string& key, int fallback) const {
    // With a key given twice, the first entry wins.
    for (const auto& [k, v] : entries)
        if (k == key) return v;
    return fallback;
}

bool AnalyticsEvent::has(const std::string& key) const {
    for (const auto& e : entries)
        if (e.first == key) return true;
    return false;
}

std::string AnalyticsEvent::line() const {
    std::string out = "analytics " + name;
    for (const auto& [k, v] : entries) out += " " + k + "=" + std::to_string(v);
    return out;
}

void Analytics::logEvent(const std::string& name,
                         std::vector<std::pair<std::string, int>> entries) {
    events_.push_back({name, std::move(entries)});
    // Built from the stored event, as entries has been moved from by now.
    log().message(events_.back().line());
}

// Searches from the newest back. The pointer is into events_, so use it before the next logEvent
// or reset.
const AnalyticsEvent* Analytics::last(const std::string& name) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

Analytics& analytics() {
    static Analytics instance;
    return instance;
}

static ResetHook analyticsReset([] { analytics().reset(); });

}  // namespace engine
