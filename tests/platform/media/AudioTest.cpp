/*
 * Checks how the item table is loaded, what requests reach the recording backend and how long
 * items count as playing. Each test gets its own temporary data folder, which the fixture hands to
 * the engine before the body runs. Tests fill the table from JSON or with addItem, make requests
 * through the shared audio() object, and read back its state, the recorder's calls or the log.
 * Playing time advances by running engine frames, so nothing waits on a real clock or needs a
 * sound device.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/media/Audio.h"

namespace fs = std::filesystem;
using engine::audio;
using engine::AudioItem;
using Call = engine::RecordingAudioBackend::Call;

namespace {

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place with a unique suffix, so this has to be a writable
        // array, not a pointer to a literal.
        char name[] = "/tmp/tamberlo-audio-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        eng.setDataDir(dir.string());  // no audio.json: an empty table unless a test writes one
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failed removal there instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string file(const std::string& text, const std::string& name = "items.json") {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Writing to the same name again replaces the old content.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // Whole frames of 1/60 s until at least seconds have passed.
    void run(double seconds) { eng.runFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    engine::Engine eng;
    fs::path dir;
};

}  // namespace

TEST_F(AudioTest, LoadsTheItemTableWithDefaults) {
    std::string error;
    ASSERT_TRUE(audio().loadItems(file(R"({"items": [
        {"name": "jump", "category": "sfx", "volume": 0.8, "length": 0.25},
        {"name": "World1Music", "category": "Music", "loop": true},
        {"name": "gong"}]})"),
                                  error))
        << error;
    ASSERT_EQ(audio().items().size(), 3u);
    // gong gives only its name, so its other fields show the defaults.
    const AudioItem* gong = audio().item("gong");
    ASSERT_NE(gong, nullptr);
    EXPECT_EQ(gong->category, "sfx");
    EXPECT_EQ(gong->volume, 1.0f);
    EXPECT_FALSE(gong->loop);
    EXPECT_TRUE(audio().item("World1Music")->loop);
    EXPECT_EQ(audio().item("jump")->length, 0.25f);
}

TEST_F(AudioTest, ABrokenTableNamesTheFileAndPlaceAndChangesNothing) {
    // Added before the failing loads, so that finding it after each one shows the table was left
    // alone.
    audio().addItem({"kept", "sfx", 1.0f, false, 0.5f});
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"{\"items\": [", ": /items/0: not JSON"},
        {"[]", ": /: expected an object"},
        {R"({"items": {}})", ": /items: expected an array"},
        {R"({"items": [], "extra": 1})", ": /extra: unknown key"},
        {R"({"items": [{"name": "a"}, 3]})", ": /items/1: expected an object"},
        {R"({"items": [{"category": "sfx"}]})", ": /items/0/name: an item needs a name"},
        {R"({"items": [{"name": "a", "volume": "loud"}]})", ": /items/0/volume: expected a number"},
        {R"({"items": [{"name": "a", "length": -1}]})", ": /items/0/length: expected a number"},
        {R"({"items": [{"name": "a", "loop": 1}]})", ": /items/0/loop: expected true or false"},
        {R"({"items": [{"name": "a", "colour": 1}]})", ": /items/0/colour: unknown key"},
        {R"({"items": [{"name": "a"}, {"name": "a"}]})", ": /items/1/name: \"a\" is listed twice"},
    };
    for (const auto& c : cases) {
        const std::string path = file(c.text);
        std::string error;
        EXPECT_FALSE(audio().loadItems(path, error)) << c.text;
        // rfind from position 0 can match only at the start, making this a prefix test; the
        // parser's own wording may follow the place.
        EXPECT_EQ(error.rfind(path + c.where, 0), 0u) << error;
        EXPECT_NE(audio().item("kept"), nullptr);
    }
    std::string error;
    // A file that can't be read has no place inside it to name, so the whole message is just path
    // and reason.
    EXPECT_FALSE(audio().loadItems((dir / "missing.json").string(), error));
    EXPECT_EQ(error, (dir / "missing.json").string() + ": cannot be read");
}

TEST_F(AudioTest, RecordsEveryRequestAndWarnsOnceForUnknownItems) {
    audio().addItem({"jump", "sfx", 1.0f, false, 0.5f});
    audio().addItem({"MenuMusic", "Music", 1.0f, true, 30.0f});
    audio().play("jump", 0.4f, 0.5f, 0.1f);
    audio().play("nope");
    audio().play("nope");
    // The fade comes second here but last in a recorded call: 2.0 ends up behind volume 0.7, delay
    // 0.5 and start 0.
    audio().playMusic("MenuMusic", 2.0f, 0.7f, 0.5f, 0.0f);
    audio().stop("jump", 0.3f);
    // Volumes are capped at 1, so 1.5 is both recorded and kept as 1.0.
    audio().setCategoryVolume("Music", 1.5f);
    audio().stopAll();
    // Neither request for the unknown item appears here: it is dropped before the backend and
    // leaves only one log line for the two attempts.
    const std::vector<Call> expected = {
        {"play", "jump", 0.4f, 0.5f, 0.1f, 0.0f},
        {"playMusic", "MenuMusic", 0.7f, 0.5f, 0.0f, 2.0f},
        {"stop", "jump", 0.0f, 0.0f, 0.0f, 0.3f},
        {"setCategoryVolume", "Music", 1.0f, 0.0f, 0.0f, 0.0f},
        {"stopAll", "", 0.0f, 0.0f, 0.0f, 0.0f},
    };
    EXPECT_EQ(audio().recorder()->calls, expected);
    EXPECT_EQ(audio().categoryVolume("Music"), 1.0f);
    EXPECT_EQ(engine::log().count("Audio: no item named \"nope\""), 1u);
}

TEST_F(AudioTest, IsPlayingFollowsLengthDelayAndStartTime) {
    audio().addItem({"hit", "sfx", 1.0f, false, 0.5f});
    audio().addItem({"late", "sfx", 1.0f, false, 0.5f});
    audio().addItem({"tail", "sfx", 1.0f, false, 0.5f});
    audio().addItem({"hum", "sfx", 1.0f, true, 0.5f});
    audio().play("hit");
    audio().play("late", 1.0f, 0.5f);         // plays from 0.5 to 1.0
    // Starting 0.25 s into a 0.5 s item leaves 0.25 s, so it still plays at 0.2 s and has ended at
    // 0.3 s.
    audio().play("tail", 1.0f, 0.0f, 0.25f);  // its last quarter second
    audio().play("hum");
    EXPECT_TRUE(audio().isPlaying("hit"));
    run(0.2);
    EXPECT_TRUE(audio().isPlaying("tail"));
    run(0.1);
    EXPECT_FALSE(audio().isPlaying("tail"));
    EXPECT_TRUE(audio().isPlaying("hit"));
    // Now at 0.6 s: hit ended at 0.5 s, while late runs on to 1.0 s.
    run(0.3);
    EXPECT_FALSE(audio().isPlaying("hit"));
    EXPECT_TRUE(audio().isPlaying("late")) << "a delayed item counts from the request";
    run(0.5);
    EXPECT_FALSE(audio().isPlaying("late"));
    run(10.0);
    EXPECT_TRUE(audio().isPlaying("hum")) << "a looping item plays until stopped";
    // A stop with a fade keeps the item playing until the fade is over: true after 0.3 s of the
    // 0.5 s, false after 0.6 s.
    audio().stop("hum", 0.5f);
    run(0.3);
    EXPECT_TRUE(audio().isPlaying("hum")) << "fading out";
    run(0.3);
    EXPECT_FALSE(audio().isPlaying("hum"));
}

TEST_F(AudioTest, TheMusicChannelCrossFadesAndPlaysUntilReplaced) {
    audio().addItem({"A", "Music", 1.0f, false, 1.0f});
    audio().addItem({"B", "Music", 1.0f, false, 1.0f});
    audio().playMusic("A", 0.5f);
    run(5.0);
    EXPECT_EQ(audio().currentMusic(), "A") << "music plays past its length until replaced";
    audio().playMusic("B", 0.5f);
    // The recorder names the new piece as soon as it is requested, before any frame of the
    // cross-fade has run.
    EXPECT_EQ(audio().recorder()->music, "B");
    run(0.3);
    EXPECT_TRUE(audio().isPlaying("A")) << "the old piece fades out";
    run(0.3);
    EXPECT_FALSE(audio().isPlaying("A"));
    EXPECT_EQ(audio().currentMusic(), "B");
    // Without a fade the music ends within the call; no frames are run before the checks.
    audio().stopMusic();
    EXPECT_FALSE(audio().isPlaying("B"));
    EXPECT_EQ(audio().currentMusic(), "");
    EXPECT_EQ(audio().recorder()->music, "");
}

TEST_F(AudioTest, TheDataFoldersTableIsReadOnFirstUse) {
    file(R"({"items": [{"name": "gong"}]})", "audio.json");
    EXPECT_NE(audio().item("gong"), nullptr);
    // The table loaded above would otherwise still answer; after the reset the next lookup reads
    // the file again. The data folder setting survives, as the path in the log shows.
    engine::resetStatics();
    file("{broken", "audio.json");
    EXPECT_EQ(audio().item("gong"), nullptr);
    // Asked a second time so that the single log line shows the failure isn't reported on every
    // lookup.
    EXPECT_EQ(audio().item("gong"), nullptr);
    ASSERT_EQ(engine::log().lines().size(), 1u) << "reported once";
    EXPECT_EQ(engine::log().lines()[0].text.rfind(
                  "Audio: " + (dir / "audio.json").string() + ": /: not JSON: parse error", 0),
              0u);
}
