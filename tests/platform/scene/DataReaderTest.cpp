// Every data table names the file and the JSON path of what is wrong in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Audio.h"
#include "platform/media/SpriteSheet.h"
#include "platform/scene/DataReader.h"
#include "platform/scene/TiledMap.h"
#include "platform/storage/Localization.h"
#include "progression/LevelImporter.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty data folder in the system's temporary directory. The process id in its
// name keeps test processes that run at the same time apart.
class DataReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tamberlo-data-" + std::to_string(getpid()));
        // Clears what a run that ended before TearDown may have left under the same process id.
        fs::remove_all(dir_);
        // An ofstream does not create folders, so each one that a table below is written into has
        // to exist beforehand.
        fs::create_directories(dir_ / "sprites");
        fs::create_directories(dir_ / "animators" / "clips");
        fs::create_directories(dir_ / "levels");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // a loader opens it. The returned full path is also what the error messages are expected to
    // start with.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }

    fs::path dir_;
};

TEST_F(DataReaderTest, TypedReadsKeepThePathAndTheFirstFault) {
    engine::data::Document doc("t.json");
    // The key "b/c" holds a slash, which a JSON pointer writes as ~1, and 3000000000 is above
    // 2147483647, the largest 32-bit int.
    ASSERT_TRUE(doc.parse(R"({"a": {"b/c": [1, 2.5, "x"]}, "n": 3000000000})"));
    const engine::data::Value list = doc.root()["a"]["b/c"];
    int i = 0;
    float f = 0.0f;
    std::string s;
    EXPECT_TRUE(list[0].read(i));
    EXPECT_TRUE(list[1].read(f));
    EXPECT_EQ(f, 2.5f);
    EXPECT_FALSE(list[1].read(i));
    EXPECT_EQ(doc.error(), "t.json: /a/b~1c/1: expected a whole number, found a fraction");
    // The read still returns false, so a caller learns of the failure even though the message
    // stays that of the earlier one.
    EXPECT_FALSE(list[2].read(f)) << "a later fault does not replace the first";
    EXPECT_EQ(doc.error(), "t.json: /a/b~1c/1: expected a whole number, found a fraction");

    const struct {
        std::function<bool(const engine::data::Value&)> read;
        const char* error;
    } cases[] = {
        {[&](const auto& r) { return r.required("missing", s); }, "t.json: /: missing \"missing\""},
        {[&](const auto& r) { return r.required("n", i); },
         "t.json: /n: a whole number beyond 32 bits"},
        {[&](const auto& r) { return r["a"].required("b/c", s); },
         "t.json: /a/b~1c: expected a string, found an array"},
        {[&](const auto& r) { return r.onlyKeys({"a"}); }, "t.json: /n: unknown key"},
    };
    // Each read gets a document of its own, because one that already holds an error would keep
    // reporting it.
    for (const auto& c : cases) {
        engine::data::Document one("t.json");
        ASSERT_TRUE(one.parse(R"({"a": {"b/c": [1, 2.5, "x"]}, "n": 3000000000})"));
        EXPECT_FALSE(c.read(one.root()));
        EXPECT_EQ(one.error(), c.error);
    }
    int kept = 7;
    // Succeeds although the document already holds an error: the result is about this one read.
    EXPECT_TRUE(doc.root().optional("absent", kept));
    EXPECT_EQ(kept, 7) << "an absent member keeps its default";
}

// One broken file per reader: the message starts with the file and the path of the fault.
TEST_F(DataReaderTest, EachTableNamesTheFileAndThePath) {
    // The sprite sheet is loaded by its bare name, so it is found only through this engine's data
    // folder. Most other rows hand their reader a full path.
    engine::Engine eng;
    eng.setDataDir(dir_.string());
    const struct {
        const char* file;
        const char* text;
        // Runs one reader and returns its message, which hides that the readers take different
        // arguments and report in different ways.
        std::function<std::string(const std::string& path)> load;
        // The message after the file name and ": ", or just its beginning.
        const char* where;
    } cases[] = {
        {"audio.json", R"({"items": [{"name": "a", "volume": -1}]})",
         [](const std::string& p) {
             std::string e;
             engine::audio().loadItems(p, e);
             return e;
         },
         "/items/0/volume: expected a number of at least 0"},
        {"nb.json", R"({"texts": {"Go": 3}})",
         [](const std::string& p) {
             std::string e;
             engine::Localization table;
             table.load(p, e);
             return e;
         },
         "/texts/Go: expected a string, found a number"},
        {"animators/door.json", R"({"layers": [{"states": [{"name": "a", "loop": "yes"}]}]})",
         [](const std::string& p) {
             std::string e;
             engine::AnimatorController::loadFile(p, e);
             return e;
         },
         "/layers/0/states/0/loop: expected true or false, found a string"},
        {"animators/clips/Fade.json", R"({"curves": [{"property": "alpha", "keys": [[0, 1]]}]})",
         [this](const std::string&) {
             std::string e;
             // This reader takes the folder and the clip's name and builds the file path itself;
             // the message must still show the same path that write returned.
             engine::AnimationClip::load((dir_ / "animators" / "clips").string(), "Fade", e);
             return e;
         },
         "/curves/0/property: unknown property \"alpha\""},
        {"sprites/Things.json", R"({"sprites": [{"name": "a"}, {"name": 4}]})",
         [](const std::string&) {
             // The sheet loader is given no error string, so its message is taken from the last
             // line of the log. An empty log yields an empty string, which fails the comparison
             // instead of reading past the end.
             engine::loadSpriteSheet("Things");
             const auto& lines = engine::log().lines();
             return lines.empty() ? std::string() : lines.back().text;
         },
         "/sprites/1/name: expected a non-empty string"},
        {"levels/Map.tmj",
         R"({"orientation": "orthogonal", "width": 1, "height": 1, "tilewidth": 1,
             "tileheight": 1, "layers": [{"name": "track", "type": "objectgroup",
             "objects": [{"id": 1, "x": 0, "y": "0"}]}]})",
         [](const std::string& p) {
             std::string e;
             engine::tiled::Map map;
             engine::tiled::readMap(p, map, e);
             return e;
         },
         "/layers/0/objects/0/y: expected a number, found a string"},
        {"levels/Level.tmj",
         R"({"orientation": "orthogonal", "width": 1, "height": 1, "tilewidth": 1,
             "tileheight": 1, "properties": [{"name": "world", "type": "string", "value": "1"}],
             "layers": []})",
         [this](const std::string& p) {
             std::string e;
             nlohmann::json scene;
             // The map around the property is complete, so that the reader gets as far as the
             // property whose type is wrong.
             importLevelFile(p, dir_.string(), scene, e);
             return e;
         },
         "/properties/0: property \"world\": expected a int, not a string"},
        {"audio.json", R"({"items": [{"name": "a"} {"name": "b"}]})",
         [](const std::string& p) {
             std::string e;
             // A comma is left out between the two items, so the text itself is broken. The path
             // still names the second item, where parsing stopped.
             engine::audio().loadItems(p, e);
             return e;
         },
         "/items/1: not JSON: parse error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Two rows use audio.json; opening the stream truncates the file, so the later row
        // replaces the earlier text.
        const std::string path = write(c.file, c.text);
        const std::string error = c.load(path);
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        // Whatever follows the expected part, such as the parser's own detail, is left open.
        EXPECT_EQ(error.rfind(path + ": " + c.where, 0), 0u) << error;
    }
}

}  // namespace
