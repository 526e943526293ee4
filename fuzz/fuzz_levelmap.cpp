// The level map reader and importer: the input is a Tiled map, read and turned into a level
// scene against the game's own templates. Whatever it refuses must say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "MapLabel.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/TiledMap.h"
#include "progression/LevelImporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json j;
    std::string error;
    if (!engine::parseJson(text, j, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    engine::tiled::Map map;
    if (!engine::tiled::parseMap(j, "fuzz.tmj", map, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    nlohmann::json scene;
    if (!importLevel(map, mapLabel(map), TAMBERLO_SOURCE_DATA, scene, error) && error.empty())
        std::abort();
    return 0;
}
