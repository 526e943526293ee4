#include "platform/scene/TiledMap.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/storage/Files.h"

namespace engine::tiled {

using nlohmann::json;

namespace {

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// Collects the first fault with its place; every reader below returns false after one.
class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    bool fail(const std::string& where, const std::string& what) {
        if (error_.empty()) error_ = file_ + ": " + where + ": " + what;
        return false;
    }
    const std::string& error() const { return error_; }

    // A number that fits a float: Tiled writes doubles, the game computes in floats.
    bool number(const json& j, const char* key, const std::string& where, float& out, bool required,
                float fallback = 0.0f) {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) return fail(where, "missing " + inQuotes(key));
            out = fallback;
            return true;
        }
        if (!it->is_number()) return fail(where, inQuotes(key) + ": expected a number");
        return finite(it->get<double>(), where + ": " + inQuotes(key), out);
    }
    bool finite(double d, const std::string& where, float& out) {
        out = static_cast<float>(d);
        if (!std::isfinite(out)) return fail(where, "not a finite number");
        return true;
    }
    bool positiveInt(const json& j, const char* key, const std::string& where, int& out) {
        auto it = j.find(key);
        if (it == j.end()) return fail(where, "missing " + inQuotes(key));
        if (!it->is_number_integer() || it->get<std::int64_t>() <= 0 ||
            it->get<std::int64_t>() > 1'000'000)
            return fail(where, inQuotes(key) + ": expected a whole number above 0");
        out = it->get<int>();
        return true;
    }
    bool string(const json& j, const char* key, const std::string& where, std::string& out,
                bool required) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) {
            if (required) return fail(where, "missing " + inQuotes(key));
            return true;
        }
        if (!it->is_string()) return fail(where, inQuotes(key) + ": expected a string");
        out = it->get<std::string>();
        return true;
    }
    bool boolean(const json& j, const char* key, const std::string& where, bool& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_boolean()) return fail(where, inQuotes(key) + ": expected true or false");
        out = it->get<bool>();
        return true;
    }

    bool color(const std::string& s, const std::string& where, Rgba& out) {
        // Tiled writes #aarrggbb; #rrggbb is read as opaque.
        const bool longForm = s.size() == 9;
        if ((s.size() != 7 && !longForm) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            return fail(where, "expected a colour \"#aarrggbb\" or \"#rrggbb\"");
        auto byte = [&](std::size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        const std::size_t rgb = longForm ? 3 : 1;
        out = {byte(rgb), byte(rgb + 2), byte(rgb + 4), longForm ? byte(1) : 1.0f};
        return true;
    }

    bool properties(const json& owner, const std::string& where, std::vector<Property>& out) {
        auto it = owner.find("properties");
        if (it == owner.end() || it->is_null()) return true;
        if (!it->is_array()) return fail(where, "\"properties\": expected an array");
        std::set<std::string> seen;
        for (const json& p : *it) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string())
                return fail(where, "\"properties\": expected {name, type, value} entries");
            Property prop;
            prop.name = p["name"].get<std::string>();
            const std::string at = where + ": property " + inQuotes(prop.name);
            if (!seen.insert(prop.name).second) return fail(at, "given twice");
            std::string type = "string";
            if (!string(p, "type", at, type, false)) return false;
            auto v = p.find("value");
            if (v == p.end()) return fail(at, "missing \"value\"");
            if (!value(type, *v, at, prop)) return false;
            out.push_back(std::move(prop));
        }
        return true;
    }

    bool value(const std::string& type, const json& v, const std::string& at, Property& prop) {
        using T = Property::Type;
        if (type == "string" || type == "file") {
            prop.type = type == "string" ? T::String : T::File;
            if (!v.is_string()) return fail(at, "expected a string");
            prop.text = v.get<std::string>();
        } else if (type == "int" || type == "object") {
            prop.type = type == "int" ? T::Int : T::Object;
            if (!v.is_number()) return fail(at, "expected a number");
            if (!v.is_number_integer()) {
                const double d = v.get<double>();
                if (!std::isfinite(d)) return fail(at, "not a finite number");
                return fail(at, "expected a whole number");
            }
            prop.integer = v.get<std::int64_t>();
            prop.number = static_cast<float>(prop.integer);
            if (prop.type == T::Object && prop.integer < 0) return fail(at, "not an object id");
        } else if (type == "float") {
            prop.type = T::Float;
            if (!v.is_number()) return fail(at, "expected a number");
            if (!finite(v.get<double>(), at, prop.number)) return false;
        } else if (type == "bool") {
            prop.type = T::Bool;
            if (!v.is_boolean()) return fail(at, "expected true or false");
            prop.flag = v.get<bool>();
        } else if (type == "color") {
            prop.type = T::Color;
            if (!v.is_string()) return fail(at, "expected a colour string");
            prop.text = v.get<std::string>();
            if (!color(prop.text, at, prop.color)) return false;
        } else {
            return fail(at, "unknown property type " + inQuotes(type) +
                                " (string, int, float, bool, color, file or object)");
        }
        return true;
    }

    bool points(const json& list, const std::string& where, std::vector<Vec2>& out) {
        if (!list.is_array()) return fail(where, "expected an array of {x, y} points");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + " " + std::to_string(i);
            const json& p = list[i];
            if (!p.is_object()) return fail(at, "expected {x, y}");
            Vec2 v;
            if (!number(p, "x", at, v.x, true) || !number(p, "y", at, v.y, true)) return false;
            out.push_back(v);
        }
        return true;
    }

    bool object(const json& j, const std::string& layerWhere, std::size_t index, Object& o) {
        std::string where = layerWhere + ": object at index " + std::to_string(index);
        if (!j.is_object()) return fail(where, "expected an object");
        auto id = j.find("id");
        if (id == j.end()) return fail(where, "missing \"id\"");
        if (!id->is_number_integer() || id->get<std::int64_t>() <= 0 ||
            id->get<std::int64_t>() > 2'000'000'000)
            return fail(where, "\"id\": expected a whole number above 0");
        o.id = id->get<int>();
        where = "object " + std::to_string(o.id);
        if (!ids_.insert(o.id).second) return fail(where, "the id is used twice");
        if (j.contains("template"))
            return fail(where, "object templates are not read; detach it in Tiled");
        if (!string(j, "name", where, o.name, false)) return false;
        if (!string(j, "type", where, o.type, false)) return false;
        if (o.type.empty() && !string(j, "class", where, o.type, false)) return false;
        if (!number(j, "x", where, o.x, true) || !number(j, "y", where, o.y, true)) return false;
        if (!number(j, "width", where, o.width, false) ||
            !number(j, "height", where, o.height, false) ||
            !number(j, "rotation", where, o.rotation, false))
            return false;
        if (!boolean(j, "visible", where, o.visible)) return false;
        bool point = false;
        bool ellipse = false;
        if (!boolean(j, "point", where, point) || !boolean(j, "ellipse", where, ellipse))
            return false;
        if (auto it = j.find("polyline"); it != j.end()) {
            o.shape = Object::Shape::Polyline;
            if (!points(*it, where + ": polyline point", o.points)) return false;
        } else if (auto pg = j.find("polygon"); pg != j.end()) {
            o.shape = Object::Shape::Polygon;
            if (!points(*pg, where + ": polygon point", o.points)) return false;
        } else if (point) {
            o.shape = Object::Shape::Point;
        } else if (ellipse) {
            o.shape = Object::Shape::Ellipse;
        } else if (j.contains("gid")) {
            o.shape = Object::Shape::Tile;
        } else if (j.contains("text")) {
            o.shape = Object::Shape::Text;
        }
        return properties(j, where, o.properties);
    }

    bool map(const json& j, Map& m) {
        if (!j.is_object()) return fail("map", "expected a JSON object");
        if (!string(j, "orientation", "map", m.orientation, true)) return false;
        if (m.orientation != "orthogonal")
            return fail("map", "orientation " + inQuotes(m.orientation) +
                                   ": only orthogonal maps are read");
        if (!positiveInt(j, "width", "map", m.width) ||
            !positiveInt(j, "height", "map", m.height) ||
            !positiveInt(j, "tilewidth", "map", m.tileWidth) ||
            !positiveInt(j, "tileheight", "map", m.tileHeight))
            return false;
        if (!properties(j, "map", m.properties)) return false;
        auto layers = j.find("layers");
        if (layers == j.end()) return fail("map", "missing \"layers\"");
        if (!layers->is_array()) return fail("map", "\"layers\": expected an array");
        for (std::size_t i = 0; i < layers->size(); ++i) {
            const json& lj = (*layers)[i];
            std::string where = "layer at index " + std::to_string(i);
            if (!lj.is_object()) return fail(where, "expected an object");
            Layer layer;
            if (!string(lj, "name", where, layer.name, true)) return false;
            where = "layer " + inQuotes(layer.name);
            if (!string(lj, "type", where, layer.type, true)) return false;
            if (!boolean(lj, "visible", where, layer.visible)) return false;
            if (layer.type == "objectgroup") {
                auto objects = lj.find("objects");
                if (objects == lj.end()) return fail(where, "missing \"objects\"");
                if (!objects->is_array()) return fail(where, "\"objects\": expected an array");
                for (std::size_t k = 0; k < objects->size(); ++k) {
                    Object o;
                    if (!object((*objects)[k], where, k, o)) return false;
                    layer.objects.push_back(std::move(o));
                }
            }
            m.layers.push_back(std::move(layer));
        }
        return true;
    }

  private:
    std::string file_;
    std::string error_;
    std::set<int> ids_;
};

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

bool parseMap(const json& j, const std::string& fileLabel, Map& out, std::string& error) {
    Reader reader(fileLabel);
    Map m;
    if (!reader.map(j, m)) {
        error = reader.error();
        return false;
    }
    out = std::move(m);
    return true;
}

bool readMap(const std::string& path, Map& out, std::string& error) {
    std::string text;
    if (!readTextFile(path, text, error)) return false;
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {  // also a number too large for a double
        std::string what = e.what();
        if (auto p = what.find("] "); what.starts_with("[json.exception") && p != std::string::npos)
            what = what.substr(p + 2);
        error = path + ": not JSON: " + what;
        return false;
    }
    return parseMap(j, path, out, error);
}

}  // namespace engine::tiled
