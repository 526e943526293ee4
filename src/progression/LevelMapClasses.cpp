/*
 * Holds the tables of properties a level map and its objects may carry, and prints the ones for
 * objects as Tiled's object types XML. A class points at shared lists instead of copying them, so
 * a property added to one list reaches each class that names the list. fallbackOf() parses the
 * same default text that tiledObjectTypes() prints, which keeps the game's numbers and those shown
 * in Tiled in step. The map's own two lists belong to no class and so stay out of the XML.
 */
#include "progression/LevelMapClasses.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "progression/LevelImporter.h"

namespace levelmap {

// None of these has a default. Asking fallbackOf() for one would hand std::stof an empty string,
// which throws.
const std::vector<PropertySpec> kMapProperties = {
    {"world", PT::Int, ""},        {"level", PT::Int, ""},        {"startX", PT::Float, ""},
    {"endX", PT::Float, ""},       {"cameraMinX", PT::Float, ""}, {"cameraMaxX", PT::Float, ""},
    {"cameraMinY", PT::Float, ""}, {"cameraMaxY", PT::Float, ""}, {"look", PT::String, ""}};
// A runner dressed from another sprite sheet of Characters/ (ReSkinAnimation).
const std::vector<PropertySpec> kMapOptional = {{"skin1", PT::String, ""},
                                                {"skin2", PT::String, ""}};

// Shared by platform, obstacle and zone. Tiled writes colours as #AARRGGBB, so the default colour
// is opaque red.
const std::vector<PropertySpec> kEdgeProperties = {
    {"kinds", PT::String, ""},         {"group", PT::String, ""},
    {"speedX", PT::Float, "0"},        {"speedY", PT::Float, "0"},
    {"accelerationX", PT::Float, "0"}, {"accelerationY", PT::Float, "0"},
    {"speedChangeX", PT::Float, "1"},  {"speedChangeY", PT::Float, "1"},
    {"rotationSpeed", PT::Float, "0"}, {"snap", PT::Bool, "false"},
    {"snapX", PT::Float, "0"},         {"snapY", PT::Float, "0"},
    {"color", PT::Color, "#ffff0000"}};
// Tiled numbers its objects from 1, so 0 stands for no object.
const std::vector<PropertySpec> kPlatformOnly = {{"left", PT::Object, "0"},
                                                 {"right", PT::Object, "0"}};
const std::vector<PropertySpec> kObstacleOnly = {{"speedReflectFactor", PT::Float, "1"}};
const std::vector<PropertySpec> kItemProperties = {{"scale", PT::Float, "1"}};
const std::vector<PropertySpec> kThrownProperties = {{"speedX", PT::Float, "0"},
                                                     {"speedY", PT::Float, "0"}};
// Without a default, triggerX still appears as 0 in the object types file.
const std::vector<PropertySpec> kSwordOnly = {{"triggerX", PT::Float, ""},
                                              {"runner", PT::Int, "-1"}};
const std::vector<PropertySpec> kSpriteProperties = {
    {"shape", PT::String, ""},        {"scale", PT::Float, "1"},
    {"scaleY", PT::Float, "1"},       {"z", PT::Float, "0"},
    {"tint", PT::Color, "#ffffffff"}, {"layer", PT::String, "Background"},
    {"order", PT::Int, "0"}};
// The tint is the opaque form of the colour kClasses gives this class.
const std::vector<PropertySpec> kWaterProperties = {{"z", PT::Float, "-1000"},
                                                    {"wave", PT::Float, "28"},
                                                    {"tint", PT::Color, "#ff4c94c7"},
                                                    {"order", PT::Int, "-1"}};

// The order here is free, since tiledObjectTypes() sorts. The lists of one class must not share a
// property name, or it would be written twice.
const std::vector<ClassSpec> kClasses = {
    {"platform", "#3c9b3c", {&kEdgeProperties, &kPlatformOnly}},
    {"obstacle", "#c83232", {&kEdgeProperties, &kObstacleOnly}},
    {"zone", "#e6b422", {&kEdgeProperties}},
    {"star", "#ffd700", {&kItemProperties}},
    {"ghost", "#b4b4ff", {&kItemProperties}},
    {"springboard", "#ff8c00", {&kItemProperties}},
    {"tnt", "#ff3c00", {&kItemProperties}},
    {"mine", "#7f7f7f", {&kItemProperties}},
    {"mushroom", "#d2691e", {&kItemProperties}},
    {"thrownStar", "#00bfff", {&kItemProperties, &kThrownProperties}},
    {"sword", "#4169e1", {&kItemProperties, &kThrownProperties, &kSwordOnly}},
    {"sprite", "#8fbc8f", {&kSpriteProperties}},
    {"water", "#4c94c7", {&kWaterProperties}},
};

// The number a property stands for when it is left out.
float fallbackOf(const std::vector<PropertySpec>& list, const char* name) {
    // Compared as text, because == on two char pointers would compare addresses. The fallback must
    // read as a number: "-1000" gives -1000, while "" or "false" makes std::stof throw.
    for (const PropertySpec& s : list)
        if (std::string_view(s.name) == name) return std::stof(s.fallback);
    // An unlisted name gives 0, just like a listed property whose default is "0".
    return 0.0f;
}

}  // namespace levelmap

using namespace levelmap;
using PT = engine::tiled::Property::Type;

std::string tiledObjectTypes() {
    // Tiled lists classes and their properties sorted by name; so does the file, so that a
    // save from Tiled leaves it as it is.
    std::vector<const ClassSpec*> classes;
    // Pointers are sorted, so kClasses itself keeps its order.
    for (const ClassSpec& c : kClasses) classes.push_back(&c);
    // Serves both classes and properties, as each has a name. The order is by character code,
    // capitals first: speedChangeY, speedReflectFactor, speedX.
    auto byName = [](const auto* a, const auto* b) { return std::string_view(a->name) < b->name; };
    std::sort(classes.begin(), classes.end(), byName);
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<objecttypes>\n";
    for (const ClassSpec* c : classes) {
        out << " <objecttype name=\"" << c->name << "\" color=\"" << c->color << "\">\n";
        std::vector<const PropertySpec*> properties;
        // The lists are joined before sorting, so a platform's left and right land between kinds
        // and rotationSpeed instead of at the end.
        for (const auto* list : c->properties)
            for (const PropertySpec& p : *list) properties.push_back(&p);
        std::sort(properties.begin(), properties.end(), byName);
        for (const PropertySpec* p : properties) {
            // One that must be given shows the empty value of its type.
            const bool given = *p->fallback || p->type == PT::String;
            // An empty fallback prints as "0" for triggerX, a float, but stays empty for kinds, a
            // string. Texts go out unescaped, so the tables must keep quotes, ampersands and angle
            // brackets out of them.
            out << "  <property name=\"" << p->name << "\" type=\""
                << engine::tiled::typeName(p->type) << "\" default=\""
                << (given ? p->fallback : "0") << "\"/>\n";
        }
        out << " </objecttype>\n";
    }
    out << "</objecttypes>\n";
    return out.str();
}
