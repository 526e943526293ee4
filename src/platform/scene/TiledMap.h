#pragma once
// Maps made in the Tiled editor, saved as JSON (.tmj, Tiled 1.8 and later). Only what levels use
// is read: the map's size and properties and its object layers. The coordinates are Tiled's:
// y grows downwards, an object's polyline or polygon points are relative to its x and y.
//
//   { "orientation": "orthogonal", "width": 100, "height": 20, "tilewidth": 32, "tileheight": 32,
//     "properties": [ PROPERTY, ... ],
//     "layers": [ LAYER, ... ] }
//   LAYER: { "type": "objectgroup", "name": "track", "visible": true, "offsetx": 0, "offsety": 0,
//            "objects": [ OBJECT, ... ] }, or { "type": "group", "name": .., "layers": [..] }
//   OBJECT: { "id": 7, "name": "Meadow", "type": "platform" (Tiled 1.9+: "class"), "x": 0, "y": 0,
//             "rotation": 0, "visible": true, "polyline": [{"x": 0, "y": 0}, ...] | "polygon": [..]
//             | "point": true | (a rectangle: "width", "height"), "properties": [ PROPERTY, ... ] }
//   PROPERTY: { "name": "kinds", "type": "string", "value": "wood" }, the type one of string, int,
//             float, bool, color ("#aarrggbb" or "#rrggbb"), file, object (the target's id; 0 is
//             none). A property without a type is a string.
//
// Faults are refused with the file and the JSON path of the value at fault:
//   data/levels/LA2.tmj: /layers/0/objects/3/properties/1/value: not a finite number
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine::tiled {

struct Property {
    enum class Type { String, Int, Float, Bool, Color, File, Object };
    std::string name;
    Type type = Type::String;
    std::string text;          // string, file
    std::int64_t integer = 0;  // int, object (the target's id)
    float number = 0.0f;       // float, and int as a float
    bool flag = false;         // bool
    Rgba color{};              // color
    std::string path;          // its JSON path in the file, for messages
};

struct Object {
    enum class Shape { Rectangle, Point, Polyline, Polygon, Ellipse, Tile, Text };
    int id = 0;
    std::string name;
    std::string type;  // "type", or "class" from Tiled 1.9 on
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float rotation = 0.0f;  // degrees, clockwise on screen
    bool visible = true;
    Shape shape = Shape::Rectangle;
    std::vector<Vec2> points;  // polyline and polygon, relative to x, y
    std::vector<Property> properties;
    std::string path;  // its JSON path in the file, for messages

    const Property* property(const std::string& name) const;
};

// Group layers are not kept as such: each layer inside one is listed with the names of the groups
// above it, its offset and those of its groups applied to its objects' x and y, and hidden when
// any of them is, which is where and whether Tiled shows it.
struct Layer {
    std::string name;
    std::string type;  // "objectgroup", "tilelayer", "imagelayer"
    bool visible = true;
    std::vector<std::string> groups;  // the group layers it sits in, outermost first
    std::vector<Object> objects;      // object layers only
    std::string path;                 // its JSON path in the file, for messages
};

struct Map {
    std::string orientation;
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    std::vector<Property> properties;
    std::vector<Layer> layers;

    const Property* property(const std::string& name) const;
    // The object of that id in any layer; nullptr when there is none.
    const Object* object(int id) const;
};

const char* typeName(Property::Type type);

// Reads and checks a map. False with "FILE: where: what is wrong" for the first fault.
bool readMap(const std::string& path, Map& out, std::string& error);
// The same from JSON in memory; fileLabel names it in messages.
bool parseMap(const nlohmann::json& j, const std::string& fileLabel, Map& out, std::string& error);

// The text of a map as Tiled 1.8 saves it: keys sorted, properties sorted by name, four spaces of
// indent a level, no newline at the end. False with "JSON-PATH: message" when it is not JSON;
// out is left alone then.
bool formatMap(const std::string& text, std::string& out, std::string& error);

}  // namespace engine::tiled
