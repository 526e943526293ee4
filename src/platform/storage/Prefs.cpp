#include "platform/storage/Prefs.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/storage/Files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int err) {
    return std::strerror(err);
}

// Keys go into a JSON file, which holds only valid UTF-8.
bool validUtf8(const std::string& s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

enum class ReadResult { Ok, Missing, Unusable, Refused, Unreadable, Broken };

// Reads the whole store. Missing: nothing there. Unusable: the path cannot even be looked at
// (a parent that is a file, no permission). Refused: something that is not a regular file,
// which is not ours to read or move. Unreadable: a regular file we may not (or cannot) read.
// Broken: one far larger than a store. why says why.
ReadResult readFile(const std::string& path, std::string& text, std::string& why) {
    // Looked at before it is opened: opening a FIFO blocks, opening a device acts on it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        why = "cannot be looked at: " + errnoText(errno);
        return ReadResult::Unusable;
    }
    const auto notRegular = [&](const struct stat& s) {
        why = S_ISDIR(s.st_mode) ? "is a directory" : "is not a regular file";
        return ReadResult::Refused;
    };
    if (!S_ISREG(st.st_mode)) return notRegular(st);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        why = "cannot be opened: " + errnoText(errno);
        return ReadResult::Unreadable;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // replaced in between
        ::close(fd);
        return notRegular(st);
    }
    const std::string tooLarge = "is larger than " + std::to_string(kMaxPrefsBytes) + " bytes";
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxPrefsBytes) {
        ::close(fd);
        why = tooLarge;
        return ReadResult::Broken;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            why = "cannot be read: " + errnoText(errno);
            ::close(fd);
            return ReadResult::Unreadable;
        }
        if (got == 0) break;
        if (text.size() + static_cast<std::size_t>(got) > kMaxPrefsBytes) {  // it grew
            ::close(fd);
            why = tooLarge;
            return ReadResult::Broken;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ReadResult::Ok;
}

// Renames from to to unless to exists; false with errno EEXIST when it does.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // The file system cannot refuse by itself: look first.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Moves a broken store to path.broken-<unix time>, with a counter when that name is taken.
bool moveAside(const std::string& path, std::string& movedTo, std::string& why) {
    const std::string base = path + ".broken-" + std::to_string(std::time(nullptr));
    for (int counter = 0; counter < 1000; ++counter) {
        const std::string target = counter == 0 ? base : base + "-" + std::to_string(counter);
        if (renameNoReplace(path, target)) {
            movedTo = target;
            return true;
        }
        if (errno != EEXIST) {
            why = errnoText(errno);
            return false;
        }
    }
    why = "every name for it is taken";
    return false;
}

// A save that was killed between writing its temporary file and renaming it leaves the file
// behind. A save in flight holds a lock on its file until the rename, so a file whose lock we
// can take has no writer left. Only names our own writer makes are looked at.
void removeStaleTemporaries(const std::string& path) {
    const fs::path store(path);
    const std::string folder = store.parent_path().empty() ? "." : store.parent_path().string();
    const std::string storeName = store.filename().string();
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!isAtomicWriteTemporary(name, storeName)) continue;
        const std::string full = folder + "/" + name;
        struct stat st {};
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const int fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(full.c_str());
        ::close(fd);
    }
    ::closedir(d);
}

// Saves of one store by several processes take turns on a lock of the store's folder (a lock
// file would be one more file beside the user's). -1 when the folder cannot be opened.
int lockFolderOf(const std::string& target) {
    const std::string folder = fs::path(target).parent_path().string();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

}  // namespace

bool Prefs::parseText(const std::string& text, std::map<std::string, int>& out, std::string& why) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        why = "is not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        why = "is not a JSON object";
        return false;
    }
    for (const auto& [key, value] : doc.items()) {
        // Booleans and fractions are not integers; neither is a number beyond 32 bits.
        const bool fits =
            (value.is_number_integer() && value.is_number_unsigned() &&
             value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)) ||
            (value.is_number_integer() && !value.is_number_unsigned() &&
             value.get<std::int64_t>() >= INT_MIN && value.get<std::int64_t>() <= INT_MAX);
        if (!fits) {
            why = "holds a value that is not a 32-bit integer at key \"" + key + "\"";
            return false;
        }
        out[key] = value.get<int>();
    }
    return true;
}

std::string Prefs::toText(const std::map<std::string, int>& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values) doc[key] = value;
    return doc.dump(2) + "\n";
}

int Prefs::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Prefs::setInt(const std::string& key, int value) {
    if (!validUtf8(key)) {
        log().error("Prefs: a key that is not valid UTF-8 cannot be stored; the value was dropped");
        return;
    }
    auto [it, inserted] = values_.try_emplace(key, value);
    if (inserted || it->second != value) {
        it->second = value;
        changed_[key] = value;
        dirty_ = true;
    }
}

void Prefs::deleteKey(const std::string& key) {
    if (values_.erase(key) > 0) {
        changed_[key] = std::nullopt;
        dirty_ = true;
    }
}

void Prefs::deleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
    changed_.clear();
    cleared_ = true;
}

bool Prefs::save() {
    if (held_ > 0) {
        saveHeld_ = true;
        return true;
    }
    if (!dirty_) return true;
    if (path_.empty()) {
        dirty_ = false;
        changed_.clear();
        cleared_ = false;
        ++writes_;
        return true;
    }
    if (blocked_) {
        return failSave("Prefs: " + path_ + " could not be opened as a store; not saving over it");
    }
    const fs::path folder = fs::path(path_).parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            return failSave("Prefs: cannot create the folder " + folder.string() + ": " +
                            ec.message());
        }
    }

    std::string target;
    std::string error;
    if (!resolveWriteTarget(path_, target, error)) return failSave("Prefs: " + error);
    const int lock = lockFolderOf(target);
    if (lock < 0) {
        return failSave("Prefs: cannot lock the folder of " + path_ + ": " + errnoText(errno));
    }
    // Another process may have saved since we read: its keys stay, ours are laid over them.
    std::string text;
    std::string why;
    std::map<std::string, int> merged;
    const ReadResult read = readFile(target, text, why);
    if (read != ReadResult::Missing && (read != ReadResult::Ok || !parseText(text, merged, why))) {
        ::close(lock);
        return failSave("Prefs: " + path_ + " " + why + " since it was opened; not saving over it");
    }
    if (cleared_) merged.clear();
    for (const auto& [key, value] : changed_) {
        if (value)
            merged[key] = *value;
        else
            merged.erase(key);
    }
    const bool ok = writeFileAtomically(target, toText(merged), error, {0600, true});
    ::close(lock);
    if (!ok) return failSave("Prefs: " + error + "; the stored file is unchanged");
    values_ = std::move(merged);
    changed_.clear();
    cleared_ = false;
    dirty_ = false;
    saveFailed_ = false;
    lastFailure_.clear();
    ++writes_;
    return true;
}

bool Prefs::releaseSaves() {
    if (held_ == 0 || --held_ > 0 || !saveHeld_) return true;
    saveHeld_ = false;
    return save();
}

bool Prefs::failSave(const std::string& message) {
    // A folder that cannot be written fails every save of the run alike: once is news enough.
    if (message != lastFailure_) log().error(message);
    lastFailure_ = message;
    saveFailed_ = true;
    return false;
}

bool Prefs::open(const std::string& path, std::string* refusal, StoreKind kind) {
    values_.clear();
    changed_.clear();
    cleared_ = false;
    dirty_ = false;
    blocked_ = false;
    saveFailed_ = false;
    lastFailure_.clear();
    path_ = path;
    if (path.empty()) return true;

    std::string text;
    std::string why;
    std::string target;
    ReadResult read = ReadResult::Refused;
    if (resolveWriteTarget(path, target, why))
        read = readFile(target, text, why);
    else
        why.erase(0, path.size() + 2);  // the path is said once, below
    std::map<std::string, int> parsed;
    const bool isStore = read == ReadResult::Ok && parseText(text, parsed, why);
    const bool notAStore = read == ReadResult::Broken || (read == ReadResult::Ok && !isStore);
    // Anything but a regular file is not ours to touch, nor is a file the player named that is
    // not a store.
    if (read == ReadResult::Refused || (notAStore && kind == StoreKind::Named)) {
        blocked_ = true;
        const std::string message = "preference store " + path + ": " + why + " (left as it is)";
        if (refusal)
            *refusal = message;
        else
            log().error("Prefs: " + message);
        return false;
    }
    removeStaleTemporaries(target);
    if (isStore) {
        values_ = std::move(parsed);
        return true;
    }
    if (read == ReadResult::Missing) return true;
    if (read == ReadResult::Unusable) {
        // Nothing is known to be there; a save reports what stops it.
        log().warning("Prefs: " + path + " " + why + "; starting from defaults");
        return true;
    }
    if (read == ReadResult::Unreadable) {
        // Its records may be fine: the player gets them back once it can be read again.
        blocked_ = true;
        failSave("Prefs: " + path + " " + why + "; starting from defaults without saving");
        return true;
    }
    return moveBrokenAside(path, why);
}

bool Prefs::moveBrokenAside(const std::string& path, const std::string& why) {
    std::string movedTo;
    std::string moveWhy;
    if (moveAside(path, movedTo, moveWhy)) {
        log().warning("Prefs: " + path + " " + why + "; kept as " + movedTo +
                      ", starting from defaults");
    } else {
        // Saving now would destroy the only copy of whatever the file holds.
        blocked_ = true;
        log().warning("Prefs: " + path + " " + why + " and cannot be moved aside (" + moveWhy +
                      "); starting from defaults and not saving over it");
    }
    return true;
}

std::string Prefs::defaultPath() {
    // Relative or empty base folders are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tamberlo/prefs.json";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') home = h;
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) return {};
    return home + "/.local/share/tamberlo/prefs.json";
}

void Prefs::openInMemory() {
    open(std::string());
}

void Prefs::reset() {
    values_.clear();
    changed_.clear();
    cleared_ = false;
    path_.clear();
    dirty_ = false;
    blocked_ = false;
    saveFailed_ = false;
    lastFailure_.clear();
    writes_ = 0;
    held_ = 0;
    saveHeld_ = false;
}

Prefs& prefs() {
    static Prefs instance;
    return instance;
}

static ResetHook prefsReset([] { prefs().reset(); });

}  // namespace engine
