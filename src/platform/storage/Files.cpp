#include "platform/storage/Files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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

bool resolveWriteTarget(const std::string& path, std::string& target, std::string& error) {
    const auto refuse = [&](const std::string& why) {
        error = path + ": " + why;
        return false;
    };
    if (path.empty()) return refuse("cannot be written (no file name)");
    struct stat st {};
    target = path;
    if (::lstat(path.c_str(), &st) != 0) return true;  // a new file
    if (S_ISLNK(st.st_mode)) {
        // The user's link stays a link: the file it names is the one written.
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) return refuse("cannot be written: it is a link to nothing that exists");
        target = real;
        std::free(real);
        if (::stat(target.c_str(), &st) != 0) return refuse("cannot be written");
    }
    if (S_ISDIR(st.st_mode)) return refuse("is a directory");
    if (!S_ISREG(st.st_mode)) return refuse("is not a regular file");
    return true;
}

namespace {

constexpr std::string_view kTemporaryInfix = ".tamberlo-partial-";

// mkstemp in the target's folder (O_EXCL: a planted link at the name is never followed), locked
// for as long as the write runs, so that a cleaner never takes it for a leftover. -1 with errno.
int createLockedTemporary(const std::string& target, std::string& name) {
    const std::string pattern = target + std::string(kTemporaryInfix) + "XXXXXX";
    // A cleaner in another process may remove the file before we hold its lock; then the name
    // is gone and we take another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string buffer = pattern;
        const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat mine {};
        struct stat named {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &mine) == 0 &&
            ::lstat(buffer.c_str(), &named) == 0 && mine.st_ino == named.st_ino &&
            mine.st_dev == named.st_dev) {
            name = buffer;
            return fd;
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

bool writeAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

mode_t modeFor(const std::string& target, unsigned newFileMode) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 0777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // Whatever the mask, the writer can read back what it wrote (the browser's file system
    // starts with a mask that would leave the store unreadable).
    return (static_cast<mode_t>(newFileMode) & ~mask & 0777) | S_IRUSR | S_IWUSR;
}

void syncFolder(const std::string& target) {
    const std::string folder = std::filesystem::path(target).parent_path().string();
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;  // some file systems refuse this; the rename stands all the same
    ::fsync(dir);
    ::close(dir);
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         const AtomicWrite& how) {
    std::string target;
    if (!resolveWriteTarget(path, target, error)) return false;
    std::string tmp;
    const int fd = createLockedTemporary(target, tmp);
    if (fd < 0) {
        error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fchmod(fd, modeFor(target, how.newFileMode)) == 0;
    if (ok && how.durable) ok = ::fsync(fd) == 0;
    // Renamed while still open and locked.
    if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
    const int err = errno;
    if (!ok) ::unlink(tmp.c_str());
    ::close(fd);
    if (!ok) {
        error = path + ": cannot be written (" + std::strerror(err) + ")";
        return false;
    }
    if (how.durable) syncFolder(target);
    return true;
}

bool writeTextFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    return writeFileAtomically(path, text, error);
}

bool isAtomicWriteTemporary(const std::string& name, const std::string& targetName) {
    const std::string prefix = targetName + std::string(kTemporaryInfix);
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string gameDataDir() {
    std::string dir;
    if (Engine::exists()) dir = Engine::get().dataDir();
    if (dir.empty()) dir = Engine::defaultDataDir();
    return dir.empty() ? std::string("data") : dir;
}

}  // namespace engine
