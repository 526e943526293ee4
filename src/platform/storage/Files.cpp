#include "platform/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"

namespace engine {

namespace {

// Why a path that is there is not a file we read; empty when it is one.
std::string notReadable(const struct stat& st, std::size_t maxBytes) {
    if (S_ISDIR(st.st_mode)) return "is a directory";
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return "is larger than " + std::to_string(maxBytes) + " bytes";
    return {};
}

}  // namespace

bool readTextFile(const std::string& path, std::string& out, std::string& error,
                  std::size_t maxBytes) {
    const auto refuse = [&](const std::string& why) {
        error = path + ": " + why;
        return false;
    };
    const auto cannot = [&](int err) {
        return refuse(err == ENOENT ? "cannot be read"
                                    : std::string("cannot be read: ") + std::strerror(err));
    };
    // Looked at before it is opened: opening a FIFO blocks, opening some devices acts on them.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return cannot(errno);
    if (auto why = notReadable(st, maxBytes); !why.empty()) return refuse(why);

    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return cannot(errno);
    // The path may have been replaced in between.
    if (::fstat(fd, &st) != 0 || !notReadable(st, maxBytes).empty()) {
        const std::string why = notReadable(st, maxBytes);
        ::close(fd);
        return refuse(why.empty() ? "cannot be read" : why);
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return cannot(err);
        }
        if (got == 0) break;
        // Files that grow while read, or that report no size (/proc), stop at the cap too.
        if (text.size() + static_cast<std::size_t>(got) > maxBytes) {
            ::close(fd);
            return refuse("is larger than " + std::to_string(maxBytes) + " bytes");
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    out = std::move(text);
    return true;
}

bool writeTextFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            error = path + ": cannot be written";
            std::error_code ec;
            std::filesystem::remove(partial, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        error = path + ": cannot be written (" + ec.message() + ")";
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

std::string gameDataDir() {
    std::string dir;
    if (Engine::exists()) dir = Engine::get().dataDir();
    if (dir.empty()) dir = Engine::defaultDataDir();
    return dir.empty() ? std::string("data") : dir;
}

}  // namespace engine
