#pragma once
// The engine log: message, warning and error lines. Tests capture them and compare texts exactly.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Message, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class Log {
  public:
    void message(const std::string& text) { write(LogLevel::Message, text); }
    void warning(const std::string& text) { write(LogLevel::Warning, text); }
    void error(const std::string& text) { write(LogLevel::Error, text); }
    void write(LogLevel level, const std::string& text);

    // Every line since the last reset (or clear), in order.
    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> texts() const;
    bool contains(const std::string& text) const;
    std::size_t count(const std::string& text) const;
    void clear() { lines_.clear(); }

    // Called for each line as it is written (the programs echo lines to stderr with it).
    void setSink(std::function<void(const LogLine&)> sink) { sink_ = std::move(sink); }

    // Also called for each line, and kept across reset(): the in-game log viewer's capture,
    // installed once per process.
    void setCapture(std::function<void(const LogLine&)> capture) { capture_ = std::move(capture); }

    void reset();

  private:
    std::vector<LogLine> lines_;
    std::function<void(const LogLine&)> sink_;
    std::function<void(const LogLine&)> capture_;
};

Log& log();
const char* toString(LogLevel level);

}  // namespace engine
