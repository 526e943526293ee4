#pragma once
// The key-value preference store: integers by string key, kept in one JSON file.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {

// The game's own store is a few KB (four values per level, four settings); a file beyond this is
// not a store it wrote and is kept aside unread, so that it neither stalls the start nor gets
// rewritten whole on every save.
constexpr std::size_t kMaxPrefsBytes = 1u << 20;

class Prefs {
  public:
    bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
    int getInt(const std::string& key, int defaultValue = 0) const;
    void setInt(const std::string& key, int value);
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes the store when it changed since it was opened or last saved: a temporary file beside
    // it, flushed, then renamed over the old one, so a crash or a full disk never leaves a
    // half-written store. Under a lock of the store's folder it reads the file again and lays
    // only the keys changed here over it, so that another process's saves are kept (and read
    // back into this store). False (and an error in the log) when the write failed; the values
    // stay.
    bool save();
    // True while the latest save could not write the store: its changes live only in memory.
    // The failure itself is logged once, not at every save; after a save that works, a new
    // failure is logged again. The interface tells the player once that progress cannot be saved.
    bool saveFailed() const { return saveFailed_; }
    // Stores written (to the file, or in memory) since the last reset.
    std::uint64_t writes() const { return writes_; }

    // While saves are held, save() only notes that one is due (and answers true); the last
    // release saves once. See PrefsSaveBatch.
    void holdSaves() { ++held_; }
    bool releaseSaves();

    // The game's own store (moved aside when broken) or one the player named (refused then).
    enum class StoreKind { Default, Named };
    // Opens the store kept at path (through a link, the file it names). A missing file is an
    // empty store. A path that is there but is not a regular file (a folder, a device, a FIFO),
    // or a Named file that is not a store (oversized, kMaxPrefsBytes; not JSON, not an object, a
    // value that is not a 32-bit integer), is refused: false, with "preference store PATH: WHY
    // (left as it is)" in refusal (logged as an error when refusal is null); nothing is moved and
    // saves are refused. The Default store that is not a store is moved aside to
    // PATH.broken-<unix time>[-N] (never over another file), a warning is logged, and the store
    // starts empty; should the move fail, saves are refused so the file is never written over.
    // A file that cannot be read (no permission) is left alone: the store starts empty, saves are
    // refused and saveFailed() is true. Otherwise the temporary files of saves that were killed
    // before their rename (no longer locked) are removed. An empty path is a store in memory.
    bool open(const std::string& path, std::string* refusal = nullptr,
              StoreKind kind = StoreKind::Named);
    // $XDG_DATA_HOME/tamberlo/prefs.json, else ~/.local/share/tamberlo/prefs.json (also when the
    // variable is set but empty, or relative). "" when there is no home folder at all.
    static std::string defaultPath();
    // No file at all: save() keeps the values in memory (tests).
    void openInMemory();
    const std::string& path() const { return path_; }
    bool dirty() const { return dirty_; }
    const std::map<std::string, int>& values() const { return values_; }

    void reset();

    // The file's text: a JSON object of 32-bit integers. False with why ("is not valid JSON",
    // ...) for anything else.
    static bool parseText(const std::string& text, std::map<std::string, int>& out,
                          std::string& why);
    static std::string toText(const std::map<std::string, int>& values);

  private:
    bool failSave(const std::string& message);
    bool moveBrokenAside(const std::string& path, const std::string& why);
    std::map<std::string, int> values_;
    std::map<std::string, std::optional<int>> changed_;  // since the last save; none: deleted
    bool cleared_ = false;                               // deleteAll since the last save
    std::string path_;
    bool dirty_ = false;
    bool saveFailed_ = false;
    std::uint64_t writes_ = 0;
    int held_ = 0;
    bool saveHeld_ = false;
    std::string lastFailure_;  // logged already
    bool blocked_ = false;     // refused, or a broken file could not be moved aside: never save
};

Prefs& prefs();

// Values that belong together (the result of an attempt: its achievements and its record) reach
// the disk in one atomic save, so that a kill between them cannot leave half of them stored.
// Batches nest; the outermost one saves at its end.
class PrefsSaveBatch {
  public:
    explicit PrefsSaveBatch(Prefs& store = prefs()) : store_(store) { store_.holdSaves(); }
    ~PrefsSaveBatch() { store_.releaseSaves(); }
    PrefsSaveBatch(const PrefsSaveBatch&) = delete;
    PrefsSaveBatch& operator=(const PrefsSaveBatch&) = delete;

  private:
    Prefs& store_;
};

}  // namespace engine
