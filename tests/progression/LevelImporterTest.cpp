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
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/Mesh.h"
#include "platform/media/Rendering.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TiledMap.h"
#include "presentation/FramerateSuperHero.h"
#include "presentation/FunCam.h"
#include "presentation/ReSkinAnimation.h"
#include "presentation/TriangularWater.h"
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

// Joined by the preprocessor, so the macro has to be a string literal. The folder also serves as
// the data folder of these imports, which is why it holds templates beside the levels.
const std::string kDir = TAMBERLO_FIXTURES "/tiled";

std::string mapFile(const std::string& name) {
    return kDir + "/levels/" + name + ".tmj";
}

class LevelImporterTest : public ::testing::Test {
  protected:
    // Registers the game's components once, before the first scene of the suite is built. The
    // TiledMap tests that just parse or format a map do without it.
    static void SetUpTestSuite() { registerGameComponents(); }

    // A member, so that what build() makes is still there when object() and outline() look things
    // up in it.
    engine::BuiltObjects built;

    // Runs the two stages a level goes through: the map becomes scene JSON, and the JSON becomes
    // objects. It returns void because the ASSERT macros need that; a failed one leaves build()
    // and not the calling test.
    void build(const std::string& name) {
        json scene;
        std::string error;
        ASSERT_TRUE(importLevelFile(mapFile(name), kDir, scene, error)) << error;
        ASSERT_TRUE(engine::buildSceneJson(scene, mapFile(name), kDir, built, error)) << error;
    }
    // Finds an object by path. The part before the first slash names a root and the rest is
    // searched below it: "Track/IceGroup/Ice" looks for "IceGroup/Ice" under the root "Track".
    engine::GameObject& object(const std::string& path) {
        const auto slash = path.find('/');
        for (engine::GameObject* root : built.roots) {
            // With no slash in the path, slash is npos and substr returns the whole path, so a
            // bare root name works too.
            if (root->name != path.substr(0, slash)) continue;
            if (slash == std::string::npos) return *root;
            if (engine::Transform* t = root->transform().find(path.substr(slash + 1)))
                return *t->gameObject();
        }
        // The function returns a reference and so has to return something: it records the failure
        // and hands back the first root, which lets the test go on and report its other checks.
        ADD_FAILURE() << "no object " << path;
        return *built.roots.front();
    }
    // For objects that carry an EdgeOutline; the points are copied out, relative to the object.
    std::vector<Vec2> outline(const std::string& path) {
        return object(path).getComponent<EdgeOutline>()->points;
    }
};

TEST_F(LevelImporterTest, BuildsTheLevelFromTheMapAndTheFrameTemplate) {
    build("LA2");
    std::vector<std::string> roots;
    // The order is checked along with the names. The test of map paths further down relies on it
    // when it reads the scenery as roots[2].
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
    // Tiled's y grows downwards, so the last point, 50 above the start here, stands at y = -50 in
    // the map.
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
    // A quarter turn clockwise: the second point, which would lie 100 to the right of the first,
    // ends up 100 below it. The comparison is approximate because the turn goes through
    // floating-point sines and cosines.
    const std::vector<Vec2> turned = outline("Track/Turned");
    EXPECT_NEAR(turned[1].x, 0.0f, 1e-4f);
    EXPECT_NEAR(turned[1].y, -100.0f, 1e-4f);

    // A zone hidden in Tiled is not in play.
    EXPECT_FALSE(object("Track/Hidden").activeSelf());
    // Hidden means inactive, not left out: the object is built with its component all the same.
    EXPECT_NE(object("Track/Hidden").getComponent<ZoneComponent>(), nullptr);

    // Items place their templates; an unnamed one is named after its type and id.
    EXPECT_EQ(object("Items/star7").getComponent<ZoneComponent>()->kinds,
              (std::vector<std::string>{"star"}));
    // Where Tiled shows them: the layer's offset and those of the groups above it add up; a
    // layer in a group named "items" is an items layer; a hidden group hides what it holds.
    EXPECT_EQ(object("Items/star7").transform().localPosition, (engine::Vec3{-3900, 80, 0}));
    EXPECT_EQ(object("Items/star13").transform().localPosition, (engine::Vec3{-3100, 80, 0}));
    EXPECT_EQ(object("Items/star11").transform().localPosition, (engine::Vec3{-2990, 70, 0}));
    EXPECT_TRUE(object("Items/star11").activeSelf());
    // With star12 out of play, star7, star13 and star11 make up the three stars a level must have.
    EXPECT_FALSE(object("Items/star12").activeSelf());
    EXPECT_EQ(object("Items/Thrown").getComponent<StarThrower>()->launchSpeed, (Vec2{2, -1}));
    auto* sword = object("Items/Sword").getComponent<SwordThrower>();
    EXPECT_EQ(sword->launchSpeed, (Vec2{-4, 0}));
    EXPECT_EQ(sword->triggerX, -3900.0f);
    EXPECT_EQ(sword->watches, 1);

    auto* tree = object("Scenery/Tree").getComponent<engine::SpriteRenderer>();
    EXPECT_EQ(tree->shape, "tree");
    // Alpha comes first in the text. Read in the order red, green, blue, alpha, the opaque ff
    // would land in red and give 1.0 instead of 128/255.
    EXPECT_NEAR(tree->color.r, 128.0f / 255.0f, 1e-6f);  // #aarrggbb
    EXPECT_NEAR(tree->color.a, 1.0f, 1e-6f);
    EXPECT_EQ(object("Scenery/Tree").transform().localPosition, (engine::Vec3{-5000, 0, 100}));
    EXPECT_EQ(object("Scenery/Tree").transform().localScale.x, 0.5f);

    // Water: the rectangle's top is the water line, its height the depth into the picture; the
    // frame-rate guard sheds it first, then the scenery and the backdrop.
    engine::GameObject& river = object("Scenery/River");
    EXPECT_EQ(river.transform().localPosition, (engine::Vec3{-4500, -200, -1000}));
    auto* mesh = river.getComponent<engine::MeshFilter>();
    EXPECT_EQ(mesh->build, "grid");
    EXPECT_EQ(mesh->gridSize, (Vec2{900, 600}));
    EXPECT_EQ(river.getComponent<TriangularWater>()->amp1, 10.0f);
    EXPECT_NE(river.getComponent<engine::MeshRenderer>(), nullptr);
    auto* guard = object("LevelFrame/Effects").getComponent<FramerateSuperHero>();
    // The size is asserted before the element is read, so that an empty list ends the test instead
    // of indexing past its end.
    ASSERT_EQ(guard->deactivate1.size(), 1u);
    EXPECT_EQ(guard->deactivate1[0].get(), &river);
    ASSERT_EQ(guard->deactivate2.size(), 1u);
    // The second step switches off the whole Scenery root, which is also the parent of the river
    // shed in the first step.
    EXPECT_EQ(guard->deactivate2[0].get(), &object("Scenery"));
    ASSERT_EQ(guard->deactivate3.size(), 1u);
    EXPECT_EQ(guard->deactivate3[0].get(), &object("Backdrop"));

    // skin2 dresses the rear runner only.
    auto* skin1 = object("Ninja1/Body").getComponent<ReSkinAnimation>();
    // Both bodies carry the component, so the enabled flag is what tells a dressed runner from a
    // plain one.
    auto* skin2 = object("Ninja2/Body").getComponent<ReSkinAnimation>();
    EXPECT_FALSE(skin1->enabled());
    EXPECT_TRUE(skin2->enabled());
    EXPECT_EQ(skin2->spriteSheetName, "NinjaWhite");
}

// Each fixture has one fault, and the whole message is compared. Its path counts from zero as JSON
// does, while "object 4" is the id Tiled shows, so /layers/0/objects/3 and object 4 can be the
// same thing. A property that is absent has no index, so the path then stops at /properties.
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
        {"FlatWater",
         "/layers/2/objects/1: object 11: a water object is a rectangle with a width and a "
         "height"},
        {"UnknownSkin",
         "/properties/9: property \"skin2\": no sprite sheet \"../Ninja\" "
         "(sprites/Characters/../Ninja.json)"},
        {"UnknownProperty",
         "/layers/0/objects/1/properties/3: object 2: property \"spead\": unknown property"},
        // A level is the catalogue level its file is named after, with three stars in play.
        {"FourStars",
         "/layers: 4 stars in play (objects 7, 13, 11, 12); a level has exactly three"},
        {"TwoStars", "/layers: 2 stars in play (objects 7, 11); a level has exactly three"},
        {"WorldThree", "/properties/0: property \"world\": no world 3 in the catalogue (1 to 2)"},
        {"LevelNine", "/properties/1: property \"level\": world 1 has no level 9 (1 to 8)"},
        {"LA4",
         "/properties/1: property \"level\": world 1, level 2 is LA2, so the map must be named "
         "LA2.tmj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        // A recognisable value put in beforehand, so that the check at the end of the loop can
        // tell that a refused import leaves the caller's scene as it was.
        json scene = json::object({{"untouched", true}});
        std::string error;
        EXPECT_FALSE(importLevelFile(mapFile(c.map), kDir, scene, error));
        // The message starts with the file's path exactly as it was passed in.
        EXPECT_EQ(error, mapFile(c.map) + ": " + c.error);
        EXPECT_EQ(scene, json::object({{"untouched", true}}));
    }
}

// Values a float or the scene can hold but no level could use: refused where Tiled shows them.
TEST_F(LevelImporterTest, RefusesValuesBeyondAnyLevelNamingTheObjectAndTheProperty) {
    // The good map is read once and copied for each case, so every case differs from it in its own
    // change alone.
    std::ifstream in(mapFile("LA2"));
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
             // The object goes to -2,000,000 and the point to 3,000,000 from it, which puts the
             // point at 1,000,000, inside the limit of 2,500,000. The offset itself is over the
             // limit, and the message therefore quotes it as measured from the object.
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
             // Appended behind the four properties the object already has, hence index 4 in the
             // message. The value is far above 2,147,483,647, the largest signed 32-bit integer.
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
        // Parsing has to succeed in every case. Even 3e38 fits in a float, whose largest value is
        // about 3.4e38, so the refusal below comes from importLevel and its limits.
        ASSERT_TRUE(engine::tiled::parseMap(changed, "m.tmj", map, error)) << error;
        json scene;
        EXPECT_FALSE(importLevel(map, "m.tmj", kDir, scene, error));
        EXPECT_EQ(error, std::string("m.tmj: ") + c.error);
    }
}

// Links are found by id and by path without a walk over every platform for each: 40,000 linked
// platforms would cost billions of comparisons that way.
TEST_F(LevelImporterTest, ImportsAndBuildsFortyThousandLinkedPlatforms) {
    // Starts from the good map for its map properties, such as world, level and skins; its layers
    // are all replaced further down.
    std::ifstream in(mapFile("LA2"));
    json map = json::parse(in);
    constexpr int kPlatforms = 40'000;
    json platforms = json::array();
    for (int id = 1; id <= kPlatforms; ++id) {
        json props = json::array({{{"name", "kinds"}, {"type", "string"}, {"value", "wood"}}});
        // The last platform has no right-hand neighbour, so the chain has 39,999 links.
        if (id < kPlatforms)
            props.push_back({{"name", "right"}, {"type", "object"}, {"value", id + 1}});
        // The platforms are 8 long and start 10 apart, so neighbours do not touch and the link
        // comes from the property alone. They have no names, which leaves the id to tell them
        // apart.
        platforms.push_back(
            {{"id", id},
             {"name", ""},
             {"type", "platform"},
             {"x", id * 10},
             {"y", 0},
             {"polyline", json::array({{{"x", 0}, {"y", 0}}, {{"x", 8}, {"y", 0}}})},
             {"properties", props}});
    }
    json stars = json::array();  // a level holds exactly three
    // The ids go on from the platforms' as 40,001 to 40,003, because a map that uses an id twice
    // is refused.
    for (int id = kPlatforms + 1; id <= kPlatforms + 3; ++id)
        stars.push_back({{"id", id}, {"name", ""}, {"type", "star"}, {"x", id}, {"y", -50}});
    map["layers"] =
        json::array({{{"type", "objectgroup"}, {"name", "track"}, {"objects", platforms}},
                     {{"type", "objectgroup"}, {"name", "items"}, {"objects", stars}}});
    engine::tiled::Map parsed;
    std::string error;
    ASSERT_TRUE(engine::tiled::parseMap(map, "LA2.tmj", parsed, error)) << error;
    json scene;
    // The name matters: the map's properties still say world 1, level 2, and a map of that level
    // must be called LA2.tmj.
    ASSERT_TRUE(importLevel(parsed, "LA2.tmj", kDir, scene, error)) << error;
    ASSERT_TRUE(engine::buildSceneJson(scene, "LA2.tmj", kDir, built, error)) << error;
    std::size_t linked = 0;
    // Goes through every built object and not just the roots, since the platforms lie below the
    // Track root.
    for (const auto& o : built.objects)
        if (auto* p = o->getComponent<PlatformComponent>(); p && p->right.get()) ++linked;
    EXPECT_EQ(linked, kPlatforms - 1u);
}

// The text is a template with a bare Y in place of one number, so it is not valid JSON until that
// letter is replaced. The object gives its type under "class", the key Tiled 1.9 uses.
TEST(TiledMap, RefusesNumbersAFloatCannotHoldAndReadsTiled19Classes) {
    const std::string text = R"({"orientation": "orthogonal", "width": 2, "height": 2,
        "tilewidth": 32, "tileheight": 32, "layers": [{"type": "objectgroup", "name": "track",
        "objects": [{"id": 3, "class": "platform", "x": 0, "y": 0, "polyline": [{"x": 0, "y": 0},
        {"x": 1, "y": Y}]}]}]})";
    // Works on a copy of the template, so it can be called repeatedly. It searches for "Y}" but
    // replaces one character, which keeps the closing brace.
    auto withY = [&](const std::string& y) {
        std::string t = text;
        return json::parse(t.replace(t.find("Y}"), 1, y));
    };
    engine::tiled::Map map;
    std::string error;
    ASSERT_TRUE(engine::tiled::parseMap(withY("2"), "m.tmj", map, error)) << error;
    // The value of "class" arrives in the same field as that of "type", so later code need not
    // know which key the map used.
    EXPECT_EQ(map.layers[0].objects[0].type, "platform");
    EXPECT_EQ(map.layers[0].objects[0].points.size(), 2u);

    // Too large for a float; too large for a double, which the JSON reader refuses.
    EXPECT_FALSE(engine::tiled::parseMap(withY("1e300"), "m.tmj", map, error));
    EXPECT_EQ(error, "m.tmj: /layers/0/objects/0/polyline/1/y: not a finite number");
    // The process id in the name keeps test processes running at the same time from sharing the
    // file.
    const fs::path file = fs::temp_directory_path() / ("tamberlo-far-" + std::to_string(getpid()));
    std::string t = text;
    // Written to a file because withY would throw: the JSON reader itself refuses 1e999. The
    // unnamed stream is destroyed at the end of the statement, so the text is flushed and the file
    // closed before readMap opens it.
    std::ofstream(file) << t.replace(t.find("Y}"), 1, "1e999");
    EXPECT_FALSE(engine::tiled::readMap(file.string(), map, error));
    EXPECT_EQ(error,
              file.string() + ": /layers/0/objects/0/polyline/1/y: number out of range: 1e999");
    fs::remove(file);

    json twice = withY("2");
    // The copy has the same id 3, and the message points at the second object, the one that
    // repeats it.
    twice["layers"][0]["objects"].push_back(twice["layers"][0]["objects"][0]);
    EXPECT_FALSE(engine::tiled::parseMap(twice, "m.tmj", map, error));
    EXPECT_EQ(error, "m.tmj: /layers/0/objects/1/id: the id 3 is used twice");
}

// Offsets add up from the outermost group to the layer. Object 2 has x = 10 + 100 + 1 = 111 and y
// = 20 + 200 + 0.5 = 220.5; object 1 has x = 10 + 5 = 15 and y = 20 - 3 = 17.
TEST(TiledMap, GroupLayersAndOffsetsPlaceObjectsWhereTiledShowsThem) {
    const json j = json::parse(R"({"orientation": "orthogonal", "width": 2, "height": 2,
        "tilewidth": 32, "tileheight": 32, "layers": [
        {"type": "objectgroup", "name": "a", "offsetx": 5, "offsety": -3,
         "objects": [{"id": 1, "x": 10, "y": 20}]},
        {"type": "group", "name": "outer", "offsetx": 100, "offsety": 200, "layers": [
            {"type": "group", "name": "inner", "visible": false, "offsety": 0.5, "layers": [
                {"type": "objectgroup", "name": "b", "offsetx": 1,
                 "objects": [{"id": 2, "x": 10, "y": 20}]}]},
            {"type": "objectgroup", "name": "c", "objects": [{"id": 3, "x": 0, "y": 0}]}]}]})");
    engine::tiled::Map map;
    std::string error;
    ASSERT_TRUE(engine::tiled::parseMap(j, "m.tmj", map, error)) << error;
    // Group layers do not appear in the result: the three object layers come out as one flat list
    // in document order. The count is asserted because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(map.layers.size(), 3u);
    const struct {
        const char* name;
        // The enclosing groups, outermost first.
        std::vector<std::string> groups;
        // Layer b has no flag of its own; it counts as hidden because the group "inner" around it
        // is.
        bool visible;
        // The path keeps the nesting that the flat list loses, so that a message can still point
        // into the file.
        const char* path;
        float x, y;
    } want[] = {
        {"a", {}, true, "/layers/0", 15, 17},
        {"b", {"outer", "inner"}, false, "/layers/1/layers/0/layers/0", 111, 220.5f},
        {"c", {"outer"}, true, "/layers/1/layers/1", 100, 200},
    };
    for (std::size_t i = 0; i < map.layers.size(); ++i) {
        const engine::tiled::Layer& l = map.layers[i];
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(l.name, want[i].name);
        EXPECT_EQ(l.groups, want[i].groups);
        EXPECT_EQ(l.visible, want[i].visible);
        EXPECT_EQ(l.path, want[i].path);
        EXPECT_EQ(l.objects[0].x, want[i].x);
        EXPECT_EQ(l.objects[0].y, want[i].y);
    }
    // Lookup by id reaches an object inside nested groups and returns it with the offsets already
    // added.
    EXPECT_EQ(map.object(2)->x, 111.0f);

    // Groups nested past any real use are refused before they can exhaust the stack.
    json deep = {{"type", "objectgroup"}, {"name", "leaf"}, {"objects", json::array()}};
    // Wraps the leaf in 40 groups, eight more than the limit of 32.
    for (int i = 0; i < 40; ++i)
        deep = {{"type", "group"}, {"name", "g"}, {"layers", json::array({deep})}};
    json nested = j;
    nested["layers"] = json::array({deep});
    EXPECT_FALSE(engine::tiled::parseMap(nested, "m.tmj", map, error));
    // Checks just the start and the end of the message, which leaves the depth at which the reader
    // stops out of the test.
    EXPECT_TRUE(error.starts_with("m.tmj: /layers/0/layers/0/")) << error;
    EXPECT_TRUE(error.ends_with(": groups nested deeper than 32")) << error;
}

// A map given by its path plays as its level, and so does every reload of it; a name found
// nowhere names both places it was looked for.
TEST_F(LevelImporterTest, AMapPathPlaysThatMapAndAnUnknownNameSaysWhereItLooked) {
    const std::string data = TAMBERLO_SOURCE_DATA;
    const fs::path dir = fs::temp_directory_path() / ("tamberlo-copy-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The copy stays a playable LA2 and differs from the shipped map in one name, so finding that
    // name shows which of the two files was loaded.
    json copy = json::parse(std::ifstream(data + "/levels/LA2.tmj"));
    // The first layer of the shipped map is scenery, so the renamed object turns up as
    // Scenery/Marker.
    copy["layers"][0]["objects"][0]["name"] = "Marker";
    std::ofstream(dir / "LA2.tmj") << copy.dump();

    engine::SimOptions shipped;
    std::string error;
    ASSERT_TRUE(engine::resolveSceneArgument(data + "/levels/LA2.tmj", shipped, error)) << error;
    EXPECT_EQ(shipped.scene, "LA2");
    EXPECT_EQ(shipped.scenePath, "");  // the data folder's own map: loads by its name
    // No data folder was given beforehand: it is worked out from the map's path. The expected side
    // is normalised because the configured path may contain parts such as "..".
    EXPECT_EQ(fs::path(shipped.dataDir), fs::path(data).lexically_normal());

    engine::SimOptions o;
    // The map lies outside this folder, but the templates and everything else it needs still come
    // from here.
    o.dataDir = data;
    o.frames = 1;
    o.prefsPath = (dir / "prefs.json").string();
    ASSERT_TRUE(engine::resolveSceneArgument((dir / "LA2.tmj").string(), o, error)) << error;
    EXPECT_EQ(o.scene, "LA2");
    {
        // The block sets the lifetime: while this simulation exists, the name LA2 stands for the
        // copy, and its destruction at the closing brace ends that.
        engine::Simulation sim(o);
        ASSERT_TRUE(sim.load(error)) << error;
        EXPECT_NE(engine::Engine::get().find("Scenery/Marker"), nullptr);
        engine::BuiltObjects again;  // what a retry loads
        ASSERT_TRUE(engine::buildScene(data, "LA2", again, error)) << error;
        // Index 2 is the Scenery root, in the root order checked in the first test.
        EXPECT_EQ(again.roots[2]->transform().children()[0]->gameObject()->name, "Marker");
    }
    engine::BuiltObjects after;  // the run is over: the name is the data folder's map again
    ASSERT_TRUE(engine::buildScene(data, "LA2", after, error)) << error;
    EXPECT_NE(after.roots[2]->transform().children()[0]->gameObject()->name, "Marker");

    engine::SimOptions unknown;
    unknown.dataDir = data;
    unknown.scene = "LX9";
    // Reuses the path in the scratch folder, so that no preferences outside it are touched.
    unknown.prefsPath = o.prefsPath;
    engine::Simulation sim(unknown);
    EXPECT_FALSE(sim.load(error));
    // The scene file is named first and the map second, both with the data folder in front, so the
    // user can see where either was expected.
    EXPECT_EQ(error, data + "/scenes/LX9.json: no scene \"LX9\" (nor " + data + "/levels/LX9.tmj)");
    fs::remove_all(dir);
}

// Maps are kept in the form Tiled 1.8 saves, so that a designer's first save changes nothing:
// keys and properties sorted by name, Tiled's indents, a list of objects broken after ", ".
TEST(TiledMap, IsWrittenInTheFormTiledSaves) {
    // Loose in several ways: keys and properties out of order, -5150.0 with a needless decimal,
    // objects run together on a line, and an escaped quote inside a string.
    const std::string loose = R"({"width": 2, "layers": [{"name": "track", "objects": [{"id": 1,
        "x": -5150.0, "y": 0.7, "polyline": [{"x": 0, "y": 0}, {"y": 1, "x": 2}],
        "properties": [{"name": "speedX", "type": "float", "value": 1.5},
                       {"name": "kinds", "type": "string", "value": "a\"b"}]}]}],
        "tilesets": [], "infinite": false, "data": [1, 2]})";
    // Lists of plain numbers stay on one line, and lists of objects are broken with a space left
    // after the comma. -5150.0 loses its decimal while 0.7 and 1.5 keep theirs, and the quote is
    // escaped again.
    const std::string tiled =
        "{ \"data\":[1, 2],\n"
        " \"infinite\":false,\n"
        " \"layers\":[\n"
        "        {\n"
        "         \"name\":\"track\",\n"
        "         \"objects\":[\n"
        "                {\n"
        "                 \"id\":1,\n"
        "                 \"polyline\":[\n"
        "                        {\n"
        "                         \"x\":0,\n"
        "                         \"y\":0\n"
        "                        }, \n"
        "                        {\n"
        "                         \"x\":2,\n"
        "                         \"y\":1\n"
        "                        }],\n"
        "                 \"properties\":[\n"
        "                        {\n"
        "                         \"name\":\"kinds\",\n"
        "                         \"type\":\"string\",\n"
        "                         \"value\":\"a\\\"b\"\n"
        "                        }, \n"
        "                        {\n"
        "                         \"name\":\"speedX\",\n"
        "                         \"type\":\"float\",\n"
        "                         \"value\":1.5\n"
        "                        }],\n"
        "                 \"x\":-5150,\n"
        "                 \"y\":0.7\n"
        "                }]\n"
        "        }],\n"
        " \"tilesets\":[],\n"
        " \"width\":2\n"
        "}";
    std::string out, error;
    ASSERT_TRUE(engine::tiled::formatMap(loose, out, error)) << error;
    EXPECT_EQ(out, tiled);
    // Formatting text that already has this form must give back the same text, or each pass would
    // change the file again.
    ASSERT_TRUE(engine::tiled::formatMap(tiled, out, error)) << error;
    EXPECT_EQ(out, tiled);
    // A failed call must leave the caller's text alone, so a known value goes in first.
    out = "kept";
    EXPECT_FALSE(engine::tiled::formatMap("{\"width\": }", out, error));
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(error.empty());
}

// The simulator refuses a broken map like a broken scene: exit 2, nothing written.
TEST(LevelImporterSim, ABrokenMapExitsTwoAndWritesNothing) {
    const fs::path dir =
        fs::temp_directory_path() / ("tamberlo-import-" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left, since the symlink and the
    // copy below would fail on existing files.
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "levels");
    // The importer needs the templates from the data folder, so a link to the fixtures' own is
    // enough. The scenes folder stays empty, which leaves the map as the one place where LA2 is
    // found.
    fs::create_symlink(fs::path(kDir) / "templates", dir / "templates");
    // Saved under the name of the level it describes, so that the unknown kind is the one thing
    // left to refuse.
    fs::copy_file(mapFile("UnknownKind"), dir / "levels" / "LA2.tmj");
    const std::string err = (dir / "err.txt").string();
    // The paths stand in single quotes so that spaces survive the shell. Standard output is
    // dropped and standard error goes to a file for comparison.
    const std::string cmd = std::string("'") + TAMBERLO_SIM_EXE + "' --scene LA2 --data '" +
                            dir.string() + "' --prefs '" + (dir / "prefs.json").string() +
                            "' --frames 10 >/dev/null 2>'" + err + "'";
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status and not the exit code. If the simulator died from a
    // signal, the value becomes -1, so a crash cannot pass for exit code 2.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    // Compares all of standard error, so any further line beside the one message would fail the
    // test.
    EXPECT_EQ(text.str(), "tamberlo-sim: " + (dir / "levels" / "LA2.tmj").string() +
                              ": /layers/0/objects/1/properties/0: object 2: property "
                              "\"kinds\": unknown kind \"lava\" for a platform\n");
    EXPECT_FALSE(fs::exists(dir / "prefs.json"));

    // A map that is no file is named as what it is, not taken for a missing scene.
    fs::remove(dir / "levels" / "LA2.tmj");
    // Opening a named pipe for reading waits until someone opens it for writing, and nobody does
    // here. The simulator has to look at the file's type before opening it, or this test would
    // hang.
    ASSERT_EQ(::mkfifo((dir / "levels" / "LA2.tmj").c_str(), 0600), 0);
    // The same command again; its redirection empties the error file first, so the text read below
    // belongs to this run alone.
    const int fifo = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(fifo) ? WEXITSTATUS(fifo) : -1, 2);
    std::stringstream fifoText;
    fifoText << std::ifstream(err).rdbuf();
    EXPECT_EQ(fifoText.str(), "tamberlo-sim: " + (dir / "levels" / "LA2.tmj").string() +
                                  ": is not a regular file\n");
    // Removes the link to the templates without following it, so the fixtures themselves stay.
    fs::remove_all(dir);
}

}  // namespace
