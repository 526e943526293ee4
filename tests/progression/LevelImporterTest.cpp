// Levels made in Tiled: the map fixtures under tests/fixtures/tiled/levels, one fault each beside
// one good map, and the simulator refusing a bad one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/Game.h"
#include "platform/core/GameObject.h"
#include "platform/media/Rendering.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TiledMap.h"
#include "presentation/FunCam.h"
#include "progression/LevelImporter.h"
#include "progression/NinjaLevel.h"
#include "progression/Scorekeeping.h"
#include "runners/StarThrower.h"
#include "runners/SwordThrower.h"
#include "sim/EdgeOutline.h"
#include "sim/ObstacleComponent.h"
#include "sim/PlatformComponent.h"
#include "sim/ZoneComponent.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using nlohmann::json;

const std::string kDir = TAMBERLO_FIXTURES "/tiled";

std::string mapFile(const std::string& name) {
    return kDir + "/levels/" + name + ".tmj";
}

class LevelImporterTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerGameComponents(); }

    engine::BuiltObjects built;

    void build(const std::string& name) {
        json scene;
        std::string error;
        ASSERT_TRUE(importLevelFile(mapFile(name), kDir, scene, error)) << error;
        ASSERT_TRUE(engine::buildSceneJson(scene, mapFile(name), kDir, built, error)) << error;
    }
    engine::GameObject& object(const std::string& path) {
        const auto slash = path.find('/');
        for (engine::GameObject* root : built.roots) {
            if (root->name != path.substr(0, slash)) continue;
            if (slash == std::string::npos) return *root;
            if (engine::Transform* t = root->transform().find(path.substr(slash + 1)))
                return *t->gameObject();
        }
        ADD_FAILURE() << "no object " << path;
        return *built.roots.front();
    }
    std::vector<Vec2> outline(const std::string& path) {
        return object(path).getComponent<EdgeOutline>()->points;
    }
};

TEST_F(LevelImporterTest, BuildsTheLevelFromTheMapAndTheFrameTemplate) {
    build("Good");
    std::vector<std::string> roots;
    for (engine::GameObject* r : built.roots) roots.push_back(r->name);
    EXPECT_EQ(roots, (std::vector<std::string>{"LevelFrame", "Backdrop", "Scenery", "Track",
                                               "Items", "Ninja1", "Ninja2"}));

    // The map's numbers reach the frame's components.
    auto* keeper = object("LevelFrame/Scorekeeping").getComponent<Scorekeeping>();
    EXPECT_EQ(keeper->worldNumber, 1);
    EXPECT_EQ(keeper->levelNumber, 2);
    auto* frame = object("LevelFrame/Level").getComponent<NinjaLevel>();
    EXPECT_EQ(frame->startX, -5150.0f);
    EXPECT_EQ(frame->endX, -3000.0f);
    auto* cam = object("LevelFrame/Main Camera").getComponent<FunCam>();
    EXPECT_EQ(cam->minX, -6000.0f);
    EXPECT_EQ(cam->maxX, -2000.0f);
    EXPECT_EQ(cam->minY, -800.0f);
    EXPECT_EQ(cam->maxY, 1200.0f);

    // y flips; points stay relative to the object; tags are trimmed; links become references.
    engine::GameObject& start = object("Track/Start");
    EXPECT_EQ(start.transform().localPosition, (engine::Vec3{-5700, 0, 0}));
    EXPECT_EQ(outline("Track/Start"), (std::vector<Vec2>{{0, 0}, {1000, 0}, {1200, 50}}));
    auto* p1 = start.getComponent<PlatformComponent>();
    EXPECT_EQ(p1->kinds, (std::vector<std::string>{"homelandground", "wood"}));
    auto* p2 = object("Track/Next").getComponent<PlatformComponent>();
    EXPECT_EQ(p1->right.get(), p2);
    EXPECT_EQ(p2->left.get(), p1);
    EXPECT_EQ(p2->speed, (Vec2{1.5f, 0}));
    EXPECT_EQ(object("Track/Next").transform().localPosition.y, -50.0f);

    // Breaking ice moves the platform's parent, so an icebreaker gets a parent of its own.
    EXPECT_NE(object("Track/IceGroup/Ice").getComponent<PlatformComponent>(), nullptr);

    // A rectangle obstacle closes its outline; Tiled's clockwise turn is baked into the points.
    EXPECT_EQ(outline("Track/Wall"),
              (std::vector<Vec2>{{0, 0}, {40, 0}, {40, -100}, {0, -100}, {0, 0}}));
    const std::vector<Vec2> turned = outline("Track/Turned");
    EXPECT_NEAR(turned[1].x, 0.0f, 1e-4f);
    EXPECT_NEAR(turned[1].y, -100.0f, 1e-4f);

    // A zone hidden in Tiled is not in play.
    EXPECT_FALSE(object("Track/Hidden").activeSelf());
    EXPECT_NE(object("Track/Hidden").getComponent<ZoneComponent>(), nullptr);

    // Items place their templates; an unnamed one is named after its type and id.
    EXPECT_EQ(object("Items/star7").getComponent<ZoneComponent>()->kinds,
              (std::vector<std::string>{"star"}));
    EXPECT_EQ(object("Items/star7").transform().localPosition, (engine::Vec3{-4000, 60, 0}));
    EXPECT_EQ(object("Items/Thrown").getComponent<StarThrower>()->launchSpeed, (Vec2{2, -1}));
    auto* sword = object("Items/Sword").getComponent<SwordThrower>();
    EXPECT_EQ(sword->launchSpeed, (Vec2{-4, 0}));
    EXPECT_EQ(sword->triggerX, -3900.0f);
    EXPECT_EQ(sword->watches, 1);

    auto* tree = object("Scenery/Tree").getComponent<engine::SpriteRenderer>();
    EXPECT_EQ(tree->shape, "tree");
    EXPECT_NEAR(tree->color.r, 128.0f / 255.0f, 1e-6f);  // #aarrggbb
    EXPECT_NEAR(tree->color.a, 1.0f, 1e-6f);
    EXPECT_EQ(object("Scenery/Tree").transform().localPosition, (engine::Vec3{-5000, 0, 100}));
    EXPECT_EQ(object("Scenery/Tree").transform().localScale.x, 0.5f);
}

TEST_F(LevelImporterTest, RefusesABadMapNamingTheFileTheObjectAndTheProperty) {
    const struct {
        const char* map;
        const char* error;
    } cases[] = {
        {"UnknownLayer", "/layers/3: layer \"decor\": unknown layer (track, items or scenery)"},
        {"UnknownType",
         "/layers/0/objects/3: object 4: unknown object type \"wall\" in layer \"track\" "
         "(platform, obstacle or zone)"},
        {"UnknownKind",
         "/layers/0/objects/1/properties/0: object 2: property \"kinds\": unknown kind \"lava\" "
         "for a platform"},
        {"ShortPolyline", "/layers/0/objects/4: object 5: a polyline of fewer than two points"},
        {"MissingLink",
         "/layers/0/objects/0/properties/1: object 1: property \"right\": no object 42"},
        {"LinkToObstacle",
         "/layers/0/objects/0/properties/1: object 1: property \"right\": object 4 is not a "
         "platform"},
        {"MissingMapProperty", "/properties: property \"endX\": missing"},
        {"MissingKinds", "/layers/0/objects/0/properties: object 4: property \"kinds\": missing"},
        {"NotFinite", "/layers/0/objects/1/properties/2/value: not a finite number"},
        {"UnknownProperty",
         "/layers/0/objects/1/properties/3: object 2: property \"spead\": unknown property"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        json scene = json::object({{"untouched", true}});
        std::string error;
        EXPECT_FALSE(importLevelFile(mapFile(c.map), kDir, scene, error));
        EXPECT_EQ(error, mapFile(c.map) + ": " + c.error);
        EXPECT_EQ(scene, json::object({{"untouched", true}}));
    }
}

// Values a float or the scene can hold but no level could use: refused where Tiled shows them.
TEST_F(LevelImporterTest, RefusesValuesBeyondAnyLevelNamingTheObjectAndTheProperty) {
    std::ifstream in(mapFile("Good"));
    const json good = json::parse(in);
    const struct {
        const char* what;
        std::function<void(json&)> change;
        const char* error;
    } cases[] = {
        {"far polyline point",
         [](json& m) { m["layers"][0]["objects"][0]["polyline"][1]["y"] = -1e15; },
         "/layers/0/objects/0/polyline/1: object 1: polyline point 1: (-4700, -1e+15) is beyond "
         "the largest value a level may hold (2.5e+06)"},
        // Within the bounds, but not as a point about an object that far the other way.
        {"point far from its object",
         [](json& m) {
             m["layers"][0]["objects"][0]["x"] = -2e6;
             m["layers"][0]["objects"][0]["polyline"][1]["x"] = 3e6;
         },
         "/layers/0/objects/0/polyline/1: object 1: polyline point 1: (3e+06, 0) from its object "
         "is beyond the largest value a level may hold (2.5e+06)"},
        {"far star", [](json& m) { m["layers"][1]["objects"][0]["x"] = 3e38; },
         "/layers/1/objects/0: object 7: x: 3e+38 is beyond the largest value a level may hold "
         "(2.5e+06)"},
        {"order beyond 32 bits",
         [](json& m) {
             m["layers"][2]["objects"][0]["properties"].push_back(
                 {{"name", "order"}, {"type", "int"}, {"value", 99999999999}});
         },
         "/layers/2/objects/0/properties/4: object 9: property \"order\": 99999999999 is beyond "
         "32 bits"},
        {"link id wrapping onto object 1",
         [](json& m) { m["layers"][0]["objects"][1]["properties"][1]["value"] = 4294967297; },
         "/layers/0/objects/1/properties/1: object 2: property \"left\": no object 4294967297"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json changed = good;
        c.change(changed);
        engine::tiled::Map map;
        std::string error;
        ASSERT_TRUE(engine::tiled::parseMap(changed, "m.tmj", map, error)) << error;
        json scene;
        EXPECT_FALSE(importLevel(map, "m.tmj", kDir, scene, error));
        EXPECT_EQ(error, std::string("m.tmj: ") + c.error);
    }
}

// Links are found by id and by path without a walk over every platform for each: 40,000 linked
// platforms would cost billions of comparisons that way.
TEST_F(LevelImporterTest, ImportsAndBuildsFortyThousandLinkedPlatforms) {
    std::ifstream in(mapFile("Good"));
    json map = json::parse(in);
    constexpr int kPlatforms = 40'000;
    json platforms = json::array();
    for (int id = 1; id <= kPlatforms; ++id) {
        json props = json::array({{{"name", "kinds"}, {"type", "string"}, {"value", "wood"}}});
        if (id < kPlatforms)
            props.push_back({{"name", "right"}, {"type", "object"}, {"value", id + 1}});
        platforms.push_back(
            {{"id", id},
             {"name", ""},
             {"type", "platform"},
             {"x", id * 10},
             {"y", 0},
             {"polyline", json::array({{{"x", 0}, {"y", 0}}, {{"x", 8}, {"y", 0}}})},
             {"properties", props}});
    }
    map["layers"] =
        json::array({{{"type", "objectgroup"}, {"name", "track"}, {"objects", platforms}}});
    engine::tiled::Map parsed;
    std::string error;
    ASSERT_TRUE(engine::tiled::parseMap(map, "m.tmj", parsed, error)) << error;
    json scene;
    ASSERT_TRUE(importLevel(parsed, "m.tmj", kDir, scene, error)) << error;
    ASSERT_TRUE(engine::buildSceneJson(scene, "m.tmj", kDir, built, error)) << error;
    std::size_t linked = 0;
    for (const auto& o : built.objects)
        if (auto* p = o->getComponent<PlatformComponent>(); p && p->right.get()) ++linked;
    EXPECT_EQ(linked, kPlatforms - 1u);
}

TEST(TiledMap, RefusesNumbersAFloatCannotHoldAndReadsTiled19Classes) {
    const std::string text = R"({"orientation": "orthogonal", "width": 2, "height": 2,
        "tilewidth": 32, "tileheight": 32, "layers": [{"type": "objectgroup", "name": "track",
        "objects": [{"id": 3, "class": "platform", "x": 0, "y": 0, "polyline": [{"x": 0, "y": 0},
        {"x": 1, "y": Y}]}]}]})";
    auto withY = [&](const std::string& y) {
        std::string t = text;
        return json::parse(t.replace(t.find("Y}"), 1, y));
    };
    engine::tiled::Map map;
    std::string error;
    ASSERT_TRUE(engine::tiled::parseMap(withY("2"), "m.tmj", map, error)) << error;
    EXPECT_EQ(map.layers[0].objects[0].type, "platform");
    EXPECT_EQ(map.layers[0].objects[0].points.size(), 2u);

    // Too large for a float; too large for a double, which the JSON reader refuses.
    EXPECT_FALSE(engine::tiled::parseMap(withY("1e300"), "m.tmj", map, error));
    EXPECT_EQ(error, "m.tmj: /layers/0/objects/0/polyline/1/y: not a finite number");
    const fs::path file = fs::temp_directory_path() / ("tamberlo-far-" + std::to_string(getpid()));
    std::string t = text;
    std::ofstream(file) << t.replace(t.find("Y}"), 1, "1e999");
    EXPECT_FALSE(engine::tiled::readMap(file.string(), map, error));
    EXPECT_EQ(error,
              file.string() + ": /layers/0/objects/0/polyline/1/y: number out of range: 1e999");
    fs::remove(file);

    json twice = withY("2");
    twice["layers"][0]["objects"].push_back(twice["layers"][0]["objects"][0]);
    EXPECT_FALSE(engine::tiled::parseMap(twice, "m.tmj", map, error));
    EXPECT_EQ(error, "m.tmj: /layers/0/objects/1/id: the id 3 is used twice");
}

// The simulator refuses a broken map like a broken scene: exit 2, nothing written.
TEST(LevelImporterSim, ABrokenMapExitsTwoAndWritesNothing) {
    const fs::path dir =
        fs::temp_directory_path() / ("tamberlo-import-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "levels");
    fs::create_symlink(fs::path(kDir) / "templates", dir / "templates");
    fs::copy_file(mapFile("UnknownKind"), dir / "levels" / "LA2.tmj");
    const std::string err = (dir / "err.txt").string();
    const std::string cmd = std::string("'") + TAMBERLO_SIM_EXE + "' --scene LA2 --data '" +
                            dir.string() + "' --prefs '" + (dir / "prefs.json").string() +
                            "' --frames 10 >/dev/null 2>'" + err + "'";
    const int raw = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    EXPECT_EQ(text.str(), "tamberlo-sim: " + (dir / "levels" / "LA2.tmj").string() +
                              ": /layers/0/objects/1/properties/0: object 2: property "
                              "\"kinds\": unknown kind \"lava\" for a platform\n");
    EXPECT_FALSE(fs::exists(dir / "prefs.json"));

    // A map that is no file is named as what it is, not taken for a missing scene.
    fs::remove(dir / "levels" / "LA2.tmj");
    ASSERT_EQ(::mkfifo((dir / "levels" / "LA2.tmj").c_str(), 0600), 0);
    const int fifo = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(fifo) ? WEXITSTATUS(fifo) : -1, 2);
    std::stringstream fifoText;
    fifoText << std::ifstream(err).rdbuf();
    EXPECT_EQ(fifoText.str(), "tamberlo-sim: " + (dir / "levels" / "LA2.tmj").string() +
                                  ": is not a regular file\n");
    fs::remove_all(dir);
}

}  // namespace
