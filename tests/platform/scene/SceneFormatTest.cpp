// The written form of scene and template files: what goes on one line, what is kept exactly as
// written, and that every shipped file is in that form.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/SceneFormat.h"
#include "platform/storage/Files.h"

namespace {

namespace fs = std::filesystem;

std::string formatted(const std::string& text) {
    std::string out, error;
    EXPECT_TRUE(engine::formatSceneJson(text, out, error)) << error;
    return out;
}

TEST(SceneFormat, LayoutOfCases) {
    const std::string x81(81, 'x');  // with the indent, keys, quotes and comma: 100 columns
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    } cases[] = {
        {"a lone value", "  true ", "true\n"},
        {"a byte-order mark is dropped", "\xEF\xBB\xBF{\"a\":1}", "{ \"a\": 1 }\n"},
        {"plain values and arrays or objects of them share a line",
         R"({"position":[0,1.5,-2],"tint":{"r":1,"g":0},"empty":[],"none":{}})",
         "{ \"position\": [0, 1.5, -2], \"tint\": { \"r\": 1, \"g\": 0 }, \"empty\": [], "
         "\"none\": {} }\n"},
        {"an array of points is one line when it fits", R"({"p":[[0,10],[2,3]]})",
         "{\n  \"p\": [[0, 10], [2, 3]]\n}\n"},
        {"three levels deep never share a line", R"({"a":[{"b":[1]}]})",
         "{\n  \"a\": [\n    { \"b\": [1] }\n  ]\n}\n"},
        {"keys keep their written order", R"({"z":1,"a":2,"m":3})",
         "{ \"z\": 1, \"a\": 2, \"m\": 3 }\n"},
        {"a line of exactly the width stays", "{\"o\":{\"k\":\"" + x81 + "\"},\"q\":{\"r\":[1]}}",
         "{\n  \"o\": { \"k\": \"" + x81 + "\" },\n  \"q\": { \"r\": [1] }\n}\n"},
        {"one column more breaks it, the comma counted",
         "{\"o\":{\"k\":\"" + x81 + "x\"},\"q\":{\"r\":[1]}}",
         "{\n  \"o\": {\n    \"k\": \"" + x81 + "x\"\n  },\n  \"q\": { \"r\": [1] }\n}\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatted(c.in), c.out) << c.what;
}

TEST(SceneFormat, NumbersAndStringsKeepTheirText) {
    // Re-printed from their values these would read 0.10000000149011612 or 0.1, 1, 100, 0, é.
    const std::string in =
        R"({"values":[0.1,1.0,1E+2,-0,0.30000001192092896,1e-7,12345678901234567890],)"
        R"("text":"caf\u00e9 \"x\" \/"})";
    EXPECT_EQ(formatted(in),
              "{\n  \"values\": [0.1, 1.0, 1E+2, -0, 0.30000001192092896, 1e-7, "
              "12345678901234567890],\n  \"text\": \"caf\\u00e9 \\\"x\\\" \\/\"\n}\n");
}

TEST(SceneFormat, BrokenTextIsRefusedWithItsPath) {
    std::string out = "untouched", error;
    EXPECT_FALSE(engine::formatSceneJson(R"({"objects":[{"name":"A",}]})", out, error));
    EXPECT_TRUE(error.starts_with("/objects/0")) << error;
    EXPECT_EQ(out, "untouched");
}

std::vector<fs::path> jsonFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    return files;
}

// The text without the whitespace between tokens.
std::string squeezed(const std::string& text) {
    std::string out;
    bool inString = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (inString) {
            out += c;
            if (c == '\\')
                out += text[++k];
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
            out += c;
        } else if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
            out += c;
        }
    }
    return out;
}

// Every scene and template is kept in its written form, which depends on nothing but the
// content: the file squeezed onto one line formats back to itself. Fixtures that are broken on
// purpose are left out.
TEST(SceneFormat, ShippedScenesAndTemplatesAreInTheirForm) {
    const fs::path data = TAMBERLO_SOURCE_DATA;
    const fs::path fixtures = TAMBERLO_FIXTURES;
    std::vector<std::pair<fs::path, bool>> files;  // file, must be JSON
    for (const char* dir : {"scenes", "templates"})
        for (const auto& f : jsonFiles(data / dir)) files.emplace_back(f, true);
    for (const char* dir : {"scenes", "templates", "levels/scenes", "sim/scenes"})
        for (const auto& f : jsonFiles(fixtures / dir)) files.emplace_back(f, false);
    ASSERT_GT(files.size(), 40u);
    for (const auto& [file, mustParse] : files) {
        std::string text, out, error;
        ASSERT_TRUE(engine::readTextFile(file.string(), text, error)) << error;
        if (!engine::formatSceneJson(text, out, error)) {
            EXPECT_FALSE(mustParse) << file << ": " << error;
            continue;
        }
        // Not EXPECT_EQ: a diff of a whole scene would bury the file name.
        EXPECT_TRUE(out == text) << file << " is out of its form: ./tamberlo format FILE";
        EXPECT_TRUE(formatted(squeezed(text)) == text) << file;
    }
}

}  // namespace
