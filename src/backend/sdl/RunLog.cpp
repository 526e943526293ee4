/*
 * Keeps a line-by-line log on disk and can divert standard error into it for a while. Opening
 * shifts the older files up one number and then creates a fresh one; until that succeeds, writes
 * do nothing. A Quiet swaps descriptor 2 for a temporary file and publishes the saved terminal
 * descriptor, which toTerminal uses to get past the diversion.
 */
#include "backend/sdl/RunLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace backend {

namespace fs = std::filesystem;

namespace {

constexpr int kRunsKept = 3;  // this run and the two before it

std::ofstream& file() {
    static std::ofstream out;
    return out;
}

// The real terminal's descriptor while a Quiet is in force, otherwise -1.
int& terminalWhileQuiet() {
    static int fd = -1;
    return fd;
}

fs::path numbered(const fs::path& log, int n) {
    if (n == 0) return log;
    return log.parent_path() / ("tamberlo." + std::to_string(n) + ".log");
}

}  // namespace

std::string RunLog::path() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG path is invalid by the base directory rules.
    if (state && *state == '/') return std::string(state) + "/tamberlo/tamberlo.log";
    if (home && *home) return std::string(home) + "/.local/state/tamberlo/tamberlo.log";
    return {};
}

bool RunLog::open() {
    const fs::path log = path();
    if (log.empty()) return false;
    std::error_code ec;
    fs::create_directories(log.parent_path(), ec);
    // Runs from the oldest down, so each name is vacated before the next file takes it: .1 becomes
    // .2, then the current log becomes .1.
    for (int n = kRunsKept - 1; n > 0; --n) {
        // Only our own regular files are moved along; anything else there is left alone.
        if (fs::is_regular_file(fs::symlink_status(numbered(log, n - 1), ec)))
            fs::rename(numbered(log, n - 1), numbered(log, n), ec);
    }
    // Whatever still has the name was not a regular file or could not be renamed; opening with
    // trunc would overwrite it or follow a link.
    if (fs::exists(fs::symlink_status(log, ec))) return false;  // not ours to write through
    file().open(log, std::ios::out | std::ios::trunc);
    if (!file()) return false;
    const std::time_t now = std::time(nullptr);
    char stamp[64] = "";
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    file() << "tamberlo started " << stamp << '\n';
    file().flush();
    return true;
}

void RunLog::close() {
    if (file().is_open()) file().close();
}

void RunLog::write(const std::string& level, const std::string& text) {
    if (!file().is_open()) return;
    file() << level << ": " << text << '\n';
    file().flush();  // a crash keeps what came before it
}

void RunLog::toTerminal(const std::string& line) {
    const std::string text = line + "\n";
    if (terminalWhileQuiet() < 0) {
        std::fputs(text.c_str(), stderr);
        return;
    }
    // A write may take only part of the text, so the rest is retried from done; on an error the
    // remainder is dropped.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(terminalWhileQuiet(), text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

RunLog::Quiet::Quiet() {
    std::fflush(stderr);
    FILE* temp = std::tmpfile();
    if (!temp) return;
    // The duplicate keeps the temporary file alive after fclose closes the stream's own
    // descriptor.
    caught_ = ::dup(::fileno(temp));
    std::fclose(temp);
    saved_ = ::dup(STDERR_FILENO);
    if (caught_ < 0 || saved_ < 0 || ::dup2(caught_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) ::close(saved_);
        if (caught_ >= 0) ::close(caught_);
        saved_ = caught_ = -1;
        return;
    }
    terminalWhileQuiet() = saved_;
}

RunLog::Quiet::~Quiet() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    // Reset before saved_ is closed, so toTerminal goes back to stderr and never uses a closed
    // descriptor.
    terminalWhileQuiet() = -1;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    // The caught descriptor shares its offset with the redirected stderr and stands at the end of
    // the text, so it is rewound before reading.
    std::string text;
    ::lseek(caught_, 0, SEEK_SET);
    char buffer[4096];
    // A library that floods is cut short: the first lines tell what went wrong.
    for (ssize_t n; text.size() < (64u << 10) && (n = ::read(caught_, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(caught_);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) write("library", line);
}

}  // namespace backend
