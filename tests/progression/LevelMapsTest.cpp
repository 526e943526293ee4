// The shipped level maps: one per catalogue level, each importing into a scene that loads, with
// the numbers and the look of its own level and exactly three stars.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/Game.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TiledMap.h"
#include "progression/Level.h"
#include "progression/LevelImporter.h"
#include "progression/World.h"
#include "progression/WorldsManager.h"

namespace {

// Root for both the .tmj files under levels/ and the scenes that buildScene loads by name.
const std::string kData = TAMBERLO_SOURCE_DATA;

TEST(LevelMaps, EveryCatalogueLevelIsAMapOfItsWorldWithThreeStars) {
    registerGameComponents();
    int levels = 0;
    for (World& world : WorldsManager::Instance().GetWorlds()) {
        for (Level& lv : world.levels) {
            // One const pointer serves all the checks below, so the catalogue entry is only read.
            const Level* level = &lv;
            SCOPED_TRACE(level->levelScene);
            const std::string file = kData + "/levels/" + level->levelScene + ".tmj";
            engine::tiled::Map map;
            std::string error;
            // An unreadable map ends the whole test here, because the checks below dereference the
            // properties of the map it should have filled.
            ASSERT_TRUE(engine::tiled::readMap(file, map, error)) << error;
            EXPECT_EQ(map.property("world")->integer, level->worldNumber);
            EXPECT_EQ(map.property("level")->integer, level->levelNumber);
            EXPECT_EQ(map.property("look")->text, level->worldNumber == 1 ? "homeland" : "forest");

            // Each object adds 0 or 1, and a star that is hidden in the map adds 0, so three
            // visible stars are needed.
            int stars = 0;
            for (const auto& layer : map.layers)
                for (const auto& o : layer.objects) stars += o.type == "star" && o.visible;
            EXPECT_EQ(stars, 3);

            engine::BuiltObjects built;
            EXPECT_TRUE(engine::buildScene(kData, level->levelScene, built, error)) << error;
            ++levels;
        }
    }
    // An empty or shortened catalogue would let the loop pass without checking anything.
    EXPECT_EQ(levels, 16);
}

// Kept as Tiled saves them, so that a designer's save changes only what the designer changed.
TEST(LevelMaps, AreInTheFormTiledSavesThemIn) {
    for (const auto& e : std::filesystem::directory_iterator(kData + "/levels")) {
        if (e.path().extension() != ".tmj") continue;
        std::stringstream text;
        text << std::ifstream(e.path()).rdbuf();
        std::string out, error;
        ASSERT_TRUE(engine::tiled::formatMap(text.str(), out, error)) << e.path() << ": " << error;
        EXPECT_TRUE(out == text.str()) << e.path() << " is out of form: ./tamberlo format FILE";
    }
}

// Tiled shows the designer the importer's own classes, properties, types and defaults.
TEST(LevelMaps, TheTiledProjectsObjectTypesAreTheImportersTable) {
    const auto project =
        nlohmann::json::parse(std::ifstream(kData + "/levels/tamberlo.tiled-project"));
    const std::string typesFile = project["objectTypesFile"].get<std::string>();
    std::stringstream types;
    types << std::ifstream(kData + "/levels/" + typesFile).rdbuf();
    EXPECT_TRUE(types.str() == tiledObjectTypes())
        << "data/levels/" << typesFile
        << " is out of step with the importer: build/release/tamberlo-sim --tiled-types > "
           "data/levels/"
        << typesFile;
}

}  // namespace
