// The desktop program run as a process without a display (SDL's dummy drivers): it plays, takes
// scripted taps, writes a picture, and refuses bad data with a message that says where.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The scene the smoke run plays; the first level once it exists.
constexpr const char* kScene = "LA1";

// The build passes in the simulator's path only, so the desktop program is looked for beside it.
// The file may be absent, which is why SetUp checks before anything is run.
fs::path desktopExe() {
    return fs::path(TAMBERLO_SIM_EXE).parent_path() / "tamberlo";
}

// What one run left behind. A status of -1 means the process did not end with an exit code, so it
// matches none of the codes the tests expect (0, 2 or 3).
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads the file as raw bytes, which the picture check needs. A file that cannot be opened gives
// an empty string, so a test fails on its own check of the content.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a folder of its own for preferences, logs and captured output. Runs within one
// test share it, so a later run sees the preferences and logs an earlier one left.
class DesktopSmoke : public ::testing::Test {
  protected:
    void SetUp() override {
        // The skip leaves SetUp before dir_ is set, yet TearDown still runs; remove_all on an
        // empty path then removes nothing.
        if (!fs::exists(desktopExe())) GTEST_SKIP() << "the desktop program is not built (no SDL2)";
        dir_ = fs::temp_directory_path() /
               ("tamberlo-desktop-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left its folder here, and old preferences or logs in it
        // would change what the program does.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program through the shell and waits for it to end. The caller's env stands after
    // the default assignments, and the shell lets the later one win: SDL_AUDIODRIVER=alsa replaces
    // dummy while the video driver stays dummy. The args are pasted in as they are, so callers
    // must quote paths themselves.
    Outcome run(const std::string& args, const std::string& env = "") {
        const fs::path out = dir_ / "stdout.txt";
        const fs::path err = dir_ / "stderr.txt";
        // The log file goes to the test's folder, not the user's.
        const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_STATE_HOME='" +
                                (dir_ / "state").string() + "' " + env + " '" +
                                desktopExe().string() + "' --prefs '" +
                                (dir_ / "prefs.json").string() + "' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
        Outcome r;
        const int raw = std::system(cmd.c_str());
        // system() gives a wait status, not the exit code, so it has to be unpacked before it can
        // be compared with 2 or 3.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }

    // The temporary stream closes at the end of its statement, so the text is on disk before a
    // program is started to read it.
    fs::path file(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        std::ofstream(p) << text;
        return p;
    }

    // A copy of the game's data with one file replaced.
    fs::path dataWith(const std::string& name, const std::string& text) {
        // The copy has no overwrite option, so it fails on files that are already there. A test
        // that calls this twice must remove the folder in between.
        const fs::path data = dir_ / "data";
        fs::copy(TAMBERLO_SOURCE_DATA, data, fs::copy_options::recursive);
        std::ofstream(data / name) << text;
        return data;
    }

    fs::path dir_;
};

TEST_F(DesktopSmoke, PlaysScriptedFramesAndSavesThePicture) {
    // Each line is frame, finger, x, y and phase. The four events are the 4 that touchesScripted
    // must report, the comment line not counted, and the last one at frame 62 lies well within the
    // 120 frames played.
    const fs::path taps = file("taps.txt",
                               "# a tap on the right half, then one on the left\n"
                               "30 0 480 200 began\n31 0 480 200 ended\n"
                               "60 1 100 200 began\n62 1 100 200 ended\n");
    const fs::path picture = dir_ / "last.png";
    const Outcome r =
        run(std::string("--scene ") + kScene + " --frames 120 --size 640x360 --taps '" +
            taps.string() + "' --screenshot '" + picture.string() + "' --summary");
    ASSERT_EQ(r.status, 0) << r.err;
    // Parsing without exceptions turns bad output into a discarded value, so the failure can show
    // the text itself.
    const auto summary = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(summary.is_discarded()) << r.out;
    EXPECT_EQ(summary["frames"], 120);
    EXPECT_EQ(summary["scene"], kScene);
    EXPECT_EQ(summary["touchesScripted"], 4);
    EXPECT_EQ(summary["audio"], "device");
    EXPECT_GT(summary["drawn"]["sprites"].get<int>() + summary["drawn"]["platforms"].get<int>(), 0);

    // A PNG of the window's size: the signature, then the IHDR chunk with width and height.
    const std::string png = slurp(picture);
    // Signature (8), chunk length (4), chunk type (4), width (4) and height (4) make 24 bytes;
    // with fewer, the reads below would run past the end.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // PNG stores numbers with the highest byte first. The width 640 is the bytes 0, 0, 2, 128,
    // giving 2 * 256 + 128. Without the unsigned casts a byte of 128 or more could turn negative
    // and spoil the higher bits.
    auto be32 = [&png](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 360u);
}

// The fixture level's runners, track and trails come out of the component state; its data folder
// has no sound recipes, which leaves the game silent rather than refusing to start.
TEST_F(DesktopSmoke, DrawsTheLevelsTrackRunnersAndTrails) {
    const fs::path level = fs::path(TAMBERLO_FIXTURES) / "levels";
    const Outcome r =
        run("--data '" + level.string() + "' --scene FixtureLevel --frames 150 " +
            "--size 1280x720 --taps '" + (level / "taps" / "win.taps").string() + "' --summary");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("audio_recipes.json is missing"), std::string::npos) << r.err;
    const auto drawn = nlohmann::json::parse(r.out)["drawn"];
    EXPECT_GT(drawn["platforms"].get<int>(), 0);
    EXPECT_GT(drawn["zones"].get<int>(), 0);
    EXPECT_EQ(drawn["figures"], 2);
    EXPECT_EQ(drawn["trails"], 2);
}

// Only the sound driver is replaced, so the run still has its dummy display and must end with 0;
// the summary then says "silent" where a working driver gives "device".
TEST_F(DesktopSmoke, WithoutAnAudioDeviceItRunsSilentAndSaysSo) {
    const Outcome r = run(std::string("--scene ") + kScene + " --frames 10 --summary",
                          "SDL_AUDIODRIVER=no-such-driver");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("no audio device"), std::string::npos) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["audio"], "silent");
}

TEST_F(DesktopSmoke, WithoutADisplayItExitsWithAHint) {
    const Outcome r =
        run(std::string("--scene ") + kScene + " --frames 1", "SDL_VIDEODRIVER=no-such-driver");
    // A missing display has its own exit code, 3, apart from the 2 given for bad arguments and
    // data.
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("SDL_VIDEODRIVER=dummy"), std::string::npos) << r.err;
}

// Neither X nor Wayland, and no driver asked for: SDL's invisible fallbacks are refused.
TEST_F(DesktopSmoke, WithNeitherXNorWaylandItExitsThreeUnlessADriverIsNamed) {
    // The variables are cleared for the child process, so a desktop session on the machine running
    // the test does not change the answer.
    const Outcome r = run(std::string("--scene ") + kScene + " --frames 1",
                          "SDL_VIDEODRIVER= DISPLAY= WAYLAND_DISPLAY=");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("SDL_VIDEODRIVER=dummy"), std::string::npos) << r.err;
    // The counterpart: the same command with the dummy driver that run() names by default must
    // succeed.
    EXPECT_EQ(run(std::string("--scene ") + kScene + " --frames 1").status, 0) << "dummy, by name";
}

// The libraries' complaints (ALSA's without a sound card) go to the log file, the game's own
// warning to the terminal first; the file keeps the last three runs.
TEST_F(DesktopSmoke, StartsQuietlyAndKeepsTheLastRunsInTheLogFile) {
    // Four runs are the fewest that show the limit: with three logs kept, the fourth start has to
    // drop one, so tamberlo.3.log must not appear.
    for (int i = 0; i < 4; ++i) {
        const Outcome r = run(std::string("--scene ") + kScene + " --frames 5",
                              "SDL_AUDIODRIVER=alsa AUDIODEV=no-such-device");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
        // rfind with position 0 matches at the very start only, so anything printed ahead of the
        // warning fails the test.
        EXPECT_EQ(r.err.rfind("warning: Audio: no audio device", 0), 0u) << r.err;
    }
    const fs::path logs = dir_ / "state/tamberlo";
    const std::string log = slurp(logs / "tamberlo.log");
    EXPECT_EQ(log.rfind("tamberlo started ", 0), 0u) << log;
    EXPECT_NE(log.find("warning: Audio: no audio device"), std::string::npos) << log;
    EXPECT_NE(log.find("message: "), std::string::npos) << "messages too" << log;
    EXPECT_TRUE(fs::exists(logs / "tamberlo.1.log"));
    EXPECT_TRUE(fs::exists(logs / "tamberlo.2.log"));
    EXPECT_FALSE(fs::exists(logs / "tamberlo.3.log"));
}

// Full screen as the player left it; the summary tells how the window was made.
TEST_F(DesktopSmoke, StartsInFullScreenWhenItWasLeftSo) {
    for (const bool full : {false, true}) {
        // Written anew before each run, so the second round does not depend on what the first one
        // saved.
        std::ofstream(dir_ / "prefs.json") << "{\"pref_fullscreen\": " << (full ? 1 : 0) << "}";
        const Outcome r = run(std::string("--scene ") + kScene + " --frames 2 --summary");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto summary = nlohmann::json::parse(r.out);
        EXPECT_EQ(summary["fullscreen"], full);
        // Only the type is checked, so the test does not depend on whether the driver grants
        // vsync.
        EXPECT_TRUE(summary["vsync"].is_boolean());
    }
}

// The first start takes the system's language, as the environment names it.
TEST_F(DesktopSmoke, TheFirstStartSpeaksTheSystemsLanguage) {
    const struct {
        const char* lang;
        const char* language;
    } cases[] = {
        {"nb_NO.UTF-8", "nb"}, {"nn", "nb"}, {"en_GB", "en"}, {"de_DE", "en"}, {"C", "en"}};
    // The other three variables are emptied because they take precedence over LANG. All the runs
    // share one prefs.json, so a detected language must not stick: if the nb of the second case
    // were stored and reused, en_GB would fail.
    for (const auto& c : cases) {
        const Outcome r = run(std::string("--scene ") + kScene + " --frames 1 --summary",
                              std::string("LANGUAGE= LC_ALL= LC_MESSAGES= LANG=") + c.lang);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(nlohmann::json::parse(r.out)["language"], c.language) << c.lang;
    }
    // The option wins over the environment: this LANG gave nb above.
    const Outcome forced = run(std::string("--scene ") + kScene + " --frames 1 --summary --lang en",
                               "LANGUAGE= LC_ALL= LC_MESSAGES= LANG=nb_NO.UTF-8");
    EXPECT_EQ(nlohmann::json::parse(forced.out)["language"], "en");
}

TEST_F(DesktopSmoke, CommandLineSizeLanguageAndHelp) {
    // In turn: a number too large, a zero width, no height, a third part, and a zero width with a
    // valid height. Each must be refused, not cut down to something usable.
    for (const char* size : {"99999999999x1", "0x720", "1280", "1280x720x2", "0x10"}) {
        const Outcome r = run(std::string("--scene ") + kScene + " --frames 1 --size " + size);
        EXPECT_EQ(r.status, 2) << size;
        EXPECT_NE(r.err.find("expected WxH"), std::string::npos) << r.err;
    }
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--lang"), std::string::npos);
    const Outcome lang = run(std::string("--scene ") + kScene + " --frames 1 --lang xx");
    EXPECT_EQ(lang.status, 2);
    // The message lists the tables that exist, with en first.
    EXPECT_NE(lang.err.find("--lang xx: no such language table (there are: en "), std::string::npos)
        << lang.err;
    EXPECT_EQ(run(std::string("--scene ") + kScene + " --frames 1 --lang nb").status, 0);
}

// A designer tries a copy of a map without copying the data folder; a name found nowhere says
// where it was looked for.
TEST_F(DesktopSmoke, TakesAMapPathAndNamesBothPlacesOfAnUnknownScene) {
    const fs::path copy = dir_ / "LA2.tmj";
    fs::copy_file(fs::path(TAMBERLO_SOURCE_DATA) / "levels" / "LA2.tmj", copy);
    Outcome r = run("--scene '" + copy.string() + "' --frames 5 --summary");
    EXPECT_EQ(r.status, 0) << r.err;
    // The scene takes its name from the file, without folder or extension.
    EXPECT_EQ(nlohmann::json::parse(r.out, nullptr, false)["scene"], "LA2") << r.out;

    // Still valid JSON but no longer a map, so the refusal must come from reading its content and
    // start with the path given.
    std::ofstream(copy) << "{}";
    r = run("--scene '" + copy.string() + "' --frames 5");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(copy.string() + ": "), std::string::npos) << r.err;

    r = run("--scene LX9 --frames 5");
    EXPECT_EQ(r.status, 2);
    // The message shows the normalised path, so the expected text must be normalised too.
    const std::string data = fs::path(TAMBERLO_SOURCE_DATA).lexically_normal().string();
    EXPECT_NE(
        r.err.find(data + "/scenes/LX9.json: no scene \"LX9\" (nor " + data + "/levels/LX9.tmj)"),
        std::string::npos)
        << r.err;
}

TEST_F(DesktopSmoke, BadInputIsRefusedWithWhereItIsWrong) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    // Places are JSON pointers and count from 0, while notes count from 1: in "C4 H4" the faulty
    // H4 is note 2 of voice 0. The second case is broken JSON, and even there the message leads to
    // the element where reading stopped.
    const Case cases[] = {
        {"shapes.json", R"({"shapes": {"star": {"parts": [{"circle": [0, 0]}]}}})",
         "shapes.json: /shapes/star/parts/0/circle: expected 3 numbers"},
        {"shapes.json", R"({"shapes": {"star": {"parts": [}}})",
         "shapes.json: /shapes/star/parts/0: not JSON"},
        {"shapes.json", R"({"track": {"zones": {"star": "no-such-shape"}}})",
         "shapes.json: /track/zones/star: \"no-such-shape\" is not a shape"},
        {"audio_recipes.json",
         R"({"tunes": {"MenuMusic": {"tempo": 120, "voices": [{"notes": "C4 H4"}]}}})",
         "audio_recipes.json: /tunes/MenuMusic/voices/0/notes: note 2 \"H4\""},
        {"audio_recipes.json", R"({"sounds": {"jump": {"tones": [{"wave": "sawtooth"}]}}})",
         "audio_recipes.json: /sounds/jump/tones/0/wave: expected one of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const fs::path data = dataWith(c.file, c.text);
        const Outcome r =
            run(std::string("--scene ") + kScene + " --frames 1 --data '" + data.string() + "'");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json"))
            << "nothing is written before the data is read";
        // dataWith cannot copy over an existing folder, so the next case needs this one gone.
        fs::remove_all(data);
    }
    // The second line has a word where y belongs; the message counts lines from 1, hence
    // taps.txt:2.
    const fs::path taps = file("taps.txt", "10 0 100 100 began\n11 0 100 sideways ended\n");
    const Outcome r =
        run(std::string("--scene ") + kScene + " --frames 1 --taps '" + taps.string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("taps.txt:2"), std::string::npos) << r.err;
}

}  // namespace
