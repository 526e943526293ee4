/*
 * Runs engine::Simulation in process on fixture scenes and checks two things a caller relies on:
 * that taps from a file press buttons, and how a scene argument is turned into options. The first
 * test registers its component types, writes a tap file, then loads, runs and reads the JSON
 * report. The second runs no simulation and compares the SimOptions fields and error text that
 * resolveSceneArgument leaves behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/PlatformComponents.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Operations.h"

namespace {

namespace fs = std::filesystem;
const std::string kFixtures = TAMBERLO_FIXTURES;

// Registered by name, with load as an operation on a string, so that scene data can ask for a
// scene change.
class SceneSwitch : public engine::Component {
  public:
    void load(const std::string& scene) { engine::Engine::get().loadScene(scene); }
};

// The process id keeps parallel runs apart. It follows the extension, so "loose.json" becomes
// something like "loose.json-1234", whose stem is still "loose". The caller removes the file.
std::string tempFile(const std::string& name, const std::string& text) {
    const fs::path p = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::ofstream(p) << text;
    return p.string();
}

// The button sits in the bottom right corner, 200 x 100 units 20 in, on a 1280 x 720 canvas.
TEST(SimulatedTaps, PressButtonsAndTheReportNamesTheOneThatLoadedTheNextScene) {
    engine::registerPlatformComponents(engine::componentRegistry());
    engine::componentRegistry().add<SceneSwitch>("SceneSwitch");
    engine::registerOperation<SceneSwitch>("load", &SceneSwitch::load);
    // The button's centre is 1280 - 20 - 100 = 1160 across and 20 + 50 = 70 up, so y counts from
    // the bottom. Twice the screen size doubles both, to 2320 and 140. Its left edge is at 1060,
    // so 900 misses it.
    const struct {
        const char* what;
        int width, height;
        float x, y;
        bool pressed;
    } cases[] = {
        {"on the button", 1280, 720, 1160, 70, true},
        {"on it at twice the size", 2560, 1440, 2320, 140, true},
        {"beside it", 1280, 720, 900, 70, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string taps = tempFile(
            "ui-taps", "5 0 " + std::to_string(c.x) + " " + std::to_string(c.y) + " began\n6 0 " +
                           std::to_string(c.x) + " " + std::to_string(c.y) + " ended\n");
        engine::SimOptions o;
        o.scene = "UiPress";
        o.dataDir = kFixtures;
        o.frames = 20;
        o.tapsPath = taps;
        o.screenWidth = c.width;
        o.screenHeight = c.height;
        engine::Simulation sim(o);
        std::string error;
        ASSERT_TRUE(sim.load(error)) << error;
        sim.run();
        const auto r = sim.report();
        fs::remove(taps);
        if (c.pressed) {
            EXPECT_EQ(r["endScene"], "UiNext");
            EXPECT_EQ(r["scenes"], (nlohmann::ordered_json{"UiPress", "UiNext"}));
            EXPECT_EQ(r["button"], "Canvas/Go");
            // The tap begins on frame 5 and ends on frame 6: the release asks for the scene, not
            // the touch.
            EXPECT_EQ(r["sceneRequests"][0]["frame"], 6);
        } else {
            EXPECT_EQ(r["endScene"], "UiPress");
            EXPECT_TRUE(r["button"].is_null());
        }
    }
}

TEST(SimulatedScene, ANameOrAPathToASceneFile) {
    const std::string loose = tempFile("loose.json", "{}");
    const struct {
        std::string argument;
        std::string dataDir;  // given with --data
        std::string scene, scenePath, wantDataDir, error;
    } cases[] = {
        {"LA1", "", "LA1", "", "", ""},
        {kFixtures + "/scenes/UiPress.json", "", "UiPress", "", kFixtures, ""},
        {kFixtures + "/scenes/UiPress.json", kFixtures, "UiPress", "", kFixtures, ""},
        {loose, kFixtures, fs::path(loose).stem().string(), loose, kFixtures, ""},
        {"/nowhere/X.json", "", "", "", "", "/nowhere/X.json: no such scene file"},
        {kFixtures + "/scenes/", "", "", "", "", kFixtures + "/scenes/: not a regular file"},
    };
    // A file in a scenes folder becomes a scene name plus the folder above as data folder. A file
    // elsewhere keeps its path in scenePath and takes its scene name from the stem.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        engine::SimOptions o;
        o.dataDir = c.dataDir;
        std::string error;
        EXPECT_EQ(engine::resolveSceneArgument(c.argument, o, error), c.error.empty());
        EXPECT_EQ(error, c.error);
        if (!c.error.empty()) continue;
        EXPECT_EQ(o.scene, c.scene);
        EXPECT_EQ(o.scenePath, c.scenePath);
        // Normalised as text, so another spelling of the same folder, such as a trailing "/.",
        // does not matter.
        EXPECT_EQ(fs::path(o.dataDir).lexically_normal(),
                  fs::path(c.wantDataDir).lexically_normal());
    }
    fs::remove(loose);
}

}  // namespace
