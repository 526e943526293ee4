/*
 * Checks the headless simulation from the inside out: the tap file parser, engine::Simulation in
 * process, the search for the data folder, and last the program itself as a child process. The
 * in-process tests share a fixture that registers the component types before a scene is loaded,
 * then go through load, run, report and finish in that order. The program tests go through runSim,
 * which hands back the exit status and both output streams. Each test that writes files does so in
 * a TempDir, whose listing also shows what the simulation left on disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../platform/TestComponents.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/media/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/storage/Prefs.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::string kFixtures = TAMBERLO_FIXTURES;

// A folder of its own for each test (ctest runs them in parallel).
class TempDir {
  public:
    // Takes its name from the running test, so it must be made inside a test or as a fixture
    // member: outside a test, current_test_info() is null.
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Names of parameterised tests hold slashes, which would otherwise become nested folders.
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = fs::temp_directory_path() / ("tamberlo-" + name + "-" + std::to_string(::getpid()));
        // An earlier process with the same id may have left a folder behind, and its files would
        // show up in entries().
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    // The temporary stream closes at the end of its statement, so the text is in the file before
    // the path is handed out.
    std::string file(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
        return (path_ / name).string();
    }
    // Gives a string, not a path, so that it joins straight into command lines and messages. An
    // empty name gives the folder itself with a trailing slash.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename());
        // A directory iterator has no set order, so the names are sorted for comparing with a
        // fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    fs::path path_;
};

// A file that cannot be opened reads as an empty string, so a check for "" does not prove that the
// file exists.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Tap files ------------------------------------------------------------------------------------

TEST(TapFile, ParsesEventsSortedByFrame) {
    std::vector<engine::TapEvent> events;
    std::string error;
    ASSERT_TRUE(
        engine::parseTaps("# right half, then left\n"
                          "\n"
                          "12 0 900.5 300 began   # jump\n"
                          "  3 1 10 20 moved\n"
                          "3 2 1 1 canceled\n"
                          "14 0 900 300 ended\n",
                          "t.txt", events, error))
        << error;
    using engine::TouchPhase;
    // Frame 12 comes first in the file but third here. The two events of frame 3 keep the order of
    // their lines, finger 1 before finger 2.
    EXPECT_THAT(events, ElementsAre(engine::TapEvent{3, 1, {10, 20}, TouchPhase::Moved},
                                    engine::TapEvent{3, 2, {1, 1}, TouchPhase::Canceled},
                                    engine::TapEvent{12, 0, {900.5f, 300}, TouchPhase::Began},
                                    engine::TapEvent{14, 0, {900, 300}, TouchPhase::Ended}));
}

// A refused tap file and the whole message expected for it.
struct BadTaps {
    const char* text;
    const char* message;
};

// Without this, GoogleTest would print a failing case as the raw bytes of its two pointers.
void PrintTo(const BadTaps& c, std::ostream* os) {
    *os << c.text;
}

class TapFileRefuses : public ::testing::TestWithParam<BadTaps> {};

TEST_P(TapFileRefuses, NamingFileAndLine) {
    // Starts with one event, so that an output cleared or appended to by a failed parse would be
    // noticed.
    std::vector<engine::TapEvent> events{{}};
    std::string error;
    EXPECT_FALSE(engine::parseTaps(GetParam().text, "taps.txt", events, error));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_EQ(events.size(), 1u);  // the output is left alone
}

// Comment lines count towards the line number: after "# c" the bad line is number 2. Phases are
// matched with their case, and "nan" is refused although the C library's number parsers accept it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapFileRefuses,
    ::testing::Values(
        BadTaps{"1 0 5 5 began\n2 0 5 5\n",
                "taps.txt:2: expected \"frame fingerId x y phase\", found 4 fields"},
        BadTaps{"# c\n1 0 5 5 began extra\n",
                "taps.txt:2: expected \"frame fingerId x y phase\", found 6 fields"},
        BadTaps{"0 0 5 5 began\n", "taps.txt:1: bad frame \"0\" (a whole number from 1)"},
        BadTaps{"-2 0 5 5 began\n", "taps.txt:1: bad frame \"-2\" (a whole number from 1)"},
        BadTaps{"1.5 0 5 5 began\n", "taps.txt:1: bad frame \"1.5\" (a whole number from 1)"},
        BadTaps{"1 -1 5 5 began\n", "taps.txt:1: bad finger id \"-1\" (a whole number from 0)"},
        BadTaps{"1 0 5px 5 began\n", "taps.txt:1: bad x \"5px\" (pixels)"},
        BadTaps{"1 0 5 nan began\n", "taps.txt:1: bad y \"nan\" (pixels)"},
        BadTaps{"1 0 5 5 Began\n",
                "taps.txt:1: unknown phase \"Began\" (began, moved, stationary, ended or "
                "canceled)"}));

// The run in process -------------------------------------------------------------------------

// Logs the touches it sees each frame.
class TouchLog : public engine::Component {
  public:
    void update() override {
        // Indexed by the value of TouchPhase, so the words must stay in the order of its
        // enumerators.
        static const char* kPhase[] = {"began", "moved", "stationary", "ended", "canceled"};
        for (const engine::Touch& t : engine::input().touches()) {
            std::ostringstream line;
            line << engine::time().frameCount << ": " << t.fingerId << " "
                 << kPhase[static_cast<int>(t.phase)] << " " << t.position.x << "," << t.position.y;
            engine::log().message(line.str());
        }
    }
};

// Shares its name with the class under test, which is why the tests spell out engine::Simulation.
class Simulation : public ::testing::Test {
  protected:
    // Must come before sim.load, which refuses a scene that names an unregistered component type.
    void SetUp() override {
        enginetest::registerTestComponents();
        engine::componentRegistry().add<TouchLog>("TouchLog");
    }
    TempDir dir_;
};

TEST_F(Simulation, FeedsTapsOnTheirFramesSeedsAndOpensThePreferences) {
    engine::SimOptions o;
    o.scene = "Touches";
    o.dataDir = kFixtures;
    o.frames = 6;
    o.seed = 42;
    o.prefsPath = dir_ / "prefs.json";
    // Frame 5 is listed before frame 4 on purpose, so the run depends on the events being sorted.
    o.tapsPath = dir_.file("taps.txt", "3 0 100 200 began\n5 0 100 200 ended\n4 1 900 50 began\n");
    engine::Simulation sim(o);
    std::string error;
    ASSERT_TRUE(sim.load(error)) << error;
    EXPECT_EQ(engine::random().seedValue(), 42u);
    EXPECT_EQ(engine::prefs().path(), o.prefsPath);
    sim.run();
    // A finger with no line for a frame is still down and shows as stationary: finger 0 on frame
    // 4, finger 1 on frames 5 and 6. Finger 0 ends on frame 5 and is gone on frame 6. Frames 1 and
    // 2 have no touches and log nothing.
    EXPECT_THAT(
        engine::log().texts(),
        ElementsAre("3: 0 began 100,200", "4: 0 stationary 100,200", "4: 1 began 900,50",
                    "5: 0 ended 100,200", "5: 1 stationary 900,50", "6: 1 stationary 900,50"));
    const auto report = sim.report();
    // The whole text is compared, so the order of the keys counts too. Six frames of 1/60 s make
    // 0.1 s, which is five fixed steps of 0.02 s.
    EXPECT_EQ(report.dump(),
              R"({"scene":"Touches","frames":6,"fixedSteps":5,"seed":42,"logLines":6,)"
              R"("endScene":"Touches","scenes":["Touches"],"sceneRequests":[],"button":null})");
    EXPECT_TRUE(sim.finish(error));
    EXPECT_FALSE(fs::exists(o.prefsPath));  // nothing changed, nothing written
}

TEST_F(Simulation, StopsWhenAskedAndTakesReportsFromLaterFeatures) {
    engine::SimOptions o;
    o.scene = "Touches";
    o.dataDir = kFixtures;
    o.prefsPath = dir_ / "prefs.json";
    engine::Simulation sim(o);
    std::string error;
    ASSERT_TRUE(sim.load(error)) << error;
    int hooked = 0;
    sim.addFrameHook([&](engine::Engine&) { ++hooked; });
    // No frame count is set here, so this condition ends the run. The hook has also run ten times
    // by then, so the tenth frame is completed before the run stops.
    sim.addStopCondition([&] { return sim.engine().time().frameCount >= 10; });
    // A reporter adds its keys to the JSON object that report() returns.
    sim.addReporter([](nlohmann::ordered_json& r) { r["percent"] = 37; });
    sim.run();
    EXPECT_EQ(sim.framesRun(), 10);
    EXPECT_EQ(hooked, 10);
    EXPECT_EQ(sim.report()["percent"], 37);
    EXPECT_EQ(sim.report()["frames"], 10);
}

TEST_F(Simulation, SavesChangedPreferencesAtTheEnd) {
    engine::SimOptions o;
    o.scene = "Touches";
    o.dataDir = kFixtures;
    o.frames = 1;
    o.prefsPath = dir_ / "prefs.json";
    engine::Simulation sim(o);
    std::string error;
    ASSERT_TRUE(sim.load(error)) << error;
    sim.run();
    // Changed after the run and before finish, which is the call that has to write it.
    engine::prefs().setInt("record14_1_1", 250);
    EXPECT_TRUE(sim.finish(error)) << error;
    // Opens the path again, so that the value checked comes from what finish saved.
    engine::prefs().open(o.prefsPath);
    EXPECT_EQ(engine::prefs().getInt("record14_1_1"), 250);
}

TEST_F(Simulation, RefusesBadInputBeforeTouchingTheDisk) {
    // The store is unreadable in each case, yet the errors expected below name the scene, the tap
    // file or the data folder. These must therefore be checked before the preferences are opened.
    const std::string broken = dir_.file("prefs.json", "{ not json");
    struct Case {
        const char* scene;
        std::string taps;
        std::string dataDir;
        std::string message;
    } cases[] = {
        {"UnknownType", "", kFixtures,
         kFixtures + "/scenes/UnknownType.json: /objects/2/components/0/type: unknown component "
                     "type \"Nope\""},
        {"Touches", dir_ / "missing.txt", kFixtures, (dir_ / "missing.txt") + ": cannot be read"},
        {"Touches", "", dir_ / "", (dir_ / "") + ": not a data folder (it has no scenes/ folder)"},
    };
    // In turn: a component type nobody registered, a tap file that is not there, and a data folder
    // without scenes/, for which the empty test folder serves.
    for (const Case& c : cases) {
        engine::SimOptions o;
        o.scene = c.scene;
        o.dataDir = c.dataDir;
        o.tapsPath = c.taps;
        o.prefsPath = broken;
        engine::Simulation sim(o);
        std::string error;
        EXPECT_FALSE(sim.load(error)) << c.scene;
        EXPECT_EQ(error, c.message);
    }
    // The unreadable store was not even opened, so it was not moved aside either.
    EXPECT_THAT(dir_.entries(), ElementsAre("prefs.json"));
    // A store replaced by a new one of the same name would pass the listing above, so the content
    // is compared as well.
    EXPECT_EQ(slurp(broken), "{ not json");
}

// Beside the program, installed with it, in the build tree, then the XDG data folders; never the
// checkout the program was built from.
TEST(SimulationData, FindsTheDataFolderBesideTheProgramOrInTheXdgFolders) {
    TempDir dir;
    // These folders overlap on purpose, so that the order of the search shows and not just its
    // reach. sys1 and home are left out for now: a listed folder that does not exist must be
    // passed over.
    fs::create_directories(dir / "bin/data/scenes");
    fs::create_directories(dir / "data/scenes");
    fs::create_directories(dir / "build/debug");
    fs::create_directories(dir / "prefix/bin");
    fs::create_directories(dir / "prefix/share/tamberlo/scenes");
    fs::create_directories(dir / "sys2/tamberlo/scenes");
    // Sets an environment variable for the length of the scope. It remembers whether the variable
    // was set at all, because unset and empty are different states to go back to.
    struct Env {
        std::string name, old;
        bool had;
        Env(const char* n, const std::string& v) : name(n), had(std::getenv(n) != nullptr) {
            // Copied before setenv, which may make the pointer from getenv invalid.
            if (had) old = std::getenv(n);
            ::setenv(n, v.c_str(), 1);
        }
        ~Env() {
            had ? (void)::setenv(name.c_str(), old.c_str(), 1) : (void)::unsetenv(name.c_str());
        }
    };
    Env home("XDG_DATA_HOME", (dir / "home"));
    // The XDG rules ask for absolute paths, so the relative entry must be dropped; the list
    // checked at the end lacks it.
    Env dirs("XDG_DATA_DIRS", "relative/ignored:" + (dir / "sys1") + ":" + (dir / "sys2"));
    // Both bin/data and the data folder one level up exist; the one beside the program wins.
    EXPECT_EQ(engine::findDataDir(dir / "bin"), dir / "bin/data");
    EXPECT_EQ(engine::findDataDir(dir / "build/debug"), dir / "data");
    // The data folder lies two levels above prefix/bin, just as it does above build/debug, so this
    // shows that the installed folder is tried before the build tree.
    EXPECT_EQ(engine::findDataDir(dir / "prefix/bin"), dir / "prefix/share/tamberlo");
    // The data folder is only one level above this one and is not taken. Neither home nor sys1
    // holds data yet, so the search ends at sys2.
    EXPECT_EQ(engine::findDataDir(dir / "elsewhere"), dir / "sys2/tamberlo");
    // Made only now, after sys2 has been found, to show that the home folder goes before the
    // system ones.
    fs::create_directories(dir / "home/tamberlo/scenes");
    EXPECT_EQ(engine::findDataDir(dir / "elsewhere"), dir / "home/tamberlo");
    // The list itself keeps sys1, which was never created: whether a folder exists is left to the
    // search.
    EXPECT_THAT(engine::xdgDataDirs(), ElementsAre(dir / "home", dir / "sys1", dir / "sys2"));
}

// The program ----------------------------------------------------------------------------------

struct SimRun {
    // Stays -1 when there is no exit status, so it cannot be taken for one of the program's own.
    int status = -1;
    std::string out;
    std::string err;
};

// The arguments go to the shell as they are, so callers must put single quotes around paths. Both
// streams are caught in files in the test's own folder.
SimRun runSim(const TempDir& dir, const std::string& args) {
    const std::string out = dir / "stdout.txt";
    const std::string err = dir / "stderr.txt";
    const std::string cmd =
        std::string("'") + TAMBERLO_SIM_EXE + "' " + args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(cmd.c_str());
    SimRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    // Removed again so that dir.entries() shows just what the test and the program put there.
    fs::remove(out);
    fs::remove(err);
    return r;
}

TEST(SimProgram, RunsTheDemoSceneAndPrintsOneJsonLine) {
    TempDir dir;
    const SimRun r =
        runSim(dir, "--scene Demo --frames 600 --prefs '" + (dir / "prefs.json") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.out.empty());
    // The first newline is also the last character, so there is one line and it is ended.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);  // one line
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["scene"], "Demo");
    EXPECT_EQ(j["frames"], 600);
    // 600 frames of 1/60 s are 10 s, which is 500 fixed steps of 0.02 s.
    EXPECT_EQ(j["fixedSteps"], 500);
    EXPECT_TRUE(j["logLines"].is_number_unsigned());
}

TEST(SimProgram, RefusesAnUnknownComponentTypeWithExitTwoAndLeavesTheDiskAlone) {
    TempDir dir;
    const std::string prefs = dir.file("prefs.json", "garbage");
    // The same refusal as in process, here with the program's name in front, exit status 2 and
    // nothing on standard output.
    const SimRun r = runSim(
        dir, "--scene UnknownType --data '" + kFixtures + "' --prefs '" + prefs + "' --frames 10");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tamberlo-sim: " + kFixtures +
                         "/scenes/UnknownType.json: /objects/2/components/0/type: unknown "
                         "component type \"Nope\"\n");
    EXPECT_THAT(dir.entries(), ElementsAre("prefs.json"));
    EXPECT_EQ(slurp(prefs), "garbage");
}

TEST(SimProgram, BadCommandLinesAndTapFilesExitTwo) {
    TempDir dir;
    const std::string taps = dir.file("taps.txt", "1 0 10 10 began\n2 0 10 10 sideways\n");
    const std::string prefs = " --prefs '" + (dir / "prefs.json") + "'";
    // 18446744073709551616 is 2 to the power of 64, one more than a 64-bit seed can hold, so it
    // must be refused and not wrap round to 0.
    for (const std::string args :
         {"--frames 10", "--scene Demo --frames ten", "--scene Demo --frames -1",
          "--scene Demo --frames 0x10", "--scene Demo --seed -1",
          "--scene Demo --seed 18446744073709551616", "--scene Demo --screenshot ''",
          "--scene Demo --screenshot /dev/null", "--scene Demo --bogus",
          "--scene Demo --data /no/such/dir"}) {
        const SimRun r = runSim(dir, args + prefs);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_THAT(r.err, HasSubstr("Usage:")) << args;
        EXPECT_EQ(r.out, "") << args;
    }
    // The largest 64-bit seed, one below the refused value, is still accepted.
    EXPECT_EQ(runSim(dir, "--scene Demo --frames 1 --seed 18446744073709551615" + prefs).status, 0);
    const SimRun r = runSim(dir, "--scene Demo --taps '" + taps + "'" + prefs);
    EXPECT_EQ(r.status, 2);
    // Compared whole: a bad tap file gets its file and line without the usage text that a bad
    // command line brings.
    EXPECT_EQ(r.err, "tamberlo-sim: " + taps +
                         ":2: unknown phase \"sideways\" (began, moved, "
                         "stationary, ended or canceled)\n");
}

// One size parser for both programs: digits, "x", digits, each side 1..8192; nothing else.
TEST(SimProgram, SizeAndLanguageOptions) {
    TempDir dir;
    const std::string prefs = " --prefs '" + (dir / "prefs.json") + "'";
    // The long numbers would overflow an int, and 8193 is one past the limit. "0x10" has a side of
    // zero here and is not read as hexadecimal.
    for (const char* size :
         {"99999999999x1", "1x99999999999", "0x10", "10x0", "1280", "1280x", "x720", "-5x10",
          "8193x10", "1280x720x3", "0x10x", "1280X720", "+1280x720", "12 80x720"}) {
        const SimRun r =
            runSim(dir, std::string("--scene Demo --frames 1 --size '") + size + "'" + prefs);
        EXPECT_EQ(r.status, 2) << size;
        EXPECT_THAT(r.err, HasSubstr("expected WxH")) << size;
    }
    // Both limits in one size: the largest width with the smallest height.
    EXPECT_EQ(runSim(dir, "--scene Demo --frames 1 --size 8192x1" + prefs).status, 0);

    const SimRun help = runSim(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--lang"));
    const SimRun unknown = runSim(dir, "--scene Demo --frames 1 --lang xx" + prefs);
    EXPECT_EQ(unknown.status, 2);
    // The tables there are, whatever they are: adding one changes no test.
    EXPECT_THAT(unknown.err, HasSubstr("tamberlo-sim: --lang xx: no such language table (there "
                                       "are: en "));
    // Looks for one more table by its code alone, so others may stand between it and "en".
    EXPECT_THAT(unknown.err, HasSubstr(" nb"));
    EXPECT_EQ(runSim(dir, "--scene Demo --frames 1 --lang nb" + prefs).status, 0) << unknown.err;
}

TEST(SimProgram, EchoesTheLogWithLevels) {
    TempDir dir;
    // A store under a file cannot be looked at: the store warns and starts from defaults.
    const std::string prefs = dir.file("notAFolder", "") + "/prefs.json";
    // With --log the engine's log goes to standard error with the level in front, while standard
    // output stays a single JSON line that can be parsed.
    const SimRun r = runSim(dir, "--scene Demo --frames 1 --log --prefs '" + prefs + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, ::testing::StartsWith("warning: Prefs: " + prefs));
    // The warning is the one line logged, so the count in the report matches what was echoed.
    EXPECT_EQ(nlohmann::json::parse(r.out)["logLines"], 1);
}

}  // namespace

namespace {

// Goes through --format in three steps on the same files: a check that must not write, a rewrite
// with a broken file beside a good one, and a check of the result.
TEST(SimProgram, FormatRewritesScenesChecksThemAndLeavesBrokenOnesAlone) {
    TempDir dir;
    const std::string loose = R"({"objects":[{"name":"A","position":[1.0,0.1]}]})";
    const std::string canonical =
        "{\n  \"objects\": [\n    { \"name\": \"A\", \"position\": "
        "[1.0, 0.1] }\n  ]\n}\n";
    const std::string scene = dir.file("Scene.json", loose);
    // The text stops where the value of "name" should begin, which is why the error points at
    // /objects/0/name.
    const std::string broken = dir.file("Broken.json", R"({"objects":[{"name":)");

    // With --check a scene in another layout gives status 1, apart from the 2 for a file that
    // cannot be read as JSON, and the file keeps its bytes.
    SimRun r = runSim(dir, "--format '" + scene + "' --check");
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr(scene + ": not in"));
    EXPECT_EQ(slurp(scene), loose);

    // One broken file makes the status 2 but does not hold up the others: the good scene is still
    // rewritten.
    r = runSim(dir, "--format '" + scene + "' '" + broken + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("tamberlo-sim: " + broken + ": /objects/0/name: not JSON"));
    EXPECT_EQ(slurp(scene), canonical);
    EXPECT_EQ(slurp(broken), R"({"objects":[{"name":)");
    // No temporary or backup file may stay beside the scenes.
    EXPECT_THAT(dir.entries(), ElementsAre("Broken.json", "Scene.json"));

    // The formatter must accept its own output, or a checked scene could never pass.
    r = runSim(dir, "--format '" + scene + "' --check");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
}

}  // namespace
