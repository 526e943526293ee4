// The game as `cmake --install` lays it out: the programs find their data from where they are,
// with no path of the checkout, and the desktop files pass the desktops' own checks.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Both output streams end up in one text, so a failed check can print everything the command said.
struct Ran {
    int status = -1;
    std::string output;
};

// The folder must exist, as the output is caught in a file there that each call overwrites.
// Standard output is redirected first and the error stream then joined to it; the other way round,
// errors would miss the file. In a chain such as "cd ... && env ..." the redirection covers the
// last command only.
Ran shell(const std::string& command, const fs::path& dir) {
    const fs::path out = dir / "output.txt";
    const int raw = std::system((command + " >'" + out.string() + "' 2>&1").c_str());
    std::ifstream in(out);
    std::ostringstream text;
    text << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

bool haveTool(const char* name, const fs::path& dir) {
    // "command -v" only looks the name up and does not start the tool.
    return shell(std::string("command -v ") + name, dir).status == 0;
}

// Installs once for the whole suite, and the tests share the result, so a test must not change
// anything under the prefix.
class Installed : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id keeps apart test processes that run at the same time, each with its own
        // install.
        root_ = fs::temp_directory_path() / ("tamberlo-install-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // This also makes root_ itself, which shell() needs for its output file.
        fs::create_directories(root_ / "home");
        const Ran r =
            shell(std::string("'") + TAMBERLO_CMAKE + "' --install '" + TAMBERLO_BUILD_DIR +
                      "' --prefix '" + (root_ / "prefix").string() + "'",
                  root_);
        // The result is kept rather than checked here; SetUp then fails each test with the
        // installer's own output. The initial -1 counts as failure too.
        installStatus_ = r.status;
        installOutput_ = r.output;
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }
    void SetUp() override { ASSERT_EQ(installStatus_, 0) << installOutput_; }

    static fs::path prefix() { return root_ / "prefix"; }

    static inline fs::path root_;
    static inline int installStatus_ = -1;
    static inline std::string installOutput_;
};

TEST_F(Installed, LaysOutProgramsDataIconAndDesktopFiles) {
    // The desktop program is not listed, since it is only built where SDL2 is found.
    for (const char* file :
         {"bin/tamberlo-sim", "bin/tamberlo-solve", "share/tamberlo/scenes/MenuNewUI.json",
          "share/tamberlo/levels/LA1.tmj", "share/tamberlo/localisation/en.json",
          "share/tamberlo/fonts/DejaVuSans.ttf", "share/tamberlo/fonts/LICENSE",
          "share/icons/hicolor/scalable/apps/tamberlo.svg",
          "share/applications/org.tamberlo.Tamberlo.desktop",
          "share/metainfo/org.tamberlo.Tamberlo.metainfo.xml"})
        EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
        EXPECT_TRUE(fs::is_regular_file(prefix() / "share/icons/hicolor" /
                                        (std::to_string(size) + "x" + std::to_string(size)) /
                                        "apps/tamberlo.png"))
            << size;
    EXPECT_FALSE(fs::exists(prefix() / "share/tamberlo/icons/make-icons.py"));
}

TEST_F(Installed, DesktopEntryAndMetadataPassTheirValidators) {
    // A missing validator is a failure, not a skip, so the check cannot drop out unnoticed.
    ASSERT_TRUE(haveTool("desktop-file-validate", root_))
        << "desktop-file-utils is missing (./tamberlo installs it)";
    ASSERT_TRUE(haveTool("appstreamcli", root_)) << "appstream is missing (./tamberlo installs it)";
    const Ran desktop =
        shell("desktop-file-validate '" +
                  (prefix() / "share/applications/org.tamberlo.Tamberlo.desktop").string() + "'",
              root_);
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    // The validator can print warnings and still exit with 0, so its output must be empty as well.
    EXPECT_EQ(desktop.output, "");
    // Without the network, the result does not depend on whether the links in the file can be
    // reached.
    const Ran meta =
        shell("appstreamcli validate --no-net '" +
                  (prefix() / "share/metainfo/org.tamberlo.Tamberlo.metainfo.xml").string() + "'",
              root_);
    EXPECT_EQ(meta.status, 0) << meta.output;
}

// Run from elsewhere, with a home and XDG folders of its own: nothing leads back to the checkout.
TEST_F(Installed, TheInstalledSimulatorPlaysWithoutTheSourceTree) {
    const fs::path sim = prefix() / "bin/tamberlo-sim";
    // Used for both programs below. The cd keeps relative paths from reaching the checkout, and
    // the XDG folders hold no data of the game, so what is found must come from the place of the
    // program itself.
    const std::string env = "cd '" + root_.string() + "' && env HOME='" +
                            (root_ / "home").string() + "' XDG_DATA_HOME='" +
                            (root_ / "home/.local/share").string() +
                            "' XDG_DATA_DIRS=/nonexistent ";
    const Ran r = shell(env + "'" + sim.string() + "' --scene LA1 --frames 120 --log --prefs '" +
                            (root_ / "prefs.json").string() + "' --screenshot '" +
                            (root_ / "shot.png").string() + "'",
                        root_);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\"scene\":\"LA1\""), std::string::npos) << r.output;
    // Looked for on its own, so that a font that fails to open is caught even when the run ends
    // with 0.
    EXPECT_EQ(r.output.find("Text: cannot open the font"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_regular_file(root_ / "shot.png"));

    // The game itself, on SDL's dummy drivers, finds its data and font the same way.
    if (fs::exists(prefix() / "bin/tamberlo")) {
        const Ran game =
            shell(env + "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_STATE_HOME='" +
                      (root_ / "state").string() + "' '" + (prefix() / "bin/tamberlo").string() +
                      "' --scene LA1 --frames 30 --summary --prefs '" +
                      (root_ / "prefs.json").string() + "'",
                  root_);
        EXPECT_EQ(game.status, 0) << game.output;
        EXPECT_EQ(game.output.find("Text: cannot open the font"), std::string::npos) << game.output;
    }

    // No path of the checkout is built into the programs.
    const std::string source = fs::path(TAMBERLO_SOURCE_DATA).parent_path().string();
    // The whole program file is searched as bytes for the checkout's data folder. That catches a
    // built-in path even on this machine, where the checkout exists and the runs above could have
    // quietly used it.
    for (const char* program : {"tamberlo-sim", "tamberlo-solve", "tamberlo"}) {
        const fs::path exe = prefix() / "bin" / program;
        if (!fs::exists(exe)) continue;
        std::ifstream in(exe, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes.find(source + "/data"), std::string::npos) << program;
    }
}

}  // namespace
