/*
 * Checks how the settings object behaves when it starts: on an empty store it writes three
 * defaults and logs each, on a filled one it logs and applies what it finds and writes nothing.
 * The fixture's tests run in this process, mostly on an in-memory store, and need a frame after
 * the object is created so that its start runs. The last test launches the simulator twice on one
 * real file, where the second run must leave that file untouched.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/storage/Prefs.h"
#include "presentation/SoundManager.h"
#include "progression/PrefsManager.h"

namespace {

// The log texts have to match word for word. They serve both ways: present once after a first
// start, absent after a later one. The first entry also marks the beginning of the start in the
// order check.
const char* const kDefaultsLines[] = {"Set default value for SOUND_PREF_KEY to true",
                                      "Set default value for MUSIC_PREF_KEY to true",
                                      "Set default value for BLOOD_PREF_KEY to true"};

class PrefsManagerTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    void SetUp() override { engine::prefs().openInMemory(); }

    void startSettingsObject() {
        engine::createObject("Prefs")->addComponent<PrefsManager>();
        engine.frame();
    }
};

// The sound switch is set to false beforehand, so finding it true proves that the start applied
// the default. The whole map is compared, so an additional default would fail here too.
TEST_F(PrefsManagerTest, FirstStartWritesTheThreeDefaultsAsOne) {
    SoundManager::SOUNDS_ARE_ON = false;
    startSettingsObject();
    auto& store = engine::prefs();
    EXPECT_EQ(store.values(),
              (std::map<std::string, int>{
                  {"pref_blood_enabled", 1}, {"pref_music_enabled", 1}, {"pref_sound_enabled", 1}}))
        << "the tutorial flag gets no default here";
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(SoundManager::SOUNDS_ARE_ON);
    const auto texts = engine::log().texts();
    const auto noAds = std::find(texts.begin(), texts.end(), "No ads in this version! :-)");
    const auto firstDefault = std::find(texts.begin(), texts.end(), kDefaultsLines[0]);
    // A missing "No ads" line gives the end iterator, which is not less than anything, so the
    // check fails. A missing default line would slip through here but is caught by the counts
    // below.
    EXPECT_LT(noAds, firstDefault) << "logged on creation, before the start";
    for (const char* line : kDefaultsLines) EXPECT_EQ(engine::log().count(line), 1u) << line;
}

TEST_F(PrefsManagerTest, AStoreThatCannotBeWrittenIsReportedOnceAtTheFirstStart) {
    // mkdtemp replaces the XXXXXX in place, so this has to be a writable array and not a pointer
    // to a literal.
    char name[] = "/tmp/tamberlo-prefsmanager-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::filesystem::path dir = name;
    // The temporary stream is closed at the end of this statement, so the file exists before the
    // store is opened. A path that runs through a regular file cannot be created, even by a user
    // whom file permissions would not stop.
    std::ofstream(dir / "file") << "x";  // where the store's folder should be
    engine::prefs().open((dir / "file" / "prefs.json").string());
    startSettingsObject();  // three defaults, three saves
    std::size_t errors = 0;
    for (const auto& l : engine::log().lines()) errors += l.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1u);
    EXPECT_TRUE(engine::prefs().saveFailed());
    std::filesystem::remove_all(dir);
}

// Any stored value but 0 means on, and 7 must still be 7 afterwards: the start does not tidy it to
// 1.
TEST_F(PrefsManagerTest, LaterStartsKeepTheStoredSettings) {
    const struct {
        int sound;
        const char* line;
        bool on;
    } cases[] = {{1, "Sound True", true}, {0, "Sound False", false}, {7, "Sound True", true}};
    for (const auto& c : cases) {
        // Lets each case begin as a newly launched process would.
        engine::resetStatics();
        engine::prefs().openInMemory();
        engine::prefs().setInt("pref_sound_enabled", c.sound);
        engine::prefs().setInt("pref_music_enabled", 0);
        engine::prefs().setInt("pref_blood_enabled", 0);
        // Saved first, so that a dirty store after the start can only come from the start itself.
        engine::prefs().save();
        // Preset to the opposite of the expected value, so the check fails unless the start really
        // sets it.
        SoundManager::SOUNDS_ARE_ON = !c.on;
        startSettingsObject();
        SCOPED_TRACE(c.sound);
        EXPECT_TRUE(engine::log().contains(c.line));
        EXPECT_EQ(SoundManager::SOUNDS_ARE_ON, c.on);
        EXPECT_FALSE(engine::prefs().dirty()) << "nothing is written";
        EXPECT_EQ(engine::prefs().getInt("pref_sound_enabled"), c.sound);
        EXPECT_EQ(engine::prefs().getInt("pref_music_enabled"), 0) << "a stored off stays off";
        for (const char* line : kDefaultsLines) EXPECT_FALSE(engine::log().contains(line));
    }
}

// The value belongs to the class and outlives any settings object; resetStatics() must put it
// back, or one test's choice would leak into the next.
TEST_F(PrefsManagerTest, MenuStartingPointIsProcessWideAndStartsEmpty) {
    EXPECT_EQ(PrefsManager::menuStartingPoint, "");
    PrefsManager::menuStartingPoint = "W2";
    engine::resetStatics();
    EXPECT_EQ(PrefsManager::menuStartingPoint, "");
}

// Two runs of the simulator on one preference file, as two launches of the game.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Standard output is dropped and standard error, which carries the log, goes to logFile, replacing
// its content. The result is the raw status of std::system: 0 means that the simulator ran and
// exited with 0. The paths are quoted for the shell, so they may contain spaces.
int runSim(const std::filesystem::path& prefs, const std::filesystem::path& logFile) {
    const std::string cmd = std::string("\"") + TAMBERLO_SIM_EXE +
                            "\" --scene StartupSettings --frames 40 --log --prefs \"" +
                            prefs.string() + "\" >/dev/null 2>\"" + logFile.string() + "\"";
    return std::system(cmd.c_str());
}

TEST(PrefsManagerSim, FirstLaunchWritesDefaultsAndSecondWritesNothing) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder;
    // the removal below clears what an earlier process with the same id may have left.
    const fs::path dir =
        fs::temp_directory_path() / ("tamberlo_prefs_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A failed ASSERT returns from the test at once, so the folder is removed by a destructor and
    // not by a last statement.
    struct RemoveAtEnd {
        fs::path dir;
        ~RemoveAtEnd() { fs::remove_all(dir); }
    } cleanup{dir};
    const fs::path prefs = dir / "prefs.json";

    ASSERT_EQ(runSim(prefs, dir / "first.log"), 0) << readFile(dir / "first.log");
    const std::string first = readFile(dir / "first.log");
    for (const char* line : kDefaultsLines) EXPECT_NE(first.find(line), std::string::npos) << line;
    // This line reports a setting that was already stored, so it must not appear on the first
    // launch.
    EXPECT_EQ(first.find("Sound True"), std::string::npos);
    ASSERT_TRUE(fs::exists(prefs));
    const std::string stored = readFile(prefs);
    for (const char* key : {"pref_sound_enabled", "pref_music_enabled", "pref_blood_enabled"})
        EXPECT_NE(stored.find(key), std::string::npos) << key << " in " << stored;
    // The start-up choice that follows has played the tutorial once and cleared its flag.
    EXPECT_NE(stored.find("\"pref_tutorial_enabled\": 0"), std::string::npos) << stored;

    // Equal content alone would not show that nothing was written. Rewriting the same bytes in
    // place changes the modification time, and replacing the file by a renamed copy changes the
    // inode, so both are compared.
    struct stat before {};
    ASSERT_EQ(::stat(prefs.c_str(), &before), 0);
    ASSERT_EQ(runSim(prefs, dir / "second.log"), 0) << readFile(dir / "second.log");
    const std::string second = readFile(dir / "second.log");
    EXPECT_NE(second.find("Sound True"), std::string::npos) << second;
    EXPECT_EQ(second.find("Set default value for "), std::string::npos) << second;
    struct stat after {};
    ASSERT_EQ(::stat(prefs.c_str(), &after), 0);
    EXPECT_EQ(readFile(prefs), stored);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << "the file was written again";
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
}

}  // namespace
