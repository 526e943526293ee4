/*
 * Reads Tiled maps into plain structs and, separately, rewrites JSON text in Tiled's own layout.
 * For reading, parseMap and readMap fill a data::Document, and its root value passes down through
 * map, layers, layer, object and properties. Each step returns false at the first fault, which
 * stops the ones above it, and the message is then taken from the document. One set of object ids
 * is shared by the whole descent, while offsets, visibility and group names are passed down by
 * value to each layer. formatMap uses none of this: it parses the text and writes it again without
 * checking that it is a map.
 */
#include "platform/scene/TiledMap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/FloatChars.h"
#include "platform/scene/DataReader.h"
#include "platform/scene/JsonFields.h"

namespace engine::tiled {

using nlohmann::json;

namespace {

using data::Value;

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// A string member; null reads as absent, as Tiled writes it for an unset name.
bool text(const Value& j, const char* key, std::string& out, bool required) {
    // When an optional key is absent, out keeps what the caller put there; properties relies on
    // this for its default type.
    if (!j.has(key) || j[key].json().is_null())
        return !required || j.fail("missing " + inQuotes(key));
    return j[key].read(out);
}

bool positiveInt(const Value& j, const char* key, int& out) {
    if (!j.has(key)) return j.fail("missing " + inQuotes(key));
    const json& v = j[key].json();
    // The range is tested on 64 bits before the value is narrowed to int. 1000000 itself passes;
    // 32.0 is refused because JSON holds it as a float.
    if (!v.is_number_integer() || v.get<std::int64_t>() <= 0 || v.get<std::int64_t>() > 1'000'000)
        return j[key].fail("expected a whole number above 0");
    out = v.get<int>();
    return true;
}

bool color(const Value& v, const std::string& s, Rgba& out) {
    // Tiled writes #aarrggbb; #rrggbb is read as opaque.
    const bool longForm = s.size() == 9;
    // The length is tested first, so s[0] is never read from an empty string. Once the digits are
    // checked too, std::stoi below cannot throw.
    if ((s.size() != 7 && !longForm) || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return v.fail("expected a colour \"#aarrggbb\" or \"#rrggbb\"");
    auto byte = [&](std::size_t at) {
        return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    const std::size_t rgb = longForm ? 3 : 1;
    // Alpha comes first in the long form: "#80ff0000" has red at 3, so it gives red 1, green 0,
    // blue 0 and alpha 128/255, about 0.5. "#ff0000" has red at 1 and alpha 1.
    out = {byte(rgb), byte(rgb + 2), byte(rgb + 4), longForm ? byte(1) : 1.0f};
    return true;
}

// The type name picks the member of prop that is filled; the others keep their defaults. The
// prop.type is set before the value is read.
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
        // The message depends on the size: 2.5 is not whole, while 1e300 is too large for a float
        // and is reported as not finite.
        if (!j.is_number_integer())
            return v.fail(std::isfinite(static_cast<float>(j.get<double>()))
                              ? "expected a whole number"
                              : "not a finite number");
        prop.integer = j.get<std::int64_t>();
        // An int is kept as a float too, so a reader wanting a number can take either type from
        // one member. Above 2^24 it is rounded: 16777217 becomes 16777216.
        prop.number = static_cast<float>(prop.integer);
        // 0 passes, as it means no target. Whether the target exists is not checked here;
        // Map::object answers nullptr for an id it does not find.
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
    // Absent and null both mean no properties, and out stays as it was.
    if (!owner.has("properties") || owner["properties"].json().is_null()) return true;
    std::set<std::string> seen;
    return owner["properties"].eachElement([&](std::size_t, const Value& p) {
        if (!p.isObject() || !p.has("name") || !p["name"].json().is_string())
            return p.fail("expected a {name, type, value} entry");
        Property prop;
        prop.name = p["name"].json().get<std::string>();
        prop.path = p.path();
        // Names are unique within one owner, so the first match in findProperty is the only one.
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

// The first mark found wins, so an object with both "polyline" and "point" is a polyline.
// Rectangle is what remains when there is no mark at all.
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
    // The upper bound lies below the largest 32-bit int (2147483647), so the narrowing below
    // cannot overflow.
    if (!id.is_number_integer() || id.get<std::int64_t>() <= 0 ||
        id.get<std::int64_t>() > 2'000'000'000)
        return j["id"].fail("expected a whole number above 0");
    o.id = id.get<int>();
    o.path = j.path();
    // The set spans all layers and groups, which makes an id enough to find an object in the whole
    // map.
    if (!ids.insert(o.id).second)
        return j["id"].fail("the id " + std::to_string(o.id) + " is used twice");
    if (j.has("template")) return j.fail("object templates are not read; detach it in Tiled");
    if (!text(j, "name", o.name, false) || !text(j, "type", o.type, false)) return false;
    // "class" is looked at when "type" is absent, null or an empty string; a non-empty "type" wins
    // over it.
    if (o.type.empty() && !text(j, "class", o.type, false)) return false;
    if (!j.required("x", o.x) || !j.required("y", o.y) || !j.optional("width", o.width) ||
        !j.optional("height", o.height) || !j.optional("rotation", o.rotation) ||
        !j.optional("visible", o.visible))
        return false;
    bool point = false;
    bool ellipse = false;
    if (!j.optional("point", point) || !j.optional("ellipse", ellipse)) return false;
    o.shape = shapeOf(j, point, ellipse);
    // Only the points of the chosen shape are read: with both keys present, "polygon" is ignored.
    if (o.shape == Object::Shape::Polyline && !points(j["polyline"], o.points)) return false;
    if (o.shape == Object::Shape::Polygon && !points(j["polygon"], o.points)) return false;
    return properties(j, o.properties);
}

// What the group layers above a layer give it.
struct Enclosing {
    // Sums over all groups above, not just the nearest one.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    bool visible = true;
    // Outermost first. Its size is also the nesting depth that layer checks.
    std::vector<std::string> groups;
};

// Deeper than any map needs, shallow enough that hostile nesting cannot exhaust the stack.
constexpr std::size_t kMaxGroupDepth = 32;

// Declared ahead because layer and layers call each other for nested groups.
bool layers(const Value& list, const Enclosing& above, std::set<int>& ids, std::vector<Layer>& out);

bool layer(const Value& lj, const Enclosing& above, std::set<int>& ids, std::vector<Layer>& out) {
    if (!lj.expectObject()) return false;
    Layer l;
    l.path = lj.path();
    // A copy, so what this layer adds reaches its own contents but not its siblings.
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
        // The size counts the groups above this one, so 32 nested groups pass and the 33rd is
        // refused before going deeper.
        if (above.groups.size() >= kMaxGroupDepth)
            return lj.fail("groups nested deeper than " + std::to_string(kMaxGroupDepth));
        here.groups.push_back(l.name);
        if (!lj.has("layers")) return lj.fail("missing \"layers\"");
        // The group itself is not added to out. Its layers go into the same list, in file order,
        // carrying its name, offset and visibility.
        return layers(lj["layers"], here, ids, out);
    }
    l.visible = here.visible;
    l.groups = above.groups;
    // A layer of another type is still listed, with its name and visibility but without its
    // contents.
    if (l.type == "objectgroup") {
        if (!lj.has("objects")) return lj.fail("missing \"objects\"");
        const bool read = lj["objects"].eachElement([&](std::size_t, const Value& oj) {
            Object o;
            if (!object(oj, ids, o)) return false;
            // With a group offset of 32, a layer offset of 8 and x 100 in the file, the object
            // ends at x 140. Its points stay untouched, as they are relative to x and y.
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
    // Tested before the sizes and layers, so a map of another orientation is refused for that
    // reason first.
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

// The pointer leads into the list itself and is valid only as long as that vector is neither
// changed nor destroyed.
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

// Searches layer by layer, and the result points into this map. In a map read here ids start at 1,
// so 0, the empty reference, finds nothing.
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
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "?";
}

namespace {
// The map is built in a local and moved out only on success, so after a fault the caller's map is
// unchanged.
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

// Tiled's writer ---------------------------------------------------------------------------------

namespace {

void writeString(const std::string& s, std::string& out) {
    out += '"';
    for (const char ch : s) {
        // Plain char may be signed; without the cast a byte of 0x80 or more could count as below
        // 0x20 and be escaped. As it is, UTF-8 text passes through byte by byte.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", c);
                    out += code;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void writeNumber(const json& j, std::string& out) {
    // Integers skip the double below, which could not hold every 64-bit value exactly.
    if (j.is_number_integer()) {
        out += j.dump();
        return;
    }
    // Tiled holds numbers as doubles and writes the shortest text that reads back the same,
    // a whole one without a fraction.
    const double d = j.get<double>();
    char text[32];
    // Whole values go through an integer to lose the fraction: 3.0 becomes 3, and 0.5 stays 0.5.
    // The 1e15 limit keeps the cast well inside the 64-bit range.
    const auto end = std::abs(d) < 1e15 && std::floor(d) == d
                         ? std::to_chars(text, text + sizeof text, static_cast<std::int64_t>(d)).ptr
                         : doubleToChars(text, text + sizeof text, d);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    out.append(text, end);
}

// Tiled's JSON writer: members and elements of depth d indented by 4 d spaces (members by one
// more), a map's members one a line, a list's elements run together after ", ".
void writeTiled(const json& j, int depth, std::string& out) {
    const std::string indent(4 * depth, ' ');
    if (j.is_object()) {
        if (j.empty()) return void(out += "{}");
        // A nested object opens on a line of its own, whether it follows a key's colon or a list's
        // comma. Only the outermost one starts in place.
        if (depth != 0) out += "\n" + indent;
        out += '{';
        bool first = true;
        for (const auto& [key, value] : j.items()) {  // nlohmann keeps keys sorted
            if (!first) out += ",";
            // The outermost object's first member stays on the line of its brace, as in {
            // "height":20, and the next ones each start a new line.
            if (!first || depth != 0) out += "\n";
            out += indent + " ";
            first = false;
            writeString(key, out);
            out += ':';
            if (key == "properties" && value.is_array()) {
                // Tiled keeps properties by name.
                json sorted = value;
                // Entries without a string name compare as empty and come first; being stable, the
                // sort keeps entries with equal names in their order. It works on a copy because j
                // is const.
                std::stable_sort(sorted.begin(), sorted.end(), [](const json& a, const json& b) {
                    auto name = [](const json& p) {
                        return p.is_object() && p.contains("name") && p["name"].is_string()
                                   ? p["name"].get<std::string>()
                                   : std::string();
                    };
                    return name(a) < name(b);
                });
                writeTiled(sorted, depth + 1, out);
            } else {
                writeTiled(value, depth + 1, out);
            }
        }
        out += "\n" + indent + "}";
    } else if (j.is_array()) {
        if (j.empty()) return void(out += "[]");
        out += '[';
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (i != 0) out += ", ";
            // Lists add a depth as objects do: "layers" of the outermost object is at depth 1, so
            // each layer in it is at depth 2, with its braces indented by 8 spaces.
            writeTiled(j[i], depth + 1, out);
        }
        out += ']';
    } else if (j.is_string()) {
        writeString(j.get<std::string>(), out);
    } else if (j.is_number()) {
        writeNumber(j, out);
    } else {
        out += j.dump();  // true, false, null
    }
}

}  // namespace

bool formatMap(const std::string& text, std::string& out, std::string& error) {
    json j;
    if (!parseJson(text, j, error)) return false;
    std::string written;
    writeTiled(j, 0, written);
    // Assigned last, after the parsing and writing, so text and out may be the same string.
    out = std::move(written);
    return true;
}

}  // namespace engine::tiled
