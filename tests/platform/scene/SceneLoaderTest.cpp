/*
 * Loads scenes and templates from fixture files and from JSON in memory, then checks the objects,
 * fields and references that come out, or the exact message when the input is refused. Loading
 * goes through the engine and replaces its scene, while building fills a separate BuiltObjects,
 * which lets a test look at a result without running it. Parameterised suites hold the refusals,
 * one for files and one for JSON text. Later tests cover instantiating templates, copying live
 * objects, reuse of parsed files, saving, and the limits on nesting and object count. Component
 * types must be registered and the data folder set before anything is loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../TestComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/SceneLoader.h"

namespace {

using engine::GameObject;
using enginetest::Marker;
using enginetest::Probe;
using enginetest::Recorder;
using enginetest::SubProbe;

// The folder comes from the build. Expected messages are put together with it, since loaders
// report full paths.
const std::string kFixtures = TAMBERLO_FIXTURES;

// Each test gets a new engine whose data folder is the fixtures, plus lookups by object path such
// as "Level/Ground".
class SceneLoader : public ::testing::Test {
  protected:
    void SetUp() override {
        // Scene files name component types as strings, so the test types have to be known before
        // the first load.
        enginetest::registerTestComponents();
        engine_.setDataDir(kFixtures);
    }
    // Walks all objects without stopping at a match, so if two share a path the later one in the
    // engine's order is returned. Null means there is none. Inactive objects are found as well, as
    // the tests of Level/Ground need.
    GameObject* find(const std::string& path) {
        GameObject* o = nullptr;
        for (const auto& obj : engine_.objects())
            if (engine::objectPath(*obj) == path) o = obj.get();
        return o;
    }
    // Null when either the object or the component is absent, so a test can compare the result
    // without looking up the object first.
    template <class T>
    T* at(const std::string& path) {
        GameObject* o = find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    engine::Engine engine_;
};

TEST_F(SceneLoader, ReadsEveryKindOfField) {
    std::string error;
    // Must be an ASSERT: the lines below dereference what the scene holds, and would do so on null
    // after a failed load.
    ASSERT_TRUE(engine_.loadSceneNow("Loader", engine::LoadSceneMode::Single, &error)) << error;
    GameObject* level = find("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->tag, "Ground");
    EXPECT_EQ(level->transform().localPosition, (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(level->transform().localRotation, 90.0f);
    EXPECT_EQ(level->transform().localScale, (engine::Vec3{2, 2, 1}));  // [x, y] keeps z at 1
    EXPECT_FALSE(find("Level/Ground")->activeSelf());

    const Probe& p = *level->getComponent<Probe>();
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, -4);
    // Compared exactly, so the value read must be the float nearest to 0.1, not merely one close
    // to it.
    EXPECT_EQ(p.speed, 0.1f);
    EXPECT_EQ(p.label, "level");
    EXPECT_EQ(p.offset, (engine::Vec2{1.5f, -2.0f}));
    EXPECT_EQ(p.point, (engine::Vec3{1, 2, 0}));
    // Rgba holds fractions, so an alpha of 128 out of 255 appears as about 0.502, while the
    // Color32 below keeps whole numbers from 0 to 255.
    EXPECT_EQ(p.tint, (engine::Rgba{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(p.paint, (engine::Color32{10, 20, 30, 255}));
    EXPECT_EQ(p.spawn.name, "Crate");
    EXPECT_EQ(p.mode, enginetest::Mode::Fly);
    EXPECT_EQ(p.ints, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p.floats, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(p.kinds, (std::vector<std::string>{"wood", "ice"}));
    EXPECT_EQ(p.points, (std::vector<engine::Vec2>{{0, 0}, {1, 1}}));
    EXPECT_EQ(p.route, (std::vector<engine::Vec3>{{0, 0, 1}}));
    EXPECT_EQ(p.colors, (std::vector<engine::Rgba>{{1, 0, 0, 1}, {0, 1, 0, 0.5f}}));
    // Checked before the index below, which would otherwise read past the end of a short list.
    ASSERT_EQ(p.spawns.size(), 2u);
    EXPECT_EQ(p.spawns[1].name, "Stack");
    EXPECT_FALSE(level->getComponent<Marker>()->enabled());
    EXPECT_EQ(p.awakeCount, 1);
    EXPECT_EQ(find("Level/Ground")->getComponent<SubProbe>()->awakeCount, 0);  // inactive
}

// Level refers to its own child and to an object inside another root, and the child refers back to
// Level. References can therefore be resolved only once the objects they name exist, whatever the
// order in the file.
TEST_F(SceneLoader, ResolvesReferencesByPathTypeAndList) {
    std::string error;
    ASSERT_TRUE(engine_.loadSceneNow("Loader", engine::LoadSceneMode::Single, &error)) << error;
    const Probe& p = *at<Probe>("Level");
    GameObject* ground = find("Level/Ground");
    EXPECT_EQ(p.target.get(), ground);
    EXPECT_EQ(p.partner.get(), ground->getComponent<SubProbe>());  // by type name, a subclass
    EXPECT_EQ(p.marker.get(), ground->getComponent<Marker>());     // by the object alone
    ASSERT_EQ(p.targets.size(), 3u);
    EXPECT_EQ(p.targets[0].get(), find("Level"));
    // An empty reference keeps its place in the list, so the entry after it is still at index 2.
    EXPECT_FALSE(p.targets[1]);
    EXPECT_EQ(p.targets[2].get(), find("Stack1/Top/Lid"));  // inside a nested instance
    ASSERT_EQ(p.markers.size(), 2u);
    EXPECT_EQ(p.markers[1].get(), at<Marker>("Stack1"));
    // A reference back to an object written earlier in the file.
    EXPECT_EQ(ground->getComponent<SubProbe>()->partner.get(), &p);
}

// Follows a chain of templates, Crate inside Stack inside the scene. Each outer layer may replace
// single fields, and a field it leaves alone keeps the value of the layer below.
TEST_F(SceneLoader, TemplatesTakeOverridesInnermostFirst) {
    std::string error;
    ASSERT_TRUE(engine_.loadSceneNow("Loader", engine::LoadSceneMode::Single, &error)) << error;

    // Crate1: the template as it is, with the instance's name and position.
    const Probe& crate = *at<Probe>("Crate1");
    EXPECT_EQ(find("Crate1")->transform().position(), (engine::Vec3{10, 0, 0}));
    // The lid stands one unit above its root, so moving the instance to x 10 carries it to (10, 1,
    // 0).
    EXPECT_EQ(find("Crate1/Lid")->transform().position(), (engine::Vec3{10, 1, 0}));
    EXPECT_EQ(crate.count, 1);
    EXPECT_EQ(crate.speed, 2.5f);
    EXPECT_EQ(crate.target.get(), find("Crate1/Lid"));  // template paths start at its root
    EXPECT_EQ(at<Probe>("Crate1/Lid")->target.get(), find("Crate1"));        // "."
    EXPECT_EQ(at<Probe>("Crate1/Lid")->marker.get(), at<Marker>("Crate1"));  // ".:Marker"

    // Stack1: Crate, overridden by Stack, overridden by the scene.
    const Probe& stack = *at<Probe>("Stack1");
    EXPECT_EQ(stack.count, 3);                     // scene over Stack over Crate
    EXPECT_EQ(stack.label, "stack");               // Stack over Crate
    EXPECT_EQ(stack.speed, 2.5f);                  // Crate
    EXPECT_EQ(stack.target.get(), find("Level"));  // a scene path in the scene's override
    EXPECT_EQ(stack.partner.get(), at<Probe>("Stack1/Lid"));
    EXPECT_EQ(at<Probe>("Stack1/Lid")->label, "stack lid");
    EXPECT_EQ(at<Probe>("Stack1/Top/Lid")->label, "top lid");
    EXPECT_EQ(at<Probe>("Stack1/Top")->target.get(), find("Stack1/Top/Lid"));  // its own lid
    EXPECT_NE(find("Stack1")->getComponent<Recorder>(), nullptr);              // "add"
    EXPECT_EQ(at<Marker>("Stack1/Extra")->id, 9);                              // "children"

    EXPECT_EQ(at<Marker>("NoName")->id, 3);  // no name in the template: the template's name
}

// One scene that must be refused. The scene name and the file are separate because the fault may
// lie in a template that the scene uses.
struct BadScene {
    std::string scene;
    std::string file;  // below the fixtures folder
    // What follows the file name and ": "; the test compares the whole message, not a part of it.
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadScene. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const BadScene& c, std::ostream* os) {
    *os << c.scene;
}

// The fixture already derives from testing::Test, so only WithParamInterface is added.
// TestWithParam would bring in a second Test base.
class SceneLoaderRefuses : public SceneLoader, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneLoaderRefuses, NamingTheFileAndTheJsonPathAndBuildingNothing) {
    const BadScene& c = GetParam();
    // Stands for a scene already running. A refused load in Single mode must not have cleared it.
    engine_.createObject("Existing");
    // Cleared after the object is made, so that an entry found later can come only from the load.
    enginetest::journal().clear();
    std::string error;
    EXPECT_FALSE(engine_.loadSceneNow(c.scene, engine::LoadSceneMode::Single, &error));
    EXPECT_EQ(error, kFixtures + "/" + c.file + ": " + c.message);
    EXPECT_TRUE(enginetest::journal().empty());  // no awake on anything before the fault
    ASSERT_EQ(engine_.objects().size(), 1u);     // and the current scene is untouched
    EXPECT_EQ(engine_.objects()[0]->name, "Existing");
}

// A fault inside a template is reported against the template's own file, with a path from that
// file's root, as for BrokenTemplate, TemplateCycle and HugeTemplate. A template that cannot be
// read is reported at the place in the scene that asks for it, with the file that was tried in
// brackets.
INSTANTIATE_TEST_SUITE_P(
    Files, SceneLoaderRefuses,
    ::testing::Values(
        BadScene{"UnknownType", "scenes/UnknownType.json",
                 "/objects/2/components/0/type: unknown component type \"Nope\""},
        BadScene{"MissingTemplate", "scenes/MissingTemplate.json",
                 "/objects/1/template: no template \"Nope\" (" + kFixtures +
                     "/templates/Nope.json: cannot be read)"},
        BadScene{"BrokenTemplate", "templates/BrokenCrate.json",
                 "/components/0/sped: unknown field \"sped\" of Probe"},
        BadScene{"TemplateCycle", "templates/Loop.json", "/template: template cycle: Loop -> Loop"},
        BadScene{"MissingRef", "scenes/MissingRef.json",
                 "/objects/0/children/0/components/0/target: no object \"Level/Nope\""},
        // Faults of the JSON text itself, with the path of the value being read.
        BadScene{"HugeNumber", "scenes/HugeNumber.json",
                 "/objects/0/components/0/speed: number out of range: 1e400"},
        BadScene{"HugeTemplate", "templates/HugeCrate.json",
                 "/children/0/position/1: number out of range: -1e400"},
        BadScene{"NotJson", "scenes/NotJson.json",
                 "/objects/0: not JSON: parse error at line 1, column 30: syntax error while "
                 "parsing object key - unexpected ','; expected string literal"},
        BadScene{"Truncated", "scenes/Truncated.json",
                 "/objects/0/components/0/kinds/1: not JSON: parse error at line 2, column 1: "
                 "syntax error while parsing value - unexpected end of input; expected '[', '{', "
                 "or a literal"}));

// The places of level maps are named too once their importer is registered (the level tests).
TEST_F(SceneLoader, AnUnknownSceneNamesWhereItWasLookedFor) {
    std::string error;
    EXPECT_FALSE(engine_.loadSceneNow("Absent", engine::LoadSceneMode::Single, &error));
    // Only the start is compared, because the rest of the message depends on which importers are
    // registered.
    EXPECT_TRUE(error.starts_with(kFixtures + "/scenes/Absent.json: no scene \"Absent\"")) << error;
}

TEST_F(SceneLoader, ABrokenTemplateIsNamedWhereverItIsUsed) {
    engine::BuiltObjects built;
    std::string error;
    const auto scene = nlohmann::json::parse(
        R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": "HugeCrate"}]}]})");
    // The spawn field only names a template for later use, yet the template is read and checked
    // while the scene is built. The message is given at the field, with the template's own file
    // and path in brackets.
    EXPECT_FALSE(engine::buildSceneJson(scene, "mem.json", kFixtures, built, error));
    EXPECT_EQ(error, "mem.json: /objects/0/components/0/spawn: broken template \"HugeCrate\" (" +
                         kFixtures +
                         "/templates/HugeCrate.json: /children/0/position/1: number out of range: "
                         "-1e400)");

    // With no error string to fill, instantiate returns null and leaves its message as the last
    // line of the log.
    EXPECT_EQ(engine::instantiate("HugeCrate"), nullptr);
    EXPECT_EQ(engine::log().lines().back().text,
              "instantiate: " + kFixtures +
                  "/templates/HugeCrate.json: /children/0/position/1: number out of range: -1e400");
}

// Nesting far beyond any real file is refused before it is built, which recurses.
TEST_F(SceneLoader, RefusesNestingDeeperThanTheReaderTakes) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("tamberlo-deep-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    std::string text = R"({"objects": [)";
    // Far above the limit of 256, so a reader that went down level by level without checking would
    // be likely to exhaust the stack rather than pass by luck.
    const int levels = 100000;
    for (int i = 0; i < levels; ++i) text += R"({"children": [)";
    // Each level opened an object and then an array, so each closes as "]}". The last pair after
    // the loop closes the outer objects list.
    for (int i = 0; i < levels; ++i) text += "]}";
    text += "]}";
    std::ofstream(dir / "scenes" / "Deep.json") << text;
    engine_.setDataDir(dir.string());
    std::string error;
    EXPECT_FALSE(engine_.loadSceneNow("Deep", engine::LoadSceneMode::Single, &error));
    // The message is checked at both ends only: the path between them repeats the same two steps
    // for many levels.
    EXPECT_THAT(error, ::testing::StartsWith((dir / "scenes" / "Deep.json").string() +
                                             ": /objects/0/children/0/children/0/"));
    EXPECT_THAT(error, ::testing::EndsWith(": nested deeper than 256 levels"));
    fs::remove_all(dir);
}

TEST_F(SceneLoader, RefusesNamesThatLeaveTheDataFolder) {
    std::string error;
    // A step to the parent folder, an absolute path, a backslash and an empty name. The first
    // would lead to a scene that does exist, so it must be refused for its form and not because no
    // file is found.
    for (const char* name : {"../scenes/Loader", "/etc/passwd", "a\\b", ""}) {
        // Otherwise a name that set no message could pass on the text left by the one before.
        error.clear();
        EXPECT_FALSE(engine_.loadSceneNow(name, engine::LoadSceneMode::Single, &error)) << name;
        EXPECT_THAT(error, ::testing::StartsWith("invalid scene name")) << name;
    }
}

// Faults inside objects, from JSON in memory: {object or component JSON, message}.
struct BadJson {
    // The text of a whole scene; rows that concern a single component have it wrapped by the OBJ
    // macro below.
    const char* json;
    // What follows "mem.json: ", the name under which the test passes the JSON to the builder.
    const char* message;
};

// Shows a failing case by its JSON, which tells the rows apart better than their index.
void PrintTo(const BadJson& c, std::ostream* os) {
    *os << c.json;
}

// A suite of its own, since a parameterised fixture has one parameter type.
class SceneLoaderRefusesJson : public SceneLoader, public ::testing::WithParamInterface<BadJson> {};

TEST_P(SceneLoaderRefusesJson, WithThePathOfTheFault) {
    const BadJson& c = GetParam();
    engine::BuiltObjects built;
    std::string error;
    // Parsed here and not by the loader, so each row must be well-formed JSON; parse throws on
    // anything else. Broken text is covered by the files above.
    const auto scene = nlohmann::json::parse(c.json);
    EXPECT_FALSE(engine::buildSceneJson(scene, "mem.json", kFixtures, built, error));
    EXPECT_EQ(error, std::string("mem.json: ") + c.message);
    // A failed build hands back no objects, not even those finished before the fault.
    EXPECT_TRUE(built.objects.empty());
}

// Joins string literals at compile time, so the argument must itself be a literal. It becomes the
// component list of object A, and paths therefore begin with /objects/0/components. One literal
// may hold two components, as in the "A:Marker" row, because commas inside a string do not split
// macro arguments.
#define OBJ(components) R"({"objects": [{"name": "A", "components": [)" components "]}]}"
// Rows that look alike test different limits: 1e39 does not fit a 32-bit float at all, whose
// largest value is about 3.4e38, while 3e38 fits but passes the coordinate limit of 1e7. A key
// holding a slash appears in the path with ~1, as in Nope~1Deeper.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderRefusesJson,
    ::testing::Values(
        BadJson{OBJ(R"({"type": "Probe", "sped": 3})"),
                "/objects/0/components/0/sped: unknown field \"sped\" of Probe"},
        BadJson{OBJ(R"({"type": "Probe", "count": "three"})"),
                "/objects/0/components/0/count: expected an integer, found a string"},
        BadJson{OBJ(R"({"type": "Probe", "count": 2.5})"),
                "/objects/0/components/0/count: expected an integer, found 2.5"},
        BadJson{OBJ(R"({"type": "Probe", "kinds": ["a", 3]})"),
                "/objects/0/components/0/kinds/1: expected a string, found a number"},
        BadJson{OBJ(R"({"type": "Probe", "point": [1, 2, 3, 4]})"),
                "/objects/0/components/0/point: expected [x, y] or [x, y, z]"},
        BadJson{OBJ(R"({"type": "Probe", "paint": [0, 0, 256]})"),
                "/objects/0/components/0/paint: expected [r, g, b], [r, g, b, a] with integers "
                "0..255 or \"#rrggbbaa\""},
        BadJson{OBJ(R"({"type": "Probe", "tint": "#12345"})"),
                "/objects/0/components/0/tint: expected [r, g, b], [r, g, b, a] or \"#rrggbbaa\""},
        BadJson{OBJ(R"({"type": "Probe", "flag": 1})"),
                "/objects/0/components/0/flag: expected true or false, found a number"},
        BadJson{OBJ(R"({"type": "Probe", "speed": 1e39})"),
                "/objects/0/components/0/speed: out of range for a 32-bit float: 1e+39"},
        // Coordinates a float holds but no level could: one of them would size the track grid.
        BadJson{R"({"objects": [{"name": "A", "position": [0, -1e15]}]})",
                "/objects/0/position: beyond the largest coordinate a scene may hold (1e+07): "
                "[0,-1e+15]"},
        BadJson{OBJ(R"({"type": "Probe", "point": [3e38, 0]})"),
                "/objects/0/components/0/point: beyond the largest coordinate a scene may hold "
                "(1e+07): [3e+38,0]"},
        BadJson{OBJ(R"({"type": "Probe", "spawn": "Nope"})"),
                "/objects/0/components/0/spawn: no template \"Nope\" (" TAMBERLO_FIXTURES
                "/templates/Nope.json: cannot be read)"},
        BadJson{OBJ(R"({"type": "Probe", "target": 3})"),
                "/objects/0/components/0/target: expected a path to an object or null, found a "
                "number"},
        BadJson{OBJ(R"({"type": "Probe", "marker": "A"})"),
                "/objects/0/components/0/marker: no Marker on \"A\""},
        BadJson{OBJ(R"({"type": "Marker"}, {"type": "Probe", "partner": "A:Marker"})"),
                "/objects/0/components/1/partner: \"A:Marker\" is not a Probe"},
        BadJson{OBJ(R"({"type": "Probe", "marker": "A:Marker"})"),
                "/objects/0/components/0/marker: no component Marker on \"A\""},
        BadJson{OBJ(R"({"type": "Probe", "marker": "A:Nope"})"),
                "/objects/0/components/0/marker: unknown component type \"Nope\" in \"A:Nope\""},
        BadJson{OBJ(R"({"type": "Probe", "target": "A:Probe"})"),
                "/objects/0/components/0/target: \"A:Probe\" names a component; expected an "
                "object"},
        BadJson{OBJ(R"({"type": "Probe", "markers": ["A", 4]})"),
                "/objects/0/components/0/markers/1: expected a path or null, found a number"},
        BadJson{OBJ(R"({"type": "Probe", "targets": ["A", "B"]})"),
                "/objects/0/components/0/targets/1: no object \"B\""},
        BadJson{OBJ(R"({"name": "Probe"})"), "/objects/0/components/0: missing \"type\""},
        BadJson{R"({"objects": [{"name": "A", "compnents": []}]})",
                "/objects/0/compnents: unknown key"},
        BadJson{R"({"objects": [{"name": "A", "override": {}}]})",
                "/objects/0/override: only an instance of a template has this key"},
        BadJson{R"({"objects": [{"name": 5}]})",
                "/objects/0/name: expected a string, found a number"},
        // Names make the paths that references are written as, so they cannot hold separators.
        BadJson{R"({"objects": [{"name": "A", "children": [{"name": "B:Probe"}]}]})",
                "/objects/0/children/0/name: a name cannot hold '/' or ':', which separate the "
                "parts of a path"},
        BadJson{R"({"objects": [{"template": "Crate", "name": "Crate/2"}]})",
                "/objects/0/name: a name cannot hold '/' or ':', which separate the parts of a "
                "path"},
        BadJson{R"({"objects": [{"name": "A", "children": [{"keep": true}]}]})",
                "/objects/0/children/0/keep: only a root object can be kept across loads"},
        BadJson{R"({"objects": [{"template": "Crate", "override": {"Lid:Marker": {"id": 1}}}]})",
                "/objects/0/override/Lid:Marker: no component Marker on \"Lid\""},
        BadJson{R"({"objects": [{"template": "Crate", "override": {"Nope/Deeper:Probe": {}}}]})",
                "/objects/0/override/Nope~1Deeper:Probe: no object \"Nope/Deeper\" in the "
                "instance of Crate"},
        BadJson{R"({"objects": [{"template": "Crate", "override": {"Probe": {"sped": 1}}}]})",
                "/objects/0/override/Probe/sped: unknown field \"sped\" of Probe"},
        BadJson{R"({"objects": [{"template": "Crate", "override": {"Probe": {"target": "X"}}}]})",
                "/objects/0/override/Probe/target: no object \"X\""},
        BadJson{R"({"objects": [{"template": "../scenes/Loader"}]})",
                "/objects/0/template: invalid template name \"../scenes/Loader\""},
        BadJson{R"({"objects": {}})", "/objects: expected an array of objects"},
        BadJson{R"({"things": []})", "/things: unknown key"}));
#undef OBJ

// Instantiation ------------------------------------------------------------------------------

TEST_F(SceneLoader, InstantiatesATemplateIntoTheRunningScene) {
    GameObject* parent = engine_.createObject("Parent");
    // Moves the parent away from the origin, so that a position taken as local would show: b would
    // end up at x 105 instead of 5.
    parent->transform().localPosition = {100, 0, 0};
    GameObject* a = engine::instantiate("Crate", {1, 2, 0}, 90.0f);
    GameObject* b = engine::instantiate("Crate", {5, 5, 0}, 0.0f, &parent->transform());
    // The checks below dereference both instances, so the test has to end here if either is null.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name, "Crate");
    EXPECT_EQ(a->transform().rotation(), 90.0f);
    EXPECT_EQ(b->transform().position(), (engine::Vec3{5, 5, 0}));  // world position under a parent
    EXPECT_EQ(b->transform().parent(), &parent->transform());
    EXPECT_EQ(a->getComponent<Probe>()->awakeCount, 1);
    // Enumerations are visited through a temporary int; every instance still gets the value.
    EXPECT_EQ(a->getComponent<Probe>()->mode, enginetest::Mode::Fly);
    // Checks the second instance as well, since a value that is lost after the first use of a
    // template would leave the first one correct.
    EXPECT_EQ(b->getComponent<Probe>()->mode, enginetest::Mode::Fly);
    // Each instance's references point into itself.
    EXPECT_EQ(a->getComponent<Probe>()->target.get(), a->transform().find("Lid")->gameObject());
    EXPECT_EQ(b->getComponent<Probe>()->target.get(), b->transform().find("Lid")->gameObject());
    // The instance belongs to the scene of the parent it was placed under.
    EXPECT_EQ(b->scene(), parent->scene());

    EXPECT_EQ(engine::instantiate("Nope"), nullptr);
    EXPECT_EQ(engine::log().lines().back().text,
              "instantiate: " + kFixtures + "/templates/Nope.json: cannot be read");
}

TEST_F(SceneLoader, KeepsTheParsedTemplateUntilTheNextEngine) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("tamberlo-cache-" + std::to_string(::getpid()));
    fs::create_directories(dir / "templates");
    engine_.setDataDir(dir.string());
    const fs::path file = dir / "templates" / "T.json";
    std::ofstream(file) << R"({"name": "T", "components": [{"type": "Marker", "id": 4}]})";
    // The first use parses the file; what is kept from it serves the second use below.
    ASSERT_NE(engine::instantiate("T"), nullptr);
    std::ofstream(file) << "not json";  // a later edit is not seen while the engine runs
    GameObject* again = engine::instantiate("T");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getComponent<Marker>()->id, 4);
    {
        // A new engine starts without the kept template, so it reads the file again, finds text
        // that is not JSON and gives null. The braces end this engine before the folder is
        // removed.
        engine::Engine fresh;
        fresh.setDataDir(dir.string());
        EXPECT_EQ(engine::instantiate("T"), nullptr);
    }
    fs::remove_all(dir);
}

// A scene played again is kept as parsed, but never past a change to its file.
TEST_F(SceneLoader, ASceneIsReadAgainOnlyWhenItsFileChanged) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("tamberlo-scenes-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    engine_.setDataDir(dir.string());
    const fs::path file = dir / "scenes" / "S.json";
    std::ofstream(file) << R"({"objects": [{"name": "First"}]})";
    std::string error;
    ASSERT_TRUE(engine_.loadSceneNow("S", engine::LoadSceneMode::Single, &error)) << error;
    // Loads the unchanged file a second time; the scene must come out complete again, whether
    // parsed anew or taken from what was kept.
    ASSERT_TRUE(engine_.loadSceneNow("S", engine::LoadSceneMode::Single, &error)) << error;
    EXPECT_NE(find("First"), nullptr);
    // The new name is longer than the old one, so the file differs in size too, even if both
    // writes get the same timestamp.
    std::ofstream(file) << R"({"objects": [{"name": "Second one"}]})";
    ASSERT_TRUE(engine_.loadSceneNow("S", engine::LoadSceneMode::Single, &error)) << error;
    EXPECT_EQ(find("First"), nullptr);
    EXPECT_NE(find("Second one"), nullptr);
    // A scene kept from earlier must not stand in for a file that is gone.
    fs::remove(file);
    EXPECT_FALSE(engine_.loadSceneNow("S", engine::LoadSceneMode::Single, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("S.json"));
    fs::remove_all(dir);
}

// Builds references of each kind: to a child, to a component on the child, to an object outside,
// and from the child to its own sibling component. The copy must point into itself where the
// original did, and keep whatever leads outside.
TEST_F(SceneLoader, CopiesALiveObjectRedirectingInnerReferences) {
    GameObject* outside = engine_.createObject("Outside");
    GameObject* root = engine_.createObject("Root");
    GameObject* child = engine_.createObject("Child", &root->transform());
    child->transform().localPosition = {0, 3, 0};
    auto* rp = root->addComponent<Probe>();
    auto* cp = child->addComponent<SubProbe>();
    auto* marker = child->addComponent<Marker>();
    marker->id = 5;
    marker->setEnabled(false);
    rp->count = 7;
    rp->mode = enginetest::Mode::Run;
    rp->kinds = {"ice"};
    rp->target = child;
    // The field is declared for Probe and holds a SubProbe, so the copy has to find the matching
    // component by its place in the original and not by the field's type.
    rp->partner = cp;
    rp->targets = {outside, root};
    cp->target = outside;
    cp->marker = marker;

    // The position is for the copied root; the child keeps its local offset of 3, which puts its
    // copy at (10, 3, 0).
    GameObject* copy = engine::instantiate(*root, {10, 0, 0});
    ASSERT_NE(copy, nullptr);
    GameObject* copyChild = copy->transform().find("Child")->gameObject();
    auto* crp = copy->getComponent<Probe>();
    auto* ccp = copyChild->getComponent<SubProbe>();
    // Guards the checks that follow: if the copy were the original itself, most of the values
    // would match anyway.
    EXPECT_NE(crp, rp);
    EXPECT_EQ(crp->count, 7);
    EXPECT_EQ(crp->mode, enginetest::Mode::Run);
    EXPECT_EQ(crp->kinds, std::vector<std::string>{"ice"});
    EXPECT_EQ(crp->awakeCount, 1);
    EXPECT_EQ(crp->target.get(), copyChild);  // inside the copy: redirected
    EXPECT_EQ(crp->partner.get(), ccp);
    ASSERT_EQ(crp->targets.size(), 2u);
    EXPECT_EQ(crp->targets[0].get(), outside);  // outside: kept
    EXPECT_EQ(crp->targets[1].get(), copy);
    EXPECT_EQ(ccp->target.get(), outside);
    EXPECT_EQ(ccp->marker.get(), copyChild->getComponent<Marker>());
    EXPECT_FALSE(copyChild->getComponent<Marker>()->enabled());
    EXPECT_EQ(copyChild->getComponent<Marker>()->id, 5);
    EXPECT_EQ(copyChild->transform().position(), (engine::Vec3{10, 3, 0}));
    EXPECT_EQ(rp->target.get(), child);  // the original is left alone
}

TEST_F(SceneLoader, RefusesToCopyAComponentItCannotCreate) {
    // Never registered, so there is no entry from which a copy could create one.
    struct Unregistered : engine::Component {};
    GameObject* root = engine_.createObject("Root");
    root->addComponent<Unregistered>();
    const std::size_t before = engine_.objects().size();
    EXPECT_EQ(engine::instantiate(*root, {}), nullptr);
    // The refusal leaves nothing half made: the engine holds as many objects as before the call.
    EXPECT_EQ(engine_.objects().size(), before);
    EXPECT_THAT(engine::log().lines().back().text,
                ::testing::StartsWith("instantiate: cannot copy \"Root\""));
}

// Compares one save with a save of its own result, not with the fixture file, so the saved form
// may be laid out differently from the file as long as it is stable.
TEST_F(SceneLoader, SavedScenesLoadBackTheSame) {
    engine::BuiltObjects built;
    std::string error;
    ASSERT_TRUE(engine::buildScene(kFixtures, "Loader", built, error)) << error;
    const nlohmann::json saved = engine::saveScene(built.roots);
    engine::BuiltObjects again;
    ASSERT_TRUE(engine::buildSceneJson(saved, "saved.json", kFixtures, again, error)) << error;
    EXPECT_EQ(engine::saveScene(again.roots), saved);
    // Equal JSON shows only what saving writes, so the number of objects is compared as well.
    EXPECT_EQ(again.objects.size(), built.objects.size());
}

}  // namespace

// Six levels of templates of ten children each would place 111,111 objects; the build stops at
// the limit and names the chain of templates that fanned out.
TEST_F(SceneLoader, RefusesATemplateFanOutBeyondTheObjectLimit) {
    // mkdtemp writes the unique ending over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char name[] = "/tmp/tamberlo-fanout-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::filesystem::path dir = name;
    std::filesystem::create_directories(dir / "templates");
    // Built with append: gcc 12 warns wrongly on "T" + std::to_string(...).
    const auto named = [](char letter, int n) {
        return std::string(1, letter).append(std::to_string(n));
    };
    // Writes T0 to T5, each of the first five placing ten of the next.
    for (int level = 0; level < 6; ++level) {
        nlohmann::json children = nlohmann::json::array();
        // The level check is part of the loop condition, so T5 gets an empty list and ends the
        // chain. The children are named C0 to C9, which keeps the paths of siblings distinct.
        for (int i = 0; level < 5 && i < 10; ++i)
            children.push_back({{"template", named('T', level + 1)}, {"name", named('C', i)}});
        std::ofstream(dir / "templates" / named('T', level).append(".json"))
            << nlohmann::json{{"name", "T"}, {"children", children}}.dump();
    }
    engine::BuiltObjects built;
    std::string error;
    const auto scene = nlohmann::json::parse(R"({"objects": [{"template": "T0"}]})");
    // A full T1 holds 1 + 10 + 100 + 1000 + 10000 = 11111 objects. The root and nine of them make
    // exactly 100000, so the first object of the tenth T1 is the one too many, and the message
    // names T1.json at its root.
    EXPECT_FALSE(engine::buildSceneJson(scene, "fan.json", dir.string(), built, error));
    // Depth first: the limit comes as the tenth T1 begins.
    EXPECT_EQ(error, (dir / "templates/T1.json").string() +
                         ": /: more than 100000 objects (templates placing each other: T0 -> T1)");
    // Objects placed before the limit was reached must not be handed over.
    EXPECT_TRUE(built.objects.empty());
    std::filesystem::remove_all(dir);
}
