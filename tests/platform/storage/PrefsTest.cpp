/*
 * Tests the preference store, a JSON file of integer keys, mostly against real files in a fresh
 * temporary folder. The usual path is open, setInt or deleteKey, save, then a second store or a
 * raw read to see what reached the disk. Failures are real ones: a file size limit, a regular file
 * where a folder is needed, withdrawn permissions, a child killed in mid-write. Several tests
 * fork, because locks, crashes and merging between games need separate processes. Others run the
 * simulator for its exit code, or check the default path and the shared store.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "../FifoUnblocker.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/storage/Prefs.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

// A file that is missing or cannot be opened reads as an empty string, so tests that care about
// existence check it separately.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write(const fs::path& p, const std::string& text) {
    // The stream is closed when the function returns, so the text is in the file before the caller
    // goes on. Missing folders are not created.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<fs::path> filesIn(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    // rfind with position 0 tests for a prefix. Folders and links count as well as files, and the
    // result is sorted because directory order is unspecified.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Tests that expect an empty log or an exact number of lines rely on this running first.
        engine::resetStatics();
        char name[] = "/tmp/tamberlo-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        path = dir / "prefs.json";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    fs::path path;
};

// Writes can be made to fail for real, also as root: past the file size limit a write fails
// (or, with the default action of SIGXFSZ, kills the process in the middle of it).
struct FileSizeLimit {
    // Lowers the soft limit only. The hard limit stays, so the destructor may raise the soft one
    // again without privileges. The limit binds the whole process, so keep its scope around the
    // save alone.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    rlimit saved{};
};

}  // namespace

TEST_F(PrefsTest, SavesOnlyWhenChangedAndReadsBack) {
    Prefs p;
    p.open(path.string());
    EXPECT_FALSE(p.hasKey("a"));
    EXPECT_EQ(p.getInt("a", 7), 7);
    EXPECT_TRUE(p.save());
    EXPECT_FALSE(fs::exists(path)) << "nothing changed, nothing written";

    p.setInt("record14_1_1", 250);
    p.setInt("neg", INT32_MIN);
    p.setInt("max", INT32_MAX);
    ASSERT_TRUE(p.save());
    EXPECT_FALSE(p.dirty());

    // With the file gone, a save that writes anything would bring it back, which makes an unwanted
    // write visible.
    fs::remove(path);
    p.setInt("record14_1_1", 250);  // the same value is no change
    EXPECT_TRUE(p.save());
    EXPECT_FALSE(fs::exists(path));

    p.setInt("record14_1_1", 251);
    p.deleteKey("max");
    write(path, R"({"max": 1, "neg": -1})");  // as another process saved it meanwhile
    ASSERT_TRUE(p.save());
    Prefs again;
    again.open(path.string());
    // "neg" was not touched since the last save, so the file's -1 wins over INT32_MIN. "max" was
    // deleted here, so the file's 1 is dropped. The record was set here, so 251 is added.
    const std::map<std::string, int> merged{{"neg", -1}, {"record14_1_1", 251}};
    EXPECT_EQ(again.values(), merged) << "only the keys changed here are laid over the file";
    // The saving store takes over the merged values too, including the -1 it had not seen before.
    EXPECT_EQ(p.values(), merged);
    EXPECT_TRUE(filesIn(dir, "prefs.json.tamberlo-partial-").empty());
}

TEST_F(PrefsTest, KeysThatAreNotUtf8AreRefusedWithoutHarmingTheStore) {
    Prefs p;
    p.open(path.string());
    p.setInt("good", 1);
    // The byte 0xff cannot occur in UTF-8. The key is turned away by setInt itself, so the save
    // below has only "good" to write.
    p.setInt(std::string("bad\xff", 4), 2);
    EXPECT_EQ(engine::log().lines().back().level, engine::LogLevel::Error);
    EXPECT_EQ(p.values().size(), 1u);
    EXPECT_TRUE(p.save());
}

TEST_F(PrefsTest, CreatesTheFolderOnSave) {
    const fs::path nested = dir / "a" / "b" / "prefs.json";
    Prefs p;
    p.open(nested.string());
    p.setInt("x", 1);
    ASSERT_TRUE(p.save());
    EXPECT_TRUE(fs::is_regular_file(nested));
}

TEST_F(PrefsTest, AFolderThatCannotBeCreatedFailsTheSaveAndKeepsTheValues) {
    // A regular file stands where the store's parent folder should be, which stops folder creation
    // for root as well.
    write(dir / "file", "x");
    Prefs p;
    p.open((dir / "file" / "prefs.json").string());
    p.setInt("x", 1);
    EXPECT_FALSE(p.save());
    EXPECT_EQ(engine::log().lines().back().level, engine::LogLevel::Error);
    EXPECT_TRUE(p.dirty());
    EXPECT_EQ(p.getInt("x"), 1);
}

TEST_F(PrefsTest, ASaveThatKeepsFailingIsLoggedOnceAndReportedUntilOneWorks) {
    const auto errors = [] {
        std::size_t n = 0;
        // The comparison adds 1 for each error line and 0 for the others.
        for (const auto& l : engine::log().lines()) n += l.level == engine::LogLevel::Error;
        return n;
    };
    write(dir / "file", "x");  // where the store's folder should be
    Prefs p;
    p.open((dir / "file" / "prefs.json").string());
    EXPECT_FALSE(p.saveFailed());
    for (int i = 0; i < 5; ++i) {
        // A new key each round keeps the store changed, so all five saves have something to write
        // and fail, yet one error is logged.
        p.setInt(std::to_string(i), i);
        EXPECT_FALSE(p.save());
        EXPECT_TRUE(p.saveFailed());
    }
    EXPECT_EQ(errors(), 1u);

    // With the obstacle gone, save can create the folder and write the five keys kept in memory.
    fs::remove(dir / "file");
    EXPECT_TRUE(p.save());
    EXPECT_FALSE(p.saveFailed());

    // A new failure after a save that worked is news again.
    fs::remove_all(dir / "file");
    // The name now belongs to a folder holding the saved store, hence remove_all before the plain
    // file is put back.
    write(dir / "file", "x");
    p.setInt("k9", 9);
    EXPECT_FALSE(p.save());
    EXPECT_TRUE(p.saveFailed());
    EXPECT_EQ(errors(), 2u);
}

TEST_F(PrefsTest, AFailedWriteLeavesTheOldFileAndRetriesLater) {
    Prefs p;
    p.open(path.string());
    p.setInt("old", 1);
    ASSERT_TRUE(p.save());
    const std::string before = slurp(path);

    p.setInt("new", 2);
    p.setInt("longer_key_to_pass_the_limit", 3);
    {
        // With SIGXFSZ ignored, a write past the limit returns an error and the process lives on
        // to handle it.
        const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        // Eight bytes are fewer than the key "longer_key_to_pass_the_limit" alone, so the new
        // store cannot be written whole.
        FileSizeLimit limit(8);
        EXPECT_FALSE(p.save());
        signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(engine::log().lines().back().level, engine::LogLevel::Error);
    EXPECT_EQ(slurp(path), before);
    EXPECT_TRUE(filesIn(dir, "prefs.json.tamberlo-partial-").empty())
        << "the temporary file is cleaned up";
    // The changes must stay pending, or the next save would find nothing to do and "new" would be
    // lost.
    EXPECT_TRUE(p.dirty());

    ASSERT_TRUE(p.save());
    Prefs again;
    again.open(path.string());
    EXPECT_EQ(again.getInt("new"), 2);
}

TEST_F(PrefsTest, ACrashInTheMiddleOfASaveLosesNothingThatWasSaved) {
    {
        Prefs p;
        p.open(path.string());
        p.setInt("record14_1_1", 130);
        ASSERT_TRUE(p.save());
    }
    // The child dies from SIGXFSZ while it writes the new store.
    auto saveAndCrash = [&] {
        // Death by SIGXFSZ normally dumps core; a zero limit keeps the core file away.
        rlimit noCore{};
        setrlimit(RLIMIT_CORE, &noCore);
        Prefs p;
        p.open(path.string());
        p.setInt("record14_1_1", 200);
        p.setInt("a14_1_1", 1);
        FileSizeLimit limit(10);
        p.save();
        // Reached only if save returns. The exit code 0 then fails the test, which waits for the
        // signal. EXPECT_EXIT runs all this in a child, so the limits do not touch the test
        // process.
        _exit(0);
    };
    EXPECT_EXIT(saveAndCrash(), ::testing::KilledBySignal(SIGXFSZ), "");

    const auto leftovers = filesIn(dir, "prefs.json.tamberlo-partial-");
    ASSERT_EQ(leftovers.size(), 1u) << "the crash came while the temporary file was written";
    // The kernel accepts bytes up to the limit of 10 and sends the signal for the next write
    // beyond it.
    EXPECT_EQ(fs::file_size(leftovers[0]), 10u);

    Prefs p;
    p.open(path.string());
    // The old record, 130 and not 200, shows that the real file is not touched before the
    // temporary one is complete.
    EXPECT_EQ(p.values(), (std::map<std::string, int>{{"record14_1_1", 130}}));
    EXPECT_TRUE(engine::log().lines().empty()) << "the leftover is not the store";
    EXPECT_TRUE(filesIn(dir, "prefs.json.tamberlo-partial-").empty())
        << "the leftover is cleared away";
    p.setInt("a14_1_1", 1);
    ASSERT_TRUE(p.save());
}

TEST_F(PrefsTest, OnlyOurOwnDeadTemporaryFilesAreCleared) {
    const std::string ours = "prefs.json.tamberlo-partial-";
    write(dir / (ours + "Ab3xY9"), "stale");  // a save that died before its rename
    // Not ours: other names (a user's backup among them), a folder, a link, another store's.
    const std::string kept[] = {ours + "Ab3xY",
                                ours + "Ab3xY9z",
                                ours + "Ab3.Y9",
                                "prefs.json.tmp-backup",
                                "prefs.json.tmp-Ab3xY9",
                                "prefs.json.broken-12",
                                "other.json.tamberlo-partial-Ab3xY9"};
    for (const std::string& name : kept) write(dir / name, "keep");
    // FOLDER, LINKED and INUSE1 are all six characters long, so the names match and only the file
    // type or the lock can save them.
    fs::create_directory(dir / (ours + "FOLDER"));
    fs::create_symlink(dir / "prefs.json.broken-12", dir / (ours + "LINKED"));
    // A save in flight in another process holds a lock on its temporary file.
    write(dir / (ours + "INUSE1"), "in flight");
    // Opened before the fork, so parent and child share one open file and with it the lock. The
    // lock lasts until both have let go of it.
    const int inFlight = ::open((dir / (ours + "INUSE1")).c_str(), O_RDONLY);
    const pid_t holder = fork();
    if (holder == 0) {
        flock(inFlight, LOCK_EX);
        pause();
        _exit(0);
    }
    // Until the lock is taken, a try from here would succeed too.
    for (int i = 0; i < 500; ++i) {
        // A fresh open is a separate lock owner, so flock refuses it while the child holds the
        // lock. If the probe wins instead, closing it gives the lock back and the child, which
        // waits, gets its turn.
        const int probe = ::open((dir / (ours + "INUSE1")).c_str(), O_RDONLY);
        const bool taken = flock(probe, LOCK_EX | LOCK_NB) != 0;
        ::close(probe);
        if (taken) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    Prefs p;
    p.open(path.string());
    // The holder must live until open has returned, since its death could release the lock while
    // leftovers are still being cleared.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    ::close(inFlight);

    EXPECT_FALSE(fs::exists(dir / (ours + "Ab3xY9")));
    for (const std::string& name : kept) EXPECT_EQ(slurp(dir / name), "keep") << name;
    EXPECT_TRUE(fs::is_directory(dir / (ours + "FOLDER")));
    EXPECT_TRUE(fs::is_symlink(dir / (ours + "LINKED")));
    EXPECT_EQ(slurp(dir / (ours + "INUSE1")), "in flight");
}

// One unusable store text. The label becomes part of the test name, so it may hold only letters
// and digits.
struct BrokenCase {
    const char* what;
    const char* text;
};

class PrefsBrokenFile : public PrefsTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(PrefsBrokenFile, IsMovedAsideAndTheStoreStartsEmpty) {
    const std::string text = GetParam().text;
    write(path, text);
    Prefs p;
    // The Default kind is what allows a broken file to be moved. Opened without it, such a file is
    // refused and stays in place, as a later test shows.
    p.open(path.string(), nullptr, Prefs::StoreKind::Default);
    EXPECT_TRUE(p.values().empty());
    EXPECT_FALSE(p.dirty());
    ASSERT_EQ(engine::log().lines().size(), 1u);
    EXPECT_EQ(engine::log().lines()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(engine::log().lines()[0].text.find(path.string()), std::string::npos);

    const auto moved = filesIn(dir, "prefs.json.broken-");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(slurp(moved[0]), text);
    // The file was renamed or otherwise taken away, not copied, so the save below starts a new
    // one.
    EXPECT_FALSE(fs::exists(path));

    p.setInt("x", 1);
    ASSERT_TRUE(p.save());
    EXPECT_EQ(slurp(moved[0]), text) << "the kept copy is never written over";
}

// Covers text that does not parse, top levels other than an object, and values other than whole
// numbers in int range. 2147483648 is one above INT32_MAX and -2147483649 one below INT32_MIN.
INSTANTIATE_TEST_SUITE_P(Cases, PrefsBrokenFile,
                         ::testing::Values(BrokenCase{"NotJson", "{\"a\": 1"},
                                           BrokenCase{"Empty", ""}, BrokenCase{"Array", "[1, 2]"},
                                           BrokenCase{"Number", "12"},
                                           BrokenCase{"StringValue", R"({"a": "1"})"},
                                           BrokenCase{"Fraction", R"({"a": 1.5})"},
                                           BrokenCase{"Boolean", R"({"a": true})"},
                                           BrokenCase{"Null", R"({"a": null})"},
                                           BrokenCase{"Object", R"({"a": {"b": 1}})"},
                                           BrokenCase{"BeyondInt", R"({"a": 2147483648})"},
                                           BrokenCase{"BelowInt", R"({"a": -2147483649})"},
                                           BrokenCase{"BadUtf8", "{\"a\xff\": 1}"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Anything but a regular file is not ours to move: a folder with its contents, a device.
TEST_F(PrefsTest, APathThatIsNotARegularFileIsRefusedAndLeftAsItIs) {
    // Each case builds its obstacle at the store's path; the message is the part of the refusal
    // that depends on the file type.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* message;
    } cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
         "is a directory"},
        {"link to a folder",
         [this](const fs::path& p) {
             fs::create_directories(dir / "elsewhere");
             fs::create_directory_symlink(dir / "elsewhere", p);
         },
         "is a directory"},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         "is not a regular file"},
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(path);
        // The type of the entry itself, links not followed, so that a link swapped for a file is
        // noticed at the end of the round.
        const auto type = fs::symlink_status(path).type();
        Prefs p;
        std::string refusal;
        {
            FifoUnblocker unblock(path);
            EXPECT_FALSE(p.open(path.string(), &refusal));
        }
        EXPECT_EQ(refusal,
                  "preference store " + path.string() + ": " + c.message + " (left as it is)");
        // The trailing dot matches kept copies and temporary files beside the store, but not
        // prefs.json itself.
        EXPECT_TRUE(filesIn(dir, "prefs.json.").empty());
        p.setInt("x", 1);
        // A refused open must also block later saves, or the new value would be written over what
        // was left alone.
        EXPECT_FALSE(p.save());
        EXPECT_EQ(fs::symlink_status(path).type(), type) << "nothing moved or written over";
        EXPECT_TRUE(filesIn(dir, "prefs.json.").empty());
        fs::remove_all(path);
        // Only the link case creates this folder; for the others remove_all finds nothing and
        // reports no error.
        fs::remove_all(dir / "elsewhere");
    }
}

TEST_F(PrefsTest, TheProgramsExitWithTwoOnAStoreTheyRefuse) {
    fs::create_directories(path / "inside");
    // The command goes through a shell, so the paths are put in single quotes. Stderr goes to a
    // file for an exact comparison and stdout is dropped.
    const std::string cmd = std::string("'") + TAMBERLO_SIM_EXE + "' --data '" + TAMBERLO_FIXTURES +
                            "/levels' --scene FixtureLevel --frames 1 --prefs '" + path.string() +
                            "' >/dev/null 2>'" + (dir / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    // The exit code has a meaning only if the program ended normally and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(slurp(dir / "err"), "tamberlo-sim: preference store " + path.string() +
                                      ": is a directory (left as it is)\n");
    EXPECT_TRUE(fs::is_directory(path / "inside"));
}

// The game writes a few KB; a store beyond the cap, even a well-formed one, is not read at all.
TEST_F(PrefsTest, AStoreFarLargerThanTheGameWritesIsKeptAsideUnread) {
    std::string text = "{\"record14_1_1\": 300}";
    // Spaces after the closing brace are legal JSON, so the size is the only reason to reject this
    // text.
    text.resize(engine::kMaxPrefsBytes + 1, ' ');
    write(path, text);
    Prefs p;
    EXPECT_TRUE(p.open(path.string(), nullptr, Prefs::StoreKind::Default));
    EXPECT_TRUE(p.values().empty());
    ASSERT_EQ(engine::log().lines().size(), 1u);
    EXPECT_EQ(engine::log().lines()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(engine::log().lines()[0].text.find(path.string() + " is larger than " +
                                                 std::to_string(engine::kMaxPrefsBytes) + " bytes"),
              std::string::npos)
        << engine::log().lines()[0].text;
    const auto moved = filesIn(dir, "prefs.json.broken-");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(fs::file_size(moved[0]), text.size());

    // Right at the cap it is still a store.
    text.resize(engine::kMaxPrefsBytes);
    write(path, text);
    EXPECT_TRUE(p.open(path.string()));
    EXPECT_EQ(p.getInt("record14_1_1"), 300);
}

TEST_F(PrefsTest, ABrokenFileNeverReplacesAnEarlierKeptOne) {
    // Take the names of the next few seconds, so that the move must find another one.
    const std::time_t now = std::time(nullptr);
    // Takes five names, from now to now + 4, which leaves the move a few seconds of slack.
    for (std::time_t t = now; t < now + 5; ++t)
        write(dir / ("prefs.json.broken-" + std::to_string(t)), "earlier");
    write(path, "garbage");
    Prefs p;
    p.open(path.string(), nullptr, Prefs::StoreKind::Default);
    int earlier = 0;
    int garbage = 0;
    for (const auto& f : filesIn(dir, "prefs.json.broken-")) {
        const std::string text = slurp(f);
        earlier += text == "earlier";
        garbage += text == "garbage";
    }
    // A plain rename onto a taken name would replace that file and leave four here.
    EXPECT_EQ(earlier, 5);
    EXPECT_EQ(garbage, 1);
}

TEST(PrefsDefaultPath, FollowsTheXdgRules) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    // An XDG_DATA_HOME that is unset, empty or relative falls back to .local/share below HOME; an
    // absolute one is used.
    const Case cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg/tamberlo/prefs.json"},
        {"", "/home/u", "/home/u/.local/share/tamberlo/prefs.json"},
        {nullptr, "/home/u", "/home/u/.local/share/tamberlo/prefs.json"},
        {"relative/xdg", "/home/u", "/home/u/.local/share/tamberlo/prefs.json"},
    };
    const char* oldXdg = getenv("XDG_DATA_HOME");
    const char* oldHome = getenv("HOME");
    // The values are copied because setenv may invalidate the pointers from getenv. Afterwards the
    // old pointers serve only to tell unset from empty.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";
    for (const Case& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(Prefs::defaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST(PrefsSingleton, ResetsToAnEmptyStoreInMemory) {
    // The path is set so that the reset has something to forget. If it were kept, the save below
    // would create the folder.
    engine::prefs().open("/tmp/should-never-be-written/prefs.json");
    engine::prefs().setInt("a", 1);
    engine::resetStatics();
    EXPECT_TRUE(engine::prefs().values().empty());
    EXPECT_TRUE(engine::prefs().path().empty());
    engine::prefs().setInt("a", 1);
    // Without a path, a save with a changed value reports success and writes nothing.
    EXPECT_TRUE(engine::prefs().save());
    EXPECT_FALSE(fs::exists("/tmp/should-never-be-written"));
}

// A file the player names is theirs: only the game's own store is ever moved aside.
TEST_F(PrefsTest, ANamedFileThatIsNotAStoreIsRefusedAndLeftAsItIs) {
    write(path, "# my notes\n");
    Prefs p;
    std::string refusal;
    // No kind is given here, so the refusal also pins the default behaviour of open for a named
    // file.
    EXPECT_FALSE(p.open(path.string(), &refusal));
    EXPECT_EQ(refusal, "preference store " + path.string() + ": is not valid JSON (left as it is)");
    p.setInt("x", 1);
    EXPECT_FALSE(p.save());
    EXPECT_EQ(slurp(path), "# my notes\n");
    EXPECT_TRUE(filesIn(dir, "prefs.json.").empty());

    // The same refusal has to reach the simulator's exit code, and running it must not write to
    // the notes either.
    const std::string cmd = std::string("'") + TAMBERLO_SIM_EXE + "' --data '" + TAMBERLO_FIXTURES +
                            "/levels' --scene FixtureLevel --frames 5 --prefs '" + path.string() +
                            "' >/dev/null 2>/dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(slurp(path), "# my notes\n");
    EXPECT_TRUE(filesIn(dir, "prefs.json.").empty());
}

// The records of a store the player may not read are not lost by starting over on it.
TEST_F(PrefsTest, AStoreThatCannotBeReadIsLeftAloneAndNotSavedOver) {
    const std::string stored = "{\"record14_1_1\": 400, \"sound\": 0}";
    write(path, stored);
    ::chmod(path.c_str(), 0600);
    ::chmod(dir.c_str(), 0755);
    auto openAsAnotherUser = [&] {
        // As root, permissions only bind once the process is someone else.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(10);
        // An ordinary user owns the file and would still be able to read it, so all permissions
        // are taken away. After the switch from root this chmod fails, as the file belongs to
        // root, and nothing depends on it.
        if (::getuid() != 0) ::chmod(path.c_str(), 0);
        Prefs p;
        if (!p.open(path.string())) _exit(11);
        // Open succeeds here, unlike for a refused file, but the store is empty and already
        // reports failure. The distinct exit codes tell which step went wrong.
        if (!p.values().empty() || !p.saveFailed()) _exit(12);
        p.setInt("record14_1_2", 300);
        if (p.save()) _exit(13);
        _exit(0);
    };
    // The checks run in a child process, so the change of user does not stick to the test process.
    EXPECT_EXIT(openAsAnotherUser(), ::testing::ExitedWithCode(0), "");
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(slurp(path), stored);
    EXPECT_TRUE(filesIn(dir, "prefs.json.").empty());
}

// Two games on one store, each winning its own levels: neither loses the other's records. Both
// have opened the store before either saves, as two games started together do.
TEST_F(PrefsTest, TwoProcessesSavingAtOnceKeepEachOthersKeys) {
    constexpr int kSaves = 50;
    // Children report through the first pipe that they have opened the store; the parent starts
    // them through the second.
    int opened[2], go[2];
    ASSERT_EQ(::pipe(opened), 0);
    ASSERT_EQ(::pipe(go), 0);
    auto play = [&](const std::string& level) {
        const pid_t pid = fork();
        // The parent gets the child's pid back. The child stays in this function and leaves
        // through _exit, without the parent's exit handlers or buffered output.
        if (pid != 0) return pid;
        Prefs p;
        p.open(path.string());
        char byte = 0;
        // The read blocks until the parent writes, so no child saves before both have opened the
        // store.
        if (::write(opened[1], "o", 1) != 1 || ::read(go[0], &byte, 1) != 1) _exit(2);
        for (int i = 0; i < kSaves; ++i) {
            p.setInt("record" + level + "_" + std::to_string(i), i + 1);
            if (!p.save()) _exit(1);
        }
        _exit(0);
    };
    const pid_t a = play("14_1_1");
    const pid_t b = play("14_1_2");
    char bytes[2];
    // One byte comes from each child, so both reads together wait for both of them.
    ASSERT_EQ(::read(opened[0], bytes, 1) + ::read(opened[0], bytes + 1, 1), 2);
    // Two bytes, since each child takes one; a single byte would leave the other child waiting.
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    for (const pid_t pid : {a, b}) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (const int fd : {opened[0], opened[1], go[0], go[1]}) ::close(fd);
    Prefs p;
    ASSERT_TRUE(p.open(path.string()));
    // Both levels write 50 different keys, such as record14_1_1_0 and record14_1_2_0. All 100
    // survive only if a save merges with the file and cannot overlap another save.
    EXPECT_EQ(p.values().size(), 2u * kSaves);
}

TEST_F(PrefsTest, ALinkedStoreIsSavedAtItsTargetWithItsMode) {
    const fs::path real = dir / "real.json";
    write(real, "{\"sound\": 1}");
    ::chmod(real.c_str(), 0644);
    fs::create_symlink(real, path);
    Prefs p;
    ASSERT_TRUE(p.open(path.string()));
    EXPECT_EQ(p.getInt("sound"), 1);
    p.setInt("sound", 0);
    ASSERT_TRUE(p.save());
    // Renaming a new file onto the link's own path would have replaced the link and left the
    // target with the old value.
    EXPECT_TRUE(fs::is_symlink(path));
    Prefs again;
    again.open(real.string());
    // The fallback is 1, so a result of 0 proves that the key was stored and not just missing.
    EXPECT_EQ(again.getInt("sound", 1), 0);
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}
