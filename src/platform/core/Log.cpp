/*
 * Stores log lines in order and hands each to the sink, then to the capture, where these are set.
 * The process shares one Log through log(), created on first use, and a hook registered during
 * static initialisation resets it on resetStatics().
 */
#include "platform/core/Log.h"

#include <algorithm>

#include "platform/core/Reset.h"

namespace engine {

void Log::write(LogLevel level, const std::string& text) {
    lines_.push_back({level, text});
    if (sink_) sink_(lines_.back());
    if (capture_) capture_(lines_.back());
}

std::vector<std::string> Log::texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

bool Log::contains(const std::string& text) const {
    return count(text) > 0;
}

// Compares whole texts: a line "ab" does not count for "a".
std::size_t Log::count(const std::string& text) const {
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

void Log::reset() {
    lines_.clear();
    sink_ = nullptr;
}

Log& log() {
    static Log instance;
    return instance;
}

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Message:
            return "message";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached for a value outside the three enumerators.
    return "message";
}

static ResetHook logReset([] { log().reset(); });

}  // namespace engine
