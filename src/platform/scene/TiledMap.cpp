#include "platform/scene/TiledMap.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/scene/DataReader.h"

namespace engine::tiled {

using nlohmann::json;

namespace {

using data::Value;

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// A string member; null reads as absent, as Tiled writes it for an unset name.
bool text(const Value& j, const char* key, std::string& out, bool required) {
    if (!j.has(key) || j[key].json().is_null())
        return !required || j.fail("missing " + inQuotes(key));
    return j[key].read(out);
}

bool positiveInt(const Value& j, const char* key, int& out) {
    if (!j.has(key)) return j.fail("missing " + inQuotes(key));
    const json& v = j[key].json();
    if (!v.is_number_integer() || v.get<std::int64_t>() <= 0 || v.get<std::int64_t>() > 1'000'000)
        return j[key].fail("expected a whole number above 0");
    out = v.get<int>();
    return true;
}

bool color(const Value& v, const std::string& s, Rgba& out) {
    // Tiled writes #aarrggbb; #rrggbb is read as opaque.
    const bool longForm = s.size() == 9;
    if ((s.size() != 7 && !longForm) || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return v.fail("expected a colour \"#aarrggbb\" or \"#rrggbb\"");
    auto byte = [&](std::size_t at) {
        return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    const std::size_t rgb = longForm ? 3 : 1;
    out = {byte(rgb), byte(rgb + 2), byte(rgb + 4), longForm ? byte(1) : 1.0f};
    return true;
}

bool value(const std::string& type, const Value& v, Property& prop) {
    using T = Property::Type;
    const json& j = v.json();
    if (type == "string" || type == "file") {
        prop.type = type == "string" ? T::String : T::File;
        return v.read(prop.text);
    }
    if (type == "int" || type == "object") {
        prop.type = type == "int" ? T::Int : T::Object;
        if (!j.is_number())
            return v.fail(std::string("expected a number, found ") + data::kindOf(j));
        if (!j.is_number_integer())
            return v.fail(std::isfinite(static_cast<float>(j.get<double>()))
                              ? "expected a whole number"
                              : "not a finite number");
        prop.integer = j.get<std::int64_t>();
        prop.number = static_cast<float>(prop.integer);
        if (prop.type == T::Object && prop.integer < 0) return v.fail("not an object id");
        return true;
    }
    if (type == "float") return prop.type = T::Float, v.read(prop.number);
    if (type == "bool") return prop.type = T::Bool, v.read(prop.flag);
    if (type == "color") {
        prop.type = T::Color;
        if (!j.is_string()) return v.fail("expected a colour string");
        prop.text = j.get<std::string>();
        return color(v, prop.text, prop.color);
    }
    return v.fail("unknown property type " + inQuotes(type) +
                  " (string, int, float, bool, color, file or object)");
}

bool properties(const Value& owner, std::vector<Property>& out) {
    if (!owner.has("properties") || owner["properties"].json().is_null()) return true;
    std::set<std::string> seen;
    return owner["properties"].eachElement([&](std::size_t, const Value& p) {
        if (!p.isObject() || !p.has("name") || !p["name"].json().is_string())
            return p.fail("expected a {name, type, value} entry");
        Property prop;
        prop.name = p["name"].json().get<std::string>();
        prop.path = p.path();
        if (!seen.insert(prop.name).second)
            return p["name"].fail("property " + inQuotes(prop.name) + " is given twice");
        std::string type = "string";
        if (!text(p, "type", type, false)) return false;
        if (!p.has("value")) return p.fail("missing \"value\"");
        if (!value(type, p["value"], prop)) return false;
        out.push_back(std::move(prop));
        return true;
    });
}

bool points(const Value& list, std::vector<Vec2>& out) {
    if (!list.expectArray(0, "expected an array of {x, y} points")) return false;
    return list.eachElement([&](std::size_t, const Value& p) {
        if (!p.expectObject("expected {x, y}")) return false;
        Vec2 v;
        if (!p.required("x", v.x) || !p.required("y", v.y)) return false;
        out.push_back(v);
        return true;
    });
}

Object::Shape shapeOf(const Value& j, bool point, bool ellipse) {
    if (j.has("polyline")) return Object::Shape::Polyline;
    if (j.has("polygon")) return Object::Shape::Polygon;
    if (point) return Object::Shape::Point;
    if (ellipse) return Object::Shape::Ellipse;
    if (j.has("gid")) return Object::Shape::Tile;
    if (j.has("text")) return Object::Shape::Text;
    return Object::Shape::Rectangle;
}

bool object(const Value& j, std::set<int>& ids, Object& o) {
    if (!j.expectObject()) return false;
    if (!j.has("id")) return j.fail("missing \"id\"");
    const json& id = j["id"].json();
    if (!id.is_number_integer() || id.get<std::int64_t>() <= 0 ||
        id.get<std::int64_t>() > 2'000'000'000)
        return j["id"].fail("expected a whole number above 0");
    o.id = id.get<int>();
    o.path = j.path();
    if (!ids.insert(o.id).second)
        return j["id"].fail("the id " + std::to_string(o.id) + " is used twice");
    if (j.has("template")) return j.fail("object templates are not read; detach it in Tiled");
    if (!text(j, "name", o.name, false) || !text(j, "type", o.type, false)) return false;
    if (o.type.empty() && !text(j, "class", o.type, false)) return false;
    if (!j.required("x", o.x) || !j.required("y", o.y) || !j.optional("width", o.width) ||
        !j.optional("height", o.height) || !j.optional("rotation", o.rotation) ||
        !j.optional("visible", o.visible))
        return false;
    bool point = false;
    bool ellipse = false;
    if (!j.optional("point", point) || !j.optional("ellipse", ellipse)) return false;
    o.shape = shapeOf(j, point, ellipse);
    if (o.shape == Object::Shape::Polyline && !points(j["polyline"], o.points)) return false;
    if (o.shape == Object::Shape::Polygon && !points(j["polygon"], o.points)) return false;
    return properties(j, o.properties);
}

// What the group layers above a layer give it.
struct Enclosing {
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    bool visible = true;
    std::vector<std::string> groups;
};

// Deeper than any map needs, shallow enough that hostile nesting cannot exhaust the stack.
constexpr std::size_t kMaxGroupDepth = 32;

bool layers(const Value& list, const Enclosing& above, std::set<int>& ids, std::vector<Layer>& out);

bool layer(const Value& lj, const Enclosing& above, std::set<int>& ids, std::vector<Layer>& out) {
    if (!lj.expectObject()) return false;
    Layer l;
    l.path = lj.path();
    Enclosing here = above;
    if (!text(lj, "name", l.name, true) || !text(lj, "type", l.type, true) ||
        !lj.optional("visible", l.visible))
        return false;
    float dx = 0.0f;
    float dy = 0.0f;
    if (!lj.optional("offsetx", dx) || !lj.optional("offsety", dy)) return false;
    here.offsetX += dx;
    here.offsetY += dy;
    here.visible = above.visible && l.visible;
    if (l.type == "group") {
        if (above.groups.size() >= kMaxGroupDepth)
            return lj.fail("groups nested deeper than " + std::to_string(kMaxGroupDepth));
        here.groups.push_back(l.name);
        if (!lj.has("layers")) return lj.fail("missing \"layers\"");
        return layers(lj["layers"], here, ids, out);
    }
    l.visible = here.visible;
    l.groups = above.groups;
    if (l.type == "objectgroup") {
        if (!lj.has("objects")) return lj.fail("missing \"objects\"");
        const bool read = lj["objects"].eachElement([&](std::size_t, const Value& oj) {
            Object o;
            if (!object(oj, ids, o)) return false;
            o.x += here.offsetX;
            o.y += here.offsetY;
            l.objects.push_back(std::move(o));
            return true;
        });
        if (!read) return false;
    }
    out.push_back(std::move(l));
    return true;
}

bool layers(const Value& list, const Enclosing& above, std::set<int>& ids,
            std::vector<Layer>& out) {
    return list.eachElement(
        [&](std::size_t, const Value& lj) { return layer(lj, above, ids, out); });
}

bool map(const Value& j, Map& m) {
    if (!j.expectObject()) return false;
    if (!text(j, "orientation", m.orientation, true)) return false;
    if (m.orientation != "orthogonal")
        return j["orientation"].fail("orientation " + inQuotes(m.orientation) +
                                     ": only orthogonal maps are read");
    if (!positiveInt(j, "width", m.width) || !positiveInt(j, "height", m.height) ||
        !positiveInt(j, "tilewidth", m.tileWidth) || !positiveInt(j, "tileheight", m.tileHeight))
        return false;
    if (!properties(j, m.properties)) return false;
    if (!j.has("layers")) return j.fail("missing \"layers\"");
    std::set<int> ids;
    return layers(j["layers"], Enclosing{}, ids, m.layers);
}

const Property* findProperty(const std::vector<Property>& list, const std::string& name) {
    for (const Property& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace

const Property* Object::property(const std::string& name) const {
    return findProperty(properties, name);
}

const Property* Map::property(const std::string& name) const {
    return findProperty(properties, name);
}

const Object* Map::object(int id) const {
    for (const Layer& l : layers)
        for (const Object& o : l.objects)
            if (o.id == id) return &o;
    return nullptr;
}

const char* typeName(Property::Type type) {
    switch (type) {
        case Property::Type::String:
            return "string";
        case Property::Type::Int:
            return "int";
        case Property::Type::Float:
            return "float";
        case Property::Type::Bool:
            return "bool";
        case Property::Type::Color:
            return "color";
        case Property::Type::File:
            return "file";
        case Property::Type::Object:
            return "object";
    }
    return "?";
}

namespace {
bool read(data::Document& doc, Map& out, std::string& error) {
    Map m;
    if (!map(doc.root(), m)) return error = doc.error(), false;
    out = std::move(m);
    return true;
}
}  // namespace

bool parseMap(const json& j, const std::string& fileLabel, Map& out, std::string& error) {
    data::Document doc(fileLabel);
    doc.adopt(j);
    return read(doc, out, error);
}

bool readMap(const std::string& path, Map& out, std::string& error) {
    data::Document doc;
    if (!doc.open(path)) return error = doc.error(), false;
    return read(doc, out, error);
}

}  // namespace engine::tiled
