#pragma once
// The importer refuses a map whose file name is not the level its properties name, so an input
// is labelled after the level it claims to be: the shipped maps among the seeds then pass.
#include <string>

#include "platform/scene/TiledMap.h"

inline std::string mapLabel(const engine::tiled::Map& map) {
    const engine::tiled::Property* world = map.property("world");
    const engine::tiled::Property* level = map.property("level");
    if (!world || !level || world->integer < 1 || world->integer > 26 || level->integer < 0 ||
        level->integer > 99)
        return "fuzz.tmj";
    return std::string("L") + static_cast<char>('A' + world->integer - 1) +
           std::to_string(level->integer) + ".tmj";
}
