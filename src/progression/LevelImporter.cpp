/*
 * Turns a Tiled map into the JSON of a scene, or into one message that names the file, the place
 * and the trouble. The importer checks ranges and map properties, indexes the objects by id,
 * converts them layer by layer, and then checks the stars and the catalogue before it puts the
 * scene together. A helper that fails records its message and returns false, which its callers
 * pass up, so the first problem ends the import. Links between platforms start as marked strings
 * and become paths in a last pass.
 */
#include "progression/LevelImporter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "platform/scene/DataReader.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/SceneLoader.h"
#include "progression/LevelMapClasses.h"
#include "progression/WorldsManager.h"

using engine::Vec2;
using engine::tiled::Map;
using engine::tiled::Object;
using engine::tiled::Property;
using nlohmann::json;

namespace {

using PT = Property::Type;
using namespace levelmap;

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// The tags each track type may carry (the runners and the renderer read no others).
const std::set<std::string> kGroundTags = {
    "homelandground", "tutorialground", "forestground", "arcticground",
    "wood",           "underground",    "ice",          "TheKloss"};
const std::set<std::string> kPlatformTags = {"sprett", "icebreaker"};
const std::set<std::string> kObstacleTags = {"icebreaker"};
const std::set<std::string> kZoneTags = {"star", "ghost", "sprett", "tnt", "mine"};

// Item type -> the template it places.
const std::map<std::string, std::string> kItemTemplates = {{"star", "track/Star"},
                                                           {"ghost", "track/Ghost"},
                                                           {"springboard", "track/Springboard"},
                                                           {"tnt", "track/Tnt"},
                                                           {"mine", "track/Mine"},
                                                           {"mushroom", "track/Mushroom"},
                                                           {"thrownStar", "track/ThrownStar"},
                                                           {"sword", "track/SwordThrower"}};

// The roles a layer can have. Names are compared exactly, so "Track" with a capital is not one of
// them.
const char* const kLayers[] = {"track", "items", "scenery"};
// An unresolved link is this mark followed by the target's id, so object 12 gives the mark and
// then "12". The control character at the front keeps it apart from ordinary names. The escape
// ends after 01 because l is no hexadecimal digit.
const std::string kLinkMark = "\x01link:";

// 250.0 is written as 250 and 0.5 stays a float. The bound keeps the cast within the integer's
// range and lets an infinity through as a float. A negative zero, which flipping a y of 0
// produces, comes out as plain 0.
json number(float f) {
    // Whole numbers stay integers in the scene, so it reads like a hand-written one.
    if (std::floor(f) == f && std::fabs(f) < 1e9f) return static_cast<std::int64_t>(f);
    return f;
}
json vec(Vec2 v) {
    return json::array({number(v.x), number(v.y)});
}
json rgba(engine::Rgba c) {
    return json::array({c.r, c.g, c.b, c.a});
}

// Serves one import of one map. It holds a reference to the map and pointers to its objects, so
// the map must outlive it. The names, paths and error it gathers are not cleared by run, so
// another import needs a new Importer.
class Importer {
  public:
    Importer(const Map& map, std::string file, std::string dataDir)
        : map_(map), file_(std::move(file)), dataDir_(std::move(dataDir)) {}

    const std::string& error() const { return error_; }

    // `scene` is assigned at the very end, so a failed run leaves the caller's value as it was.
    bool run(json& scene) {
        json frame;
        json backdrop;
        // This has to come first: mapProperties proves that the world and level are there and
        // small, and catalogueLevel later reads them without a test.
        if (!inRange() || !mapProperties(frame, backdrop)) return false;
        // Every object's id is known before links are followed.
        for (const auto& layer : map_.layers) {
            for (const Object& o : layer.objects) byId_[o.id] = &o;
            // All the layers are judged before an object is converted, so the conversion loop can
            // take anything that is neither track nor items for scenery.
            if (roleOf(layer).empty()) {
                std::string where = "layer " + inQuotes(layer.name);
                for (const std::string& g : layer.groups) where += " in group " + inQuotes(g);
                return fail(layer.path, where + ": unknown layer (track, items or scenery)");
            }
            if (layer.type != "objectgroup")
                return fail(layer.path, "layer " + inQuotes(layer.name) + ": not an object layer");
        }
        json track = root("Track");
        json items = root("Items");
        json scenery = root("Scenery");
        std::map<std::string, json> groups;  // group name -> its object, in first-use order
        // The map above sorts its groups by name; this list is what remembers the order in which
        // they first appeared.
        std::vector<std::string> groupOrder;
        for (const auto& layer : map_.layers) {
            const std::string role = roleOf(layer);
            for (const Object& o : layer.objects) {
                if (role == "track") {
                    json built;
                    std::string group;
                    if (!trackObject(o, built, group)) return false;
                    // Objects of a hidden layer are converted and checked like the others, but
                    // enter the scene inactive. The builders do the same for an object that is
                    // hidden by itself.
                    if (!layer.visible) built["active"] = false;
                    if (group.empty()) {
                        track["children"].push_back(std::move(built));
                    } else {
                        if (!groups.count(group)) {
                            groups[group] = json{{"name", group}, {"children", json::array()}};
                            groupOrder.push_back(group);
                        }
                        // Objects that name the same group share one parent, even when they come
                        // from different track layers.
                        groups[group]["children"].push_back(std::move(built));
                    }
                } else if (role == "items") {
                    json built;
                    if (!item(o, built)) return false;
                    if (!layer.visible) built["active"] = false;
                    items["children"].push_back(std::move(built));
                } else {
                    json built;
                    if (!sprite(o, built)) return false;
                    if (!layer.visible) built["active"] = false;
                    scenery["children"].push_back(std::move(built));
                }
            }
        }
        // These two look at the map as a whole and run after the conversion, so trouble in a
        // single object is reported before a wrong star count or file name.
        if (!threeStars() || !catalogueLevel()) return false;
        // The groups follow the loose track objects, whatever their order in the map.
        for (const std::string& g : groupOrder) track["children"].push_back(groups[g]);
        // The water goes first, with the bloom.
        json& guard = frame["override"]["Effects:FramerateSuperHero"];
        // `guard` refers into frame, so the list must be filled before frame is moved away below.
        // It could not be written in mapProperties, because the names of the water objects are
        // settled during the conversion.
        guard["deactivate1"] = json::array();
        for (const std::string& w : waters_) guard["deactivate1"].push_back("Scenery/" + w);
        // Links are written in track objects alone, so the other trees need no walk. By now
        // pathOf_ is complete, which lets a platform link to one that comes later in the map.
        resolveLinks(track);

        json objects = json::array();
        objects.push_back(std::move(frame));
        objects.push_back(std::move(backdrop));
        objects.push_back(std::move(scenery));
        objects.push_back(std::move(track));
        objects.push_back(std::move(items));
        objects.push_back(runner("Ninja1", -5150, "skin1"));
        objects.push_back(runner("Ninja2", -5450, "skin2"));
        scene = json{{"objects", std::move(objects)}};
        return true;
    }

  private:
    // The start places are fixed by the calls in run and do not come from the map: x -5150 and
    // -5450, 300 units apart, both at height 95. Without a skin property there is no override, and
    // the Runner template keeps its own look.
    json runner(const char* name, int x, const char* skinProperty) const {
        json r = {{"template", "Runner"}, {"name", name}, {"position", {x, 95, 0}}};
        if (const Property* p = map_.property(skinProperty); p && !p->text.empty())
            r["override"] = {
                {"Body:ReSkinAnimation", {{"enabled", true}, {"spriteSheetName", p->text}}}};
        return r;
    }

    // A layer is what its name says, or else what the nearest group above it is named.
    static std::string roleOf(const engine::tiled::Layer& layer) {
        auto known = [](const std::string& name) {
            return std::find(std::begin(kLayers), std::end(kLayers), name) != std::end(kLayers);
        };
        // The layer's own name wins over its groups. The groups are then walked from the back,
        // where the nearest one stands: a layer "far" in group "scenery", itself inside group
        // "track", is scenery.
        if (known(layer.name)) return layer.name;
        for (auto g = layer.groups.rbegin(); g != layer.groups.rend(); ++g)
            if (known(*g)) return *g;
        // An empty role is the sign for run to refuse the layer.
        return {};
    }

    // The score counts every star taken, and three are shown: a fourth would score past them.
    bool threeStars() {
        std::vector<int> stars;
        for (const auto& layer : map_.layers) {
            const std::string role = roleOf(layer);
            for (const Object& o : layer.objects) {
                // A star counts if it is in play, so one hidden by itself or by its layer is
                // passed over. Both ways to make a star count: an item of type star, and a track
                // zone with star among its kinds.
                if (!layer.visible || !o.visible) continue;
                bool star = role == "items" && o.type == "star";
                if (role == "track" && o.type == "zone")
                    if (const Property* k = o.property("kinds")) star = hasTag(k->text, "star");
                if (star) stars.push_back(o.id);
            }
        }
        if (stars.size() == 3) return true;
        std::string ids;
        // The ids go into the message so that the surplus star can be found: four stars might read
        // "4 stars in play (objects 3, 7, 9, 12)". With none at all the brackets are left out.
        for (int id : stars) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
        return fail("/layers", std::to_string(stars.size()) + " stars in play" +
                                   (ids.empty() ? "" : " (objects " + ids + ")") +
                                   "; a level has exactly three");
    }

    // Looks for one whole tag in a comma list, with blanks around it ignored: "tnt, star" holds
    // star, "stars" does not. It accepts unknown and empty tags, which kindsOf has refused by the
    // time the stars are counted.
    static bool hasTag(const std::string& kinds, const std::string& tag) {
        std::size_t start = 0;
        while (start <= kinds.size()) {
            // Without a further comma, find gives npos and min turns it into the end of the text.
            // The start then moves one past the size, which ends the loop.
            std::size_t end = std::min(kinds.find(',', start), kinds.size());
            std::string t = kinds.substr(start, end - start);
            t.erase(0, t.find_first_not_of(" \t"));
            // For a tag of blanks the line above has emptied the string, and npos + 1 wraps round
            // to 0; erase(0) is allowed on an empty string.
            t.erase(t.find_last_not_of(" \t") + 1);
            if (t == tag) return true;
            start = end + 1;
        }
        return false;
    }

    // Records and achievements are stored under the map's world and level, and the map is
    // opened by its file's name: the two must name the same catalogue level.
    bool catalogueLevel() {
        // mapProperties has made sure that both properties exist and lie between 1 and 99, so the
        // pointers need no test and the casts lose nothing.
        const int world = static_cast<int>(map_.property("world")->integer);
        const int level = static_cast<int>(map_.property("level")->integer);
        WorldsManager& catalogue = WorldsManager::Instance();
        if (!catalogue.GetWorld(world))
            return failProperty(nullptr, "world",
                                "no world " + std::to_string(world) + " in the catalogue (1 to " +
                                    std::to_string(catalogue.GetWorlds().size()) + ")");
        const Level* entry = catalogue.GetLevelInWorld(world, level);
        if (!entry)
            return failProperty(
                nullptr, "level",
                "world " + std::to_string(world) + " has no level " + std::to_string(level) +
                    " (1 to " + std::to_string(catalogue.GetNumberOfLevelsInWorld(world)) + ")");
        const std::filesystem::path file(file_);
        // The folder and the extension do not count: "levels/Abc.tmj" is compared as "Abc", and
        // the match with the catalogue's scene name is exact.
        const std::string named = file.stem().string();
        if (named == entry->levelScene) return true;
        // A file named after a level of another world has the world wrong, else the level.
        bool otherWorld = false;
        for (World& w : catalogue.GetWorlds())
            for (const Level& l : w.levels)
                otherWorld |= l.levelScene == named && w.worldNumber != world;
        // Blaming the right property matters because the message is placed at it. The text also
        // gives the file name that the two numbers would call for.
        return failProperty(nullptr, otherWorld ? "world" : "level",
                            "world " + std::to_string(world) + ", level " + std::to_string(level) +
                                " is " + entry->levelScene + ", so the map must be named " +
                                entry->levelScene + file.extension().string());
    }

    // Values the scene could not hold, refused here where the designer can find them: a quarter
    // of the scene's own limit, so that a point rotated about its object stays within it too.
    static constexpr float kMaxValue = engine::kMaxCoordinate / 4;

    bool inRange() {
        if (!propertiesInRange(map_.properties, nullptr)) return false;
        for (const auto& layer : map_.layers) {
            for (const Object& o : layer.objects) {
                const std::pair<const char*, float> fields[] = {
                    {"x", o.x}, {"y", o.y}, {"width", o.width}, {"height", o.height}};
                // The test is written as "not within" instead of "beyond", because comparisons
                // with NaN are false: in this form NaN is refused too.
                for (const auto& [name, value] : fields)
                    if (!(std::fabs(value) <= kMaxValue))
                        return fail(o, std::string(name) + ": " + beyond(value));
                const char* list = o.shape == Object::Shape::Polygon ? "polygon" : "polyline";
                // Builds the place of a single point by adding its index, counted from 0, to the
                // object's path: the third point of a polygon ends in "/polygon/2".
                const auto failPoint = [&](std::size_t i, const std::string& why) {
                    const std::string n = std::to_string(i);
                    return fail(o.path + "/" + list + "/" + n, "object " + std::to_string(o.id) +
                                                                   ": " + list + " point " + n +
                                                                   ": " + why);
                };
                for (std::size_t i = 0; i < o.points.size(); ++i) {
                    const Vec2 r = o.points[i];  // as the scene holds it, about the object
                    const Vec2 p{o.x + r.x, o.y + r.y};
                    // Both the place on the map and the offset from the object must fit. With a
                    // limit L, an object at 0.9 L and a point -1.5 L from it meet at -0.6 L, which
                    // passes this test but fails the next one.
                    if (!(std::max(std::fabs(p.x), std::fabs(p.y)) <= kMaxValue))
                        return failPoint(i, beyond(p.x, p.y));
                    if (!(std::max(std::fabs(r.x), std::fabs(r.y)) <= kMaxValue))
                        return failPoint(i, beyond(r.x, r.y, " from its object"));
                }
                if (!propertiesInRange(o.properties, &o)) return false;
            }
        }
        return true;
    }
    bool propertiesInRange(const std::vector<Property>& list, const Object* o) {
        for (const Property& p : list) {
            // The map keeps integers in 64 bits while later code narrows some of them to int, so a
            // value that would be cut is refused here. Types other than int and float have no
            // range to check.
            if (p.type == PT::Int && (p.integer < INT32_MIN || p.integer > INT32_MAX))
                return failProperty(o, p.name, std::to_string(p.integer) + " is beyond 32 bits");
            if (p.type == PT::Float && !(std::fabs(p.number) <= kMaxValue))
                return failProperty(o, p.name, beyond(p.number));
        }
        return true;
    }
    static std::string beyond(float value) {
        std::ostringstream text;
        text << value << beyondLimit();
        return text.str();
    }
    static std::string beyond(float x, float y, const char* from = "") {
        std::ostringstream text;
        text << "(" << x << ", " << y << ")" << from << beyondLimit();
        return text.str();
    }
    static std::string beyondLimit() {
        std::ostringstream text;
        text << " is beyond the largest value a level may hold (" << kMaxValue << ")";
        return text.str();
    }

    // Keeps the first message and ignores later ones. The constant false lets a caller record the
    // trouble and leave in one statement. An empty path is shown as "/", the map itself.
    bool fail(const std::string& path, const std::string& what) {
        if (error_.empty()) error_ = file_ + ": " + (path.empty() ? "/" : path) + ": " + what;
        return false;
    }
    // At the object, named by its id as Tiled shows it.
    bool fail(const Object& o, const std::string& what) {
        return fail(o.path, "object " + std::to_string(o.id) + ": " + what);
    }
    // At a property of an object (nullptr: of the map), or where it would be listed.
    bool failProperty(const Object* o, const std::string& name, const std::string& what) {
        // A property that is missing has no path of its own, so the message then points at the
        // list it belongs in.
        const std::vector<Property>& list = o ? o->properties : map_.properties;
        std::string path = (o ? o->path : std::string()) + "/properties";
        for (const Property& p : list)
            if (p.name == name) path = p.path;
        return fail(path, (o ? "object " + std::to_string(o->id) + ": " : std::string()) +
                              "property " + inQuotes(name) + ": " + what);
    }

    static json root(const char* name) { return json{{"name", name}, {"children", json::array()}}; }

    // Unknown names and wrong types are refused; `required` names must be there.
    bool checkProperties(const std::vector<Property>& given,
                         const std::vector<const std::vector<PropertySpec>*>& allowed,
                         const std::vector<std::string>& required, const Object* o) {
        // `allowed` is a set of lists, so that object types can share their common properties and
        // add their own. An unlisted name is an error, which brings a misspelt property to light
        // instead of leaving it without effect.
        for (const Property& p : given) {
            const PropertySpec* spec = nullptr;
            for (const auto* list : allowed)
                for (const PropertySpec& s : *list)
                    if (p.name == s.name) spec = &s;
            if (!spec) return failProperty(o, p.name, "unknown property");
            // A whole number is accepted where a float is wanted, and callers then read it through
            // `number` like any other. The reverse, a float for an int, is refused.
            const bool ok = p.type == spec->type || (spec->type == PT::Float && p.type == PT::Int);
            if (!ok)
                return failProperty(o, p.name,
                                    std::string("expected a ") +
                                        engine::tiled::typeName(spec->type) + ", not a " +
                                        engine::tiled::typeName(p.type));
        }
        // Callers rely on this loop: once the check has passed, they read a required property such
        // as kinds, shape or triggerX without testing the pointer.
        for (const std::string& name : required) {
            bool found = false;
            for (const Property& p : given) found = found || p.name == name;
            if (!found) return failProperty(o, name, "missing");
        }
        return true;
    }

    static float numberOr(const Object& o, const char* name, float fallback) {
        const Property* p = o.property(name);
        return p ? p->number : fallback;
    }

    bool mapProperties(json& frame, json& backdrop) {
        std::vector<std::string> required;
        // Each name in kMapProperties is both allowed and required; those in kMapOptional are
        // allowed only.
        for (const PropertySpec& s : kMapProperties) required.push_back(s.name);
        if (!checkProperties(map_.properties, {&kMapProperties, &kMapOptional}, required, nullptr))
            return false;
        // Dereferences without a test, so it may be used only for names that the check above has
        // required.
        auto f = [&](const char* name) { return map_.property(name)->number; };
        const std::int64_t world = map_.property("world")->integer;
        const std::int64_t level = map_.property("level")->integer;
        if (world < 1 || world > 99) return failProperty(nullptr, "world", "expected 1 to 99");
        if (level < 1 || level > 99) return failProperty(nullptr, "level", "expected 1 to 99");
        // Equal ends are refused as well, since a level or a camera range needs some width.
        if (!(f("endX") > f("startX")))
            return failProperty(nullptr, "endX", "must lie right of startX");
        if (!(f("cameraMaxX") > f("cameraMinX")))
            return failProperty(nullptr, "cameraMaxX", "must lie right of cameraMinX");
        if (!(f("cameraMaxY") > f("cameraMinY")))
            return failProperty(nullptr, "cameraMaxY", "must lie above cameraMinY");
        const std::string look = map_.property("look")->text;
        const std::string backdropTemplate = "scenery/Backdrop-" + look;
        // The look becomes part of a file name, so slashes, backslashes and dots are refused
        // before the disk is asked. A look "dusk" needs templates/scenery/Backdrop-dusk.json.
        if (look.empty() || look.find_first_of("/\\.") != std::string::npos ||
            !std::filesystem::is_regular_file(dataDir_ + "/templates/" + backdropTemplate +
                                              ".json"))
            return failProperty(nullptr, "look",
                                "no backdrop " + inQuotes(look) + " (templates/scenery/Backdrop-" +
                                    look + ".json)");
        for (const char* skin : {"skin1", "skin2"}) {
            const Property* p = map_.property(skin);
            // Leaving a skin out is fine. Giving an empty one is an error and does not count as
            // leaving it out.
            if (!p) continue;
            if (p->text.empty() || p->text.find_first_of("/\\.") != std::string::npos ||
                !std::filesystem::is_regular_file(dataDir_ + "/sprites/Characters/" + p->text +
                                                  ".json"))
                return failProperty(nullptr, skin,
                                    "no sprite sheet " + inQuotes(p->text) +
                                        " (sprites/Characters/" + p->text + ".json)");
        }
        // The override keys name an object and its component, parted by a colon. The list
        // deactivate1 is absent here because run adds it once the water objects are known.
        frame = {
            {"template", "LevelFrame"},
            {"override",
             {{"Scorekeeping:Scorekeeping", {{"worldNumber", world}, {"levelNumber", level}}},
              {"Level:NinjaLevel", {{"startX", number(f("startX"))}, {"endX", number(f("endX"))}}},
              // On a slow machine the level sheds its scenery, then its backdrop.
              {"Effects:FramerateSuperHero",
               {{"deactivate2", json::array({"Scenery"})},
                {"deactivate3", json::array({"Backdrop"})}}},
              {"Main Camera:FunCam",
               {{"minX", number(f("cameraMinX"))},
                {"maxX", number(f("cameraMaxX"))},
                {"minY", number(f("cameraMinY"))},
                {"maxY", number(f("cameraMaxY"))}}}}}};
        backdrop = {{"template", backdropTemplate}, {"name", "Backdrop"}};
        return true;
    }

    // A scene object's name: the Tiled name if it is usable and free, else TYPE + id.
    std::string nameFor(const Object& o, bool& ok) {
        // Failure is told through `ok`, as the returned string may not be used then. An unnamed
        // star with id 7 becomes "star7"; a second object named "Rock" with id 14 becomes
        // "Rock_14". The names are shared by all three roles, so a sprite and a platform cannot
        // both be "Rock".
        ok = true;
        std::string name = o.name.empty() ? o.type + std::to_string(o.id) : o.name;
        // Scene paths use the slash between an object and its child and the colon before a
        // component, so a name holding either would break them.
        if (name.find_first_of("/:") != std::string::npos) {
            ok = fail(o, "name " + inQuotes(o.name) + ": may not hold / or :");
            return {};
        }
        if (!names_.insert(name).second) name += "_" + std::to_string(o.id);
        // Records the name with its id added; for a name that was free this changes nothing.
        names_.insert(name);
        return name;
    }

    // Tiled turns an object clockwise on screen about its x, y; the game keeps the result.
    static Vec2 local(const Object& o, Vec2 p) {
        // The turn has to come before y is flipped. With y pointing down this formula turns
        // clockwise: (100, 0) at 90 degrees becomes (0, 100), below the object, and leaves as (0,
        // -100). Flipped first, the point would end up above.
        if (o.rotation != 0.0f) {
            const float a = o.rotation * engine::kDeg2Rad;
            const float c = std::cos(a);
            const float s = std::sin(a);
            p = {p.x * c - p.y * s, p.x * s + p.y * c};
        }
        return {p.x, -p.y};
    }

    // Stricter than hasTag: the first empty or unknown tag ends the import. Order and repeats are
    // kept as given. The caller must have required kinds, since the pointer is not tested.
    bool kindsOf(const Object& o, const std::set<std::string>& allowed, json& out) {
        out = json::array();
        const std::string& text = o.property("kinds")->text;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find(',', start);
            if (end == std::string::npos) end = text.size();
            std::string tag = text.substr(start, end - start);
            tag.erase(0, tag.find_first_not_of(" \t"));
            tag.erase(tag.find_last_not_of(" \t") + 1);
            // An empty text, a doubled comma and a comma at the end all arrive here.
            if (tag.empty()) return failProperty(&o, "kinds", "an empty tag in " + inQuotes(text));
            if (!allowed.count(tag))
                return failProperty(&o, "kinds",
                                    "unknown kind " + inQuotes(tag) + " for a " + o.type);
            out.push_back(tag);
            start = end + 1;
        }
        return true;
    }

    // The optional motion and look properties of a track object, as its component's fields.
    static void motionFields(const Object& o, json& c) {
        // One half of a pair is enough: a lone speedX of 200 gives a speed of 200 and the default
        // for y. When both are absent the field is left out altogether, so the component keeps its
        // own value.
        auto pair = [&](const char* field, const char* x, const char* y) {
            if (o.property(x) || o.property(y))
                c[field] = vec({numberOr(o, x, fallbackOf(kEdgeProperties, x)),
                                numberOr(o, y, fallbackOf(kEdgeProperties, y))});
        };
        pair("speed", "speedX", "speedY");
        pair("acceleration", "accelerationX", "accelerationY");
        pair("speedChangeFactor", "speedChangeX", "speedChangeY");
        pair("snapPolyLineToClosest", "snapX", "snapY");
        if (const Property* p = o.property("rotationSpeed")) c["rotationSpeed"] = number(p->number);
        if (const Property* p = o.property("snap")) c["snapPolyLine"] = p->flag;
        if (const Property* p = o.property("color")) c["polyLineColor"] = rgba(p->color);
        if (const Property* p = o.property("speedReflectFactor"))
            c["speedReflectFactor"] = number(p->number);
    }

    // The outline of a track object in its own frame; false when its shape cannot be one.
    bool outlineOf(const Object& o, json& outline) {
        std::vector<Vec2> points;
        using S = Object::Shape;
        if (o.shape == S::Polyline || o.shape == S::Polygon) {
            points = o.points;
            if (o.shape == S::Polyline && points.size() < 2)
                return fail(o, "a polyline of fewer than two points");
            if (o.shape == S::Polygon && points.size() < 3)
                return fail(o, "a polygon of fewer than three points");
        } else if (o.shape == S::Rectangle && o.type != "platform") {
            // Written so that a zero, a negative and a NaN size all fail.
            if (!(o.width > 0.0f && o.height > 0.0f)) return fail(o, "an empty rectangle");
            // The object's x, y is the top left corner, and the corners run clockwise on the
            // screen. An unturned 200 by 100 rectangle leaves as (0, 0), (200, 0), (200, -100),
            // (0, -100).
            points = {{0, 0}, {o.width, 0}, {o.width, o.height}, {0, o.height}};
        } else {
            // A rectangle drawn as a platform ends here too, as do points and ellipses.
            return fail(o, std::string("a ") + o.type + " needs a polyline or a polygon");
        }
        outline = json::array();
        for (Vec2 p : points) outline.push_back(vec(local(o, p)));
        // A zone closes itself; a closed platform or obstacle repeats its first point.
        if (o.shape != S::Polyline && o.type != "zone") outline.push_back(outline.front());
        return true;
    }

    // The type decides the component, the tags and the extra properties; the rest is common to all
    // three. The object is not put into the tree here: `group` comes back as the parent run should
    // use, or empty for a place directly under Track.
    bool trackObject(const Object& o, json& out, std::string& group) {
        std::set<std::string> tags;
        std::vector<const std::vector<PropertySpec>*> allowed = {&kEdgeProperties};
        const char* component = nullptr;
        if (o.type == "platform") {
            component = "PlatformComponent";
            tags = kGroundTags;
            tags.insert(kPlatformTags.begin(), kPlatformTags.end());
            allowed.push_back(&kPlatformOnly);
        } else if (o.type == "obstacle") {
            component = "ObstacleComponent";
            tags = kGroundTags;
            tags.insert(kObstacleTags.begin(), kObstacleTags.end());
            allowed.push_back(&kObstacleOnly);
        } else if (o.type == "zone") {
            component = "ZoneComponent";
            // A zone shares none of the ground tags and has no properties beyond the common ones.
            tags = kZoneTags;
        } else {
            return fail(o, "unknown object type " + inQuotes(o.type) +
                               " in layer \"track\" (platform, obstacle or zone)");
        }
        if (!checkProperties(o.properties, allowed, {"kinds"}, &o)) return false;

        json outline;
        if (!outlineOf(o, outline)) return false;

        json c = {{"type", component}};
        json kinds;
        if (!kindsOf(o, tags, kinds)) return false;
        c["kinds"] = kinds;
        motionFields(o, c);

        bool ok = true;
        const std::string name = nameFor(o, ok);
        if (!ok) return false;
        // A group given in the map wins, even for an icebreaker, whose fellows then share the
        // parent that breaking it moves. Without one, an icebreaker named "Floe" gets "FloeGroup"
        // to itself.
        if (const Property* g = o.property("group")) {
            group = g->text;
            if (group.empty() || group.find_first_of("/:") != std::string::npos)
                return failProperty(&o, "group", "expected a name without / or :");
        } else if (std::find(kinds.begin(), kinds.end(), "icebreaker") != kinds.end()) {
            group = name + "Group";  // breaking it moves its parent: only it may go
        }
        for (const char* side : {"left", "right"}) {
            const Property* p = o.property(side);
            // In Tiled an object property that points at nothing holds 0, so 0 counts as no link.
            if (!p || p->integer == 0) continue;
            const auto found = byId_.find(p->integer);
            const Object* target = found == byId_.end() ? nullptr : found->second;
            if (!target) return failProperty(&o, side, "no object " + std::to_string(p->integer));
            // More than a courtesy: the link will be written as a path to a PlatformComponent,
            // which an obstacle or a zone does not have.
            if (target->type != "platform")
                return failProperty(&o, side,
                                    "object " + std::to_string(p->integer) + " is not a platform");
            c[side] = kLinkMark + std::to_string(target->id);  // a path once all are placed
        }
        // The outline's points are relative to this position, so they and the position both have y
        // flipped.
        out = {{"name", name},
               {"position", vec({o.x, -o.y})},
               {"components", json::array({{{"type", "EdgeOutline"}, {"points", outline}}, c})}};
        if (!o.visible) out["active"] = false;
        // Must match the tree that run builds, with loose objects right under Track and grouped
        // ones a step deeper; otherwise the links lead nowhere.
        pathOf_[o.id] = group.empty() ? "Track/" + name : "Track/" + group + "/" + name;
        return true;
    }

    bool item(const Object& o, json& out) {
        auto t = kItemTemplates.find(o.type);
        if (t == kItemTemplates.end())
            return fail(o, "unknown object type " + inQuotes(o.type) +
                               " in layer \"items\" (star, ghost, springboard, tnt, mine, "
                               "mushroom, thrownStar or sword)");
        const bool sword = o.type == "sword";
        // The launch properties are let through for all items, so that the test below can explain
        // why a mushroom may not have a speed instead of calling the property unknown. A sword
        // must also say where it is triggered.
        if (!checkProperties(
                o.properties,
                sword ? std::vector{&kItemProperties, &kThrownProperties, &kSwordOnly}
                      : std::vector{&kItemProperties, &kThrownProperties},
                sword ? std::vector<std::string>{"triggerX"} : std::vector<std::string>{}, &o))
            return false;
        const bool thrown = sword || o.type == "thrownStar";
        if (!thrown && (o.property("speedX") || o.property("speedY")))
            return failProperty(&o, o.property("speedX") ? "speedX" : "speedY",
                                "only a thrownStar or a sword has a launch speed");
        if (const Property* r = o.property("runner"); r && (r->integer < -1 || r->integer > 1))
            return failProperty(&o, "runner", "expected 0 (front), 1 (rear) or -1 (either)");
        Vec2 at{o.x, o.y};
        using S = Object::Shape;
        if (o.shape == S::Rectangle || o.shape == S::Ellipse) {
            // Tiled gives a rectangle's corner, but an item is placed by its middle: a 40 by 60
            // rectangle at (100, 200) puts it at (120, 230), written to the scene as (120, -230).
            at = {o.x + o.width * 0.5f, o.y + o.height * 0.5f};
        } else if (o.shape != S::Point) {
            return fail(o, "a " + o.type + " is a point or a rectangle");
        }
        bool ok = true;
        out = {{"template", t->second}, {"name", nameFor(o, ok)}, {"position", vec({at.x, -at.y})}};
        // nameFor has run inside the expression above, so its verdict can be read only now, and
        // the item just built is dropped.
        if (!ok) return false;
        if (const Property* s = o.property("scale")) {
            if (!(s->number > 0.0f)) return failProperty(&o, "scale", "expected above 0");
            out["scale"] = vec({s->number, s->number});
        }
        // Computed for each item, but used by the thrown ones alone. A missing half takes its
        // default from the table.
        const json speed = vec({numberOr(o, "speedX", fallbackOf(kThrownProperties, "speedX")),
                                numberOr(o, "speedY", fallbackOf(kThrownProperties, "speedY"))});
        if (o.type == "thrownStar") out["override"] = {{"StarThrower", {{"launchSpeed", speed}}}};
        if (sword) {
            const Property* r = o.property("runner");
            // Without a runner property the sword watches for either runner, which is -1.
            out["override"] = {{"SwordThrower",
                                {{"launchSpeed", speed},
                                 {"triggerX", number(o.property("triggerX")->number)},
                                 {"watches", r ? r->integer : -1}}}};
        }
        if (!o.visible) out["active"] = false;
        return true;
    }

    // Handles both scenery types, passing water on before the sprite's own property check, since
    // the two have different lists.
    bool sprite(const Object& o, json& out) {
        if (o.type == "water") return water(o, out);
        if (o.type != "sprite")
            return fail(o, "unknown object type " + inQuotes(o.type) +
                               " in layer \"scenery\" (sprite or water)");
        if (!checkProperties(o.properties, {&kSpriteProperties}, {"shape"}, &o)) return false;
        const std::string& shape = o.property("shape")->text;
        if (!knownShape(shape))
            return failProperty(&o, "shape", "unknown shape " + inQuotes(shape));
        bool ok = true;
        const std::string name = nameFor(o, ok);
        if (!ok) return false;
        const float s = numberOr(o, "scale", fallbackOf(kSpriteProperties, "scale"));
        const float sy = numberOr(o, "scaleY", s);  // as wide as it is tall unless told
        const float z = numberOr(o, "z", fallbackOf(kSpriteProperties, "z"));
        engine::Rgba tint{1, 1, 1, 1};
        if (const Property* p = o.property("tint")) tint = p->color;
        const Property* layer = o.property("layer");
        const Property* order = o.property("order");
        // A sprite stands at the object's own x, y whatever its shape; unlike an item it is not
        // moved to the middle of a rectangle. Here z comes from a property, while track and items
        // write no z.
        out = {
            {"name", name},
            {"position", json::array({number(o.x), number(-o.y), number(z)})},
            {"components", json::array({{{"type", "SpriteRenderer"},
                                         {"shape", shape},
                                         {"color", rgba(tint)},
                                         {"sortingLayerName", layer ? layer->text : "Background"},
                                         {"sortingOrder", order ? order->integer : 0}}})}};
        if (s != 1.0f || sy != 1.0f) out["scale"] = vec({s, sy});
        // Tiled counts degrees clockwise, and with y pointing up the sense is reversed: 30 is
        // written as -30.
        if (o.rotation != 0.0f) out["rotation"] = number(-o.rotation);
        if (!o.visible) out["active"] = false;
        return true;
    }

    // A rippling surface: the rectangle's top is the water line, its width the span and its
    // height how far the water reaches back from z. Only drawn: it holds no track.
    bool water(const Object& o, json& out) {
        if (!checkProperties(o.properties, {&kWaterProperties}, {}, &o)) return false;
        if (!(o.width > 0.0f) || !(o.height > 0.0f))
            return fail(o, "a water object is a rectangle with a width and a height");
        bool ok = true;
        const std::string name = nameFor(o, ok);
        if (!ok) return false;
        // The shadow colour below is derived from the tint, losing most of the red and least of
        // the blue: this default gives about 0.105, 0.29 and 0.546. Its alpha is fixed at 1
        // whatever the tint's is.
        engine::Rgba tint{0.3f, 0.58f, 0.78f, 1.0f};
        if (const Property* p = o.property("tint")) tint = p->color;
        // About one cell per 90 units, rounded down: 1800 by 270 gives 20 by 3. A strip of 100
        // would give one cell and is raised to 2; the upper bounds keep a very large surface from
        // growing its mesh without end.
        const int cellsX = std::clamp(static_cast<int>(o.width / 90.0f), 2, 200);
        const int cellsZ = std::clamp(static_cast<int>(o.height / 90.0f), 2, 40);
        const Property* order = o.property("order");
        // run turns these names into "Scenery/" paths, so it must be the name nameFor settled on,
        // not the one in the map.
        waters_.push_back(name);
        out = {{"name", name},
               {"position",
                json::array({number(o.x), number(-o.y),
                             number(numberOr(o, "z", fallbackOf(kWaterProperties, "z")))})},
               {"components",
                json::array(
                    {{{"type", "MeshFilter"},
                      {"build", "grid"},
                      {"gridSize", vec({o.width, o.height})},
                      {"gridCellsX", cellsX},
                      {"gridCellsZ", cellsZ}},
                     {{"type", "MeshRenderer"},
                      {"color", rgba(tint)},
                      {"shadowColor", rgba({tint.r * 0.35f, tint.g * 0.5f, tint.b * 0.7f, 1.0f})},
                      {"shading", 0.8f},
                      {"lightDirection", json::array({0.7f, 0.45f, -0.5f})},
                      {"sortingLayerName", "Default"},
                      {"sortingOrder", order ? order->integer : -1}},
                     {{"type", "TriangularWater"},
                      {"waveSource1", json::array({-1500, 0, number(o.height * 0.5f)})},
                      {"freq1", 0.35f},
                      {"amp1", numberOr(o, "wave", fallbackOf(kWaterProperties, "wave"))},
                      {"waveLength1", 230}}})}};
        if (!o.visible) out["active"] = false;
        return true;
    }

    // Shapes are the drawing's data; without a shapes file any name passes.
    bool knownShape(const std::string& shape) {
        // The shapes file is read at the first question and its names are kept. The flag is set
        // before the file is opened, so a missing file is not tried again for the next sprite.
        if (!shapesRead_) {
            shapesRead_ = true;
            engine::data::Document doc;
            if (doc.open(dataDir_ + "/shapes.json")) {
                const json& j = doc.root().json();
                if (j.is_object() && j.contains("shapes") && j["shapes"].is_object()) {
                    // Tells a missing list from an empty one: with no list any name passes, with
                    // an empty list none does.
                    haveShapes_ = true;
                    for (const auto& [k, _] : j["shapes"].items()) shapes_.insert(k);
                }
            }
        }
        return !haveShapes_ || shapes_.count(shape) > 0;
    }

    // Links become paths once every track object has its place.
    void resolveLinks(json& j) {
        // Walks the tree in place down to its strings and leaves those without the mark alone. A
        // link to object 12, named "Ledge" and in no group, becomes
        // "Track/Ledge:PlatformComponent".
        if (j.is_object() || j.is_array()) {
            for (auto& child : j) resolveLinks(child);
        } else if (j.is_string() && j.get_ref<const std::string&>().starts_with(kLinkMark)) {
            const int id = std::stoi(j.get_ref<const std::string&>().substr(kLinkMark.size()));
            // The lookup finds its target: trackObject accepted it as a platform in the map, and a
            // platform in an items or scenery layer would have ended the import before this pass.
            j = pathOf_.at(id) + ":PlatformComponent";
        }
    }

    const Map& map_;
    std::string file_;
    std::string dataDir_;
    std::string error_;
    // Names taken so far, those with an added id included.
    std::set<std::string> names_;
    std::vector<std::string> waters_;  // names of the water objects, in map order
    // Scene path of each track object by its map id, filled by trackObject and read by
    // resolveLinks.
    std::map<int, std::string> pathOf_;
    std::unordered_map<std::int64_t, const Object*> byId_;  // links are looked up by id
    bool shapesRead_ = false;
    bool haveShapes_ = false;
    std::set<std::string> shapes_;
};

}  // namespace

// On success `error` is cleared and `scene` replaced; on failure `error` is set and `scene` keeps
// what it had.
bool importLevel(const Map& map, const std::string& file, const std::string& dataDir, json& scene,
                 std::string& error) {
    Importer importer(map, file, dataDir);
    json built;
    if (!importer.run(built)) {
        error = importer.error();
        return false;
    }
    error.clear();
    scene = std::move(built);
    return true;
}

bool importLevelFile(const std::string& file, const std::string& dataDir, json& scene,
                     std::string& error) {
    Map map;
    // A map that cannot be read ends here with the reader's own message, before an Importer
    // exists.
    if (!engine::tiled::readMap(file, map, error)) return false;
    return importLevel(map, file, dataDir, scene, error);
}

// The loader calls importLevelFile through this registration, so its signature has to stay the one
// registerSceneImporter takes.
void registerLevelImporter() {
    engine::registerSceneImporter("levels", ".tmj", importLevelFile);
}
