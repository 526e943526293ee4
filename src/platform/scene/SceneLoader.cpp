/*
 * Turns the JSON of scenes and templates into trees of game objects, and puts copies of templates
 * or of live objects into the running engine. A Builder walks the JSON, creates each parent before
 * its children, and sets aside references and checks until the whole tree stands, so a reference
 * can point at something written later. Its result goes to the caller as BuiltObjects and is not
 * given to the engine here. Spawning from a template builds it once, prepares a prototype and
 * copies that from then on, and each copy is handed over through adoptInstance(). Parsed files,
 * prototypes and scene file choices live in static maps, which reset hooks clear.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldCopy.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/Prototype.h"
#include "platform/storage/Files.h"

namespace engine {

using nlohmann::json;

namespace {

// Parsed template files by path. Levels instantiate the same few templates many times.
std::map<std::string, std::shared_ptr<const json>>& templateCache() {
    // Filled by loadTemplateFile(). Unlike a scene, an entry is not compared with the file on
    // disk, so an edited template is seen only after templateCacheReset has cleared the map.
    static std::map<std::string, std::shared_ptr<const json>> cache;
    return cache;
}
// Templates built once, never registered: each instance is a field-by-field copy of one.
struct CachedTemplate {
    // Owns the objects that prepared was made from. It is declared first, so it is destroyed after
    // prepared.
    BuiltObjects built;
    std::unique_ptr<Prototype> prepared;
};
// The key is the data folder, a slash and the template name, as instantiate() puts it together.
std::map<std::string, std::shared_ptr<CachedTemplate>>& prototypeCache() {
    static std::map<std::string, std::shared_ptr<CachedTemplate>> cache;
    return cache;
}
// Scene files as read (or imported), by path, with the stamp of the file they came from: a
// level played again is not parsed again, and a file changed on disk is.
struct CachedScene {
    // Both the time and the size must match for an entry to be used, so a rewrite within one clock
    // step is still noticed when the length differs.
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    std::shared_ptr<const json> scene;
};
std::map<std::string, CachedScene>& sceneCache() {
    static std::map<std::string, CachedScene> cache;
    return cache;
}
// The three maps are cleared together: a prototype is built from cached templates, and would go on
// spawning old content if only the parsed files were dropped.
ResetHook templateCacheReset([] {
    templateCache().clear();
    prototypeCache().clear();
    sceneCache().clear();
});

// The scene file at path through the cache; read makes it when the cache has none as the file
// stands now.
template <class Read>
std::shared_ptr<const json> cachedScene(const std::string& path, Read read) {
    // When the file cannot be examined, ec is set and the cache is neither searched nor filled.
    // read still runs, so that it can give its own error.
    std::error_code ec;
    // The stamp is taken before reading. If the file changes in between, the entry carries the old
    // stamp and the next call reads the file again.
    const auto written = std::filesystem::last_write_time(path, ec);
    const std::uintmax_t size = ec ? 0 : std::filesystem::file_size(path, ec);
    auto& cache = sceneCache();
    if (!ec) {
        const auto it = cache.find(path);
        if (it != cache.end() && it->second.written == written && it->second.size == size)
            return it->second.scene;
    }
    json j;
    // A failure is not stored, so the next call tries the file afresh.
    if (!read(j)) return nullptr;
    auto shared = std::make_shared<const json>(std::move(j));
    if (!ec) cache[path] = CachedScene{written, size, shared};
    return shared;
}

// Scene and template names are paths below their folder: no way out of it.
bool validName(const std::string& name) {
    // A backslash is refused because some platforms take it as a separator, which the split at '/'
    // below would not see.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the size, finds an empty segment and refuses the name. "enemies/boss" passes, while "a//b"
    // and "../a" do not.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment(name.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

// unreadable: the file itself could not be read (as opposed to holding broken JSON).
bool readJsonFile(const std::string& path, json& out, std::string& error,
                  bool* unreadable = nullptr) {
    std::string text;
    if (!readTextFile(path, text, error)) {
        if (unreadable) *unreadable = true;
        return false;
    }
    if (unreadable) *unreadable = false;
    if (!parseJson(text, out, error)) {
        // The parser knows just the text, so the file is put in front here. A read error is passed
        // on as readTextFile() wrote it.
        error = path + ": " + error;
        return false;
    }
    return true;
}

// A hit in the cache leaves error and unreadable untouched, so callers set them beforehand.
// Failures are not cached.
std::shared_ptr<const json> loadTemplateFile(const std::string& path, std::string& error,
                                             bool* unreadable = nullptr) {
    auto& cache = templateCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    json j;
    if (!readJsonFile(path, j, error, unreadable)) return nullptr;
    auto shared = std::make_shared<const json>(std::move(j));
    cache.emplace(path, shared);
    return shared;
}

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// The first component of a registered type name on an object.
Component* componentNamed(const GameObject& o, const std::string& type) {
    // With two components of one type on an object the first in component order is found, so the
    // second cannot be named by an address or a reference.
    const auto& registry = componentRegistry();
    for (const auto& c : o.components())
        if (registry.nameOf(*c) == type) return c.get();
    return nullptr;
}

// The keys an object may have besides its components' fields.
struct ObjectKeys {
    std::string name;
    bool active = true;
    std::string tag;
    bool keep = false;
    Vec3 position{};
    float rotation = 0.0f;
    Vec3 scale{1.0f, 1.0f, 1.0f};

    // objectKeys() fills the members with the object's present values first, so a key that the
    // JSON leaves out keeps its value. A key added here belongs in the two lists of allowed keys
    // below as well.
    void describe(FieldVisitor& v) {
        v.field("name", name);
        v.field("active", active);
        v.field("tag", tag);
        v.field("keep", keep);
        v.field("position", position);
        v.field("rotation", rotation);
        v.field("scale", scale);
    }
};

// "components" and "children" are read by the Builder and not through ObjectKeys, so they must be
// listed or they would be reported as unknown.
const std::vector<std::string> kPlainKeys = {
    "name", "active", "tag", "keep", "position", "rotation", "scale", "components", "children"};
// There is no "components" here: an instance changes the template's components through "override"
// and gets further ones through "add".
const std::vector<std::string> kInstanceKeys = {"template", "name",     "active",   "tag",
                                                "keep",     "position", "rotation", "scale",
                                                "override", "add",      "children"};
// "type" is read by component() before the field reader exists, so it is let through by name.
const std::vector<std::string> kComponentKeys = {"type", "enabled"};

// Serves one build: call scene() or templateInstance() once, then take() if it succeeded or
// error() if not. It owns the objects until take(), so a failed build destroys them along with the
// Builder.
class Builder {
  public:
    explicit Builder(std::string dataDir) : dataDir_(std::move(dataDir)) {}

    // The scene's context is made first and is therefore number 0, whose roots take() hands out.
    // References wait until every root is built, so the order of the objects in the file does not
    // limit what they can name.
    bool scene(const json& j, const std::string& file) {
        const std::size_t ctx = newContext(file, false);
        if (!j.is_object()) return fail(ctx, "", "expected an object with \"objects\"");
        // Unknown keys are looked for before the missing one, so a misspelt {"object": []} is
        // reported at "/object" and not as a missing "objects".
        for (const auto& [key, _] : j.items())
            if (key != "objects") return fail(ctx, "/" + jsonPointerSegment(key), "unknown key");
        auto it = j.find("objects");
        if (it == j.end()) return fail(ctx, "", "missing \"objects\"");
        if (!it->is_array()) return fail(ctx, "/objects", "expected an array of objects");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string path = "/objects/" + std::to_string(i);
            GameObject* root = object((*it)[i], path, ctx, nullptr);
            if (!root) return false;
            // Besides being part of the result, this list is where findPath() starts for
            // references written in the scene.
            contexts_[ctx].roots.push_back(root);
            if (keep_[root]) kept_.push_back(root);
        }
        return resolveReferences();
    }

    bool templateInstance(const std::string& name) {
        std::string error;
        if (!validName(name)) return failRaw("invalid template name " + inQuotes(name));
        // No JSON names this template, so a file that cannot be loaded is reported by its own
        // error, without a place. instanceRoot() below then finds the parsed file in the cache.
        if (!loadTemplateFile(templatePath(name), error)) return failRaw(error);
        // This outer context plays the part of a scene with one root. The template's own
        // references belong to the further context that instanceRoot() makes.
        const std::size_t ctx = newContext(templatePath(name), false);
        GameObject* root = instanceRoot(name, "", ctx, nullptr);
        if (!root) return false;
        contexts_[ctx].roots.push_back(root);
        if (keep_[root]) kept_.push_back(root);
        return resolveReferences();
    }

    // Moving the vector moves the owning pointers and not the objects, so the raw pointers in
    // roots and kept stay valid.
    void take(BuiltObjects& out) {
        out.objects = std::move(objects_);
        out.roots = contexts_.empty() ? std::vector<GameObject*>{} : contexts_.front().roots;
        out.kept = std::move(kept_);
    }

    const std::string& error() const { return error_; }

    // For TemplateRef fields: the template must exist and be JSON.
    bool templateReadable(const std::string& name, std::string& why) {
        if (!validName(name)) {
            why = "invalid template name " + inQuotes(name);
            return false;
        }
        std::string error;
        bool unreadable = false;
        // The template is parsed and not built, so a component in a template may name that same
        // template in a field without making a cycle.
        if (!loadTemplateFile(templatePath(name), error, &unreadable)) {
            why = (unreadable ? "no template " : "broken template ") + inQuotes(name) + " (" +
                  error + ")";
            return false;
        }
        return true;
    }

  private:
    // The file that a piece of JSON came from, which decides how reference paths in it are read:
    // the same text can mean one object in a scene and another inside a template.
    struct Context {
        std::string file;
        bool isTemplate = false;
        GameObject* base = nullptr;      // a template's root: what "." names
        std::vector<GameObject*> roots;  // a scene's roots
    };
    // A reference read but not yet resolved, with the context its path must be looked up in.
    struct Pending {
        JsonFieldReader::PendingRef ref;
        std::size_t ctx;
    };

    // The name goes into the path as it is, so it must have passed validName() first.
    std::string templatePath(const std::string& name) const {
        return dataDir_ + "/templates/" + name + ".json";
    }

    // Contexts are named by index and stay until the build ends, because waiting references and
    // checks still need them after their file has been walked.
    std::size_t newContext(std::string file, bool isTemplate) {
        contexts_.push_back({std::move(file), isTemplate, nullptr, {}});
        return contexts_.size() - 1;
    }

    // The first error is kept and later ones are dropped, so the message names the original cause
    // while the calls unwind. It returns false so that a caller can report and leave in one
    // statement.
    bool fail(std::size_t ctx, const std::string& path, const std::string& message) {
        if (error_.empty())
            error_ = contexts_[ctx].file + ": " + (path.empty() ? "/" : path) + ": " + message;
        return false;
    }
    // For messages that already name their file, such as a broken template's.
    bool failRaw(const std::string& message) {
        if (error_.empty()) error_ = message;
        return false;
    }

    // Reads the object keys and writes them over the object's (only those the JSON gives).
    bool objectKeys(const json& j, const std::string& path, std::size_t ctx, GameObject& o,
                    const std::vector<std::string>& allowed) {
        // Starting from the object's present values is what lets an instance change part of its
        // template: if the template has scale 2 and the instance gives just a position, the scale
        // stays 2.
        ObjectKeys keys;
        keys.name = o.name;
        keys.active = o.activeSelf();
        keys.tag = o.tag;
        // For a new object this makes an entry holding false.
        keys.keep = keep_[&o];
        keys.position = o.transform().localPosition;
        keys.rotation = o.transform().localRotation;
        keys.scale = o.transform().localScale;
        JsonFieldReader reader(j, path);
        keys.describe(reader);
        if (reader.failed()) return failRaw(contexts_[ctx].file + ": " + reader.error());
        // Must come after describe(), since a key counts as used once the reader has been asked
        // for it.
        if (auto unused = reader.unusedKeys(allowed); !unused.empty()) {
            const bool instanceKey = unused[0] == "override" || unused[0] == "add";
            return fail(
                ctx, path + "/" + jsonPointerSegment(unused[0]),
                instanceKey ? "only an instance of a template has this key" : "unknown key");
        }
        // A reference is written as the path of names to its target; a name with a separator
        // could be read but never written back.
        if (j.contains("name") && keys.name.find_first_of("/:") != std::string::npos)
            return fail(ctx, path + "/name",
                        "a name cannot hold '/' or ':', which separate the parts of a path");
        // A scale of two numbers means a depth of 1, whatever was there before: [3, 3] over a
        // template's 2, 2, 2 gives 3, 3, 1.
        if (auto s = j.find("scale"); s != j.end() && s->size() == 2) keys.scale.z = 1.0f;
        // The object is written to after the keys have passed every check above.
        o.name = keys.name;
        o.tag = keys.tag;
        o.setActive(keys.active);
        keep_[&o] = keys.keep;
        o.transform().localPosition = keys.position;
        o.transform().localRotation = keys.rotation;
        o.transform().localScale = keys.scale;
        return true;
    }

    // Builds one object with all below it, and returns null once an error is recorded. The object
    // joins objects_ before its children do, which gives the parent-first order that adoption
    // wants and makes a build's first object its root.
    GameObject* object(const json& j, const std::string& path, std::size_t ctx, Transform* parent) {
        if (!j.is_object()) {
            fail(ctx, path, "expected an object");
            return nullptr;
        }
        // An instance is not counted here: its template leads back to this method, and the plain
        // object at the end of that chain is counted.
        if (j.contains("template")) return instance(j, path, ctx, parent);
        // The cycle test in instanceRoot() does not stop templates that multiply without a cycle,
        // such as one placing many of a second that places many of a third. This limit does, and
        // the message lists the templates being built at that moment.
        if (objects_.size() >= kMaxBuiltObjects) {
            std::string chain;
            for (const auto& s : stack_) chain += (chain.empty() ? "" : " -> ") + s;
            fail(ctx, path,
                 "more than " + std::to_string(kMaxBuiltObjects) + " objects" +
                     (chain.empty() ? "" : " (templates placing each other: " + chain + ")"));
            return nullptr;
        }
        objects_.push_back(std::make_unique<GameObject>("GameObject"));
        GameObject* o = objects_.back().get();
        if (parent) o->transform().setParent(parent, false);
        if (!objectKeys(j, path, ctx, *o, kPlainKeys)) return nullptr;
        // A template's root may ask to be kept although it has a parent here, because its file
        // cannot know where it will be placed. instance() judges that case.
        if (!path.empty() && o->transform().parent() && keep_[o]) {  // "": a template's root
            fail(ctx, path + "/keep", "only a root object can be kept across loads");
            return nullptr;
        }
        // Components are attached in written order, which decides the one found when an object has
        // several that fit.
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                fail(ctx, path + "/components", "expected an array of components");
                return nullptr;
            }
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!component((*it)[i], path + "/components/" + std::to_string(i), ctx, *o))
                    return nullptr;
        }
        if (!children(j, path, ctx, *o)) return nullptr;
        return o;
    }

    // Adds to whatever children the object has, so an instance's own children come after those of
    // its template.
    bool children(const json& j, const std::string& path, std::size_t ctx, GameObject& o) {
        auto it = j.find("children");
        if (it == j.end()) return true;
        if (!it->is_array()) return fail(ctx, path + "/children", "expected an array of objects");
        for (std::size_t i = 0; i < it->size(); ++i)
            if (!object((*it)[i], path + "/children/" + std::to_string(i), ctx, &o.transform()))
                return false;
        return true;
    }

    // The component is attached before its fields are read, so describe() already runs on a
    // component that has its object.
    bool component(const json& j, const std::string& path, std::size_t ctx, GameObject& o) {
        if (!j.is_object()) return fail(ctx, path, "expected an object with a \"type\"");
        auto type = j.find("type");
        if (type == j.end()) return fail(ctx, path, "missing \"type\"");
        if (!type->is_string()) return fail(ctx, path + "/type", "expected a type name");
        const std::string& name = type->get_ref<const std::string&>();
        auto created = componentRegistry().create(name);
        if (!created) return fail(ctx, path + "/type", "unknown component type " + inQuotes(name));
        Component* c = o.addComponent(std::move(created));
        return fields(j, path, ctx, *c);
    }

    // Field values (and "enabled") from j into c; every other key must be a field.
    bool fields(const json& j, const std::string& path, std::size_t ctx, Component& c) {
        // Starts from the present state, so an override that does not mention "enabled" leaves the
        // component as the template set it.
        bool enabled = c.enabled();
        JsonFieldReader reader(j, path, [this](const std::string& n, std::string& why) {
            return templateReadable(n, why);
        });
        reader.field("enabled", enabled);
        c.describe(reader);
        if (reader.failed()) return failRaw(contexts_[ctx].file + ": " + reader.error());
        if (auto unused = reader.unusedKeys(kComponentKeys); !unused.empty()) {
            const std::string type = componentRegistry().nameOf(c);
            return fail(ctx, path + "/" + jsonPointerSegment(unused[0]),
                        "unknown field " + inQuotes(unused[0]) + " of " + type);
        }
        c.setEnabled(enabled);
        // The context is that of the file the values are written in. A reference in an override is
        // therefore looked up from the file placing the instance, and not inside the template.
        for (auto& r : reader.refs()) pending_.push_back({std::move(r), ctx});
        for (auto& k : reader.checks()) checks_.push_back({std::move(k), ctx});
        return true;
    }

    // The order matters: the template is built whole, then come the object keys, the overrides,
    // the added components and the children. Overrides thus address what the template made, and
    // not what this instance adds.
    GameObject* instance(const json& j, const std::string& path, std::size_t ctx,
                         Transform* parent) {
        const json& t = j.at("template");
        if (!t.is_string()) {
            fail(ctx, path + "/template", "expected a template name");
            return nullptr;
        }
        GameObject* root = instanceRoot(t.get<std::string>(), path + "/template", ctx, parent);
        if (!root) return nullptr;
        if (!objectKeys(j, path, ctx, *root, kInstanceKeys)) return nullptr;
        // An error just when the instance itself asks for it. A "keep" inherited from the template
        // is let pass on a child and has no effect, since only roots are gathered into kept_.
        if (!path.empty() && root->transform().parent() && j.contains("keep") && keep_[root]) {
            fail(ctx, path + "/keep", "only a root object can be kept across loads");
            return nullptr;
        }
        if (auto it = j.find("override"); it != j.end()) {
            if (!it->is_object()) {
                fail(ctx, path + "/override", "expected an object of component addresses");
                return nullptr;
            }
            // The library holds an object's keys sorted, so overrides are applied in order of
            // address and not as written.
            for (const auto& [address, values] : it->items()) {
                const std::string at = path + "/override/" + jsonPointerSegment(address);
                Component* c = addressed(*root, address, at, ctx);
                if (!c) return nullptr;
                if (!values.is_object()) {
                    fail(ctx, at, "expected an object of field values");
                    return nullptr;
                }
                if (!fields(values, at, ctx, *c)) return nullptr;
            }
        }
        if (auto it = j.find("add"); it != j.end()) {
            if (!it->is_array()) {
                fail(ctx, path + "/add", "expected an array of components");
                return nullptr;
            }
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!component((*it)[i], path + "/add/" + std::to_string(i), ctx, *root))
                    return nullptr;
        }
        if (!children(j, path, ctx, *root)) return nullptr;
        return root;
    }

    // Builds the template's object in a context of its own. path/ctx: where it is named.
    GameObject* instanceRoot(const std::string& name, const std::string& path, std::size_t ctx,
                             Transform* parent) {
        if (!validName(name)) {
            fail(ctx, path, "invalid template name " + inQuotes(name));
            return nullptr;
        }
        // Looks at templates still being built, so the same one may be placed twice side by side.
        // If "a" places "b" and that places "a" again, the message reads "a -> b -> a".
        if (std::find(stack_.begin(), stack_.end(), name) != stack_.end()) {
            std::string chain;
            for (const auto& s : stack_) chain += s + " -> ";
            fail(ctx, path, "template cycle: " + chain + name);
            return nullptr;
        }
        const std::string file = templatePath(name);
        std::string error;
        bool unreadable = false;
        auto j = loadTemplateFile(file, error, &unreadable);
        if (!j) {
            // A template that is there but broken names its own file and path, like any other
            // fault inside it.
            if (unreadable)
                fail(ctx, path, "no template " + inQuotes(name) + " (" + error + ")");
            else
                failRaw(error);
            return nullptr;
        }
        // Popped again after object() whether it worked or not, so the stack holds exactly the
        // templates around the current one.
        stack_.push_back(name);
        const std::size_t tctx = newContext(file, true);
        // A template that is itself an instance of another keeps the name it got there. Otherwise
        // a root without a name of its own is called after the template, and not by the default
        // "GameObject".
        const bool named = j->is_object() && (j->contains("name") || j->contains("template"));
        GameObject* root = object(*j, "", tctx, parent);
        stack_.pop_back();
        if (!root) return nullptr;
        if (!named) root->name = name;
        // Set once the template is built, which is early enough because references are resolved at
        // the very end. It is a pointer, so a later rename by the instance does not disturb it.
        contexts_[tctx].base = root;
        return root;
    }

    // "Type" on the root or "path:Type" below it.
    Component* addressed(GameObject& root, const std::string& address, const std::string& at,
                         std::size_t ctx) {
        // Splits at the last colon: "Arm/Hand:Light" gives the path "Arm/Hand" and the type
        // "Light", while "Light" alone means the root. A leading "./" is dropped, and "." is the
        // root too.
        const auto colon = address.rfind(':');
        const std::string path = colon == std::string::npos ? "" : address.substr(0, colon);
        const std::string type = colon == std::string::npos ? address : address.substr(colon + 1);
        GameObject* o = &root;
        if (!path.empty() && path != ".") {
            const std::string rel = path.starts_with("./") ? path.substr(2) : path;
            Transform* t = root.transform().find(rel);
            if (!t) {
                fail(ctx, at, "no object " + inQuotes(path) + " in the instance of " + root.name);
                return nullptr;
            }
            o = t->gameObject();
        }
        Component* c = componentNamed(*o, type);
        if (!c) {
            // Tells a misspelt type from a known one that this object lacks.
            fail(ctx, at,
                 componentRegistry().has(type)
                     ? "no component " + type + " on " + inQuotes(path.empty() ? o->name : path)
                     : "unknown component type " + inQuotes(type));
            return nullptr;
        }
        return c;
    }

    // References ----------------------------------------------------------------------------

    GameObject* findPath(std::size_t ctx, const std::string& path) {
        const Context& c = contexts_[ctx];
        // Paths in a template start below its root and do not name it, so they hold whatever the
        // instance is called. They are searched from that root down and do not reach the other
        // roots of the scene.
        if (c.isTemplate) {
            if (path == ".") return c.base;
            const std::string rel = path.starts_with("./") ? path.substr(2) : path;
            Transform* t = c.base ? lookup_.find(c.base->transform(), rel) : nullptr;
            return t ? t->gameObject() : nullptr;
        }
        const auto slash = path.find('/');
        const std::string head = path.substr(0, slash);
        // Roots may share a name. For "Door/Handle" a first "Door" without a "Handle" is passed
        // over and the next one tried, while plain "Door" gives the first.
        for (GameObject* root : c.roots) {
            if (root->name != head) continue;
            if (slash == std::string::npos) return root;
            if (Transform* t = lookup_.find(root->transform(), path.substr(slash + 1)))
                return t->gameObject();
        }
        return nullptr;
    }

    // Finds what one written reference means for the given slot. It returns true with a null out
    // for null or empty text, which is how a reference to nothing is written.
    bool resolve(const json& value, const RefSlot& slot, std::size_t ctx, const std::string& at,
                 Object*& out) {
        out = nullptr;
        if (value.is_null()) return true;
        // The value must be a string by now, since get_ref throws on any other kind.
        const std::string& s = value.get_ref<const std::string&>();
        if (s.empty()) return true;
        std::string path = s;
        std::string type;
        if (const auto colon = s.rfind(':'); colon != std::string::npos) {
            path = s.substr(0, colon);
            type = s.substr(colon + 1);
            // Tested before the path, so a misspelt type is reported as such even when the object
            // is missing too.
            if (!componentRegistry().has(type))
                return fail(ctx, at,
                            "unknown component type " + inQuotes(type) + " in " + inQuotes(s));
        }
        GameObject* o = findPath(ctx, path);
        if (!o) return fail(ctx, at, "no object " + inQuotes(path));
        if (!slot.isComponent) {
            if (!type.empty())
                return fail(ctx, at, inQuotes(s) + " names a component; expected an object");
            out = o;
            return true;
        }
        if (!type.empty()) {
            // The first component of the named type is the one taken. If the slot refuses it, no
            // other is tried.
            Component* c = componentNamed(*o, type);
            if (!c) return fail(ctx, at, "no component " + type + " on " + inQuotes(path));
            if (!slot.accepts(c)) return fail(ctx, at, inQuotes(s) + " is not a " + slot.typeName);
            out = c;
            return true;
        }
        // Without a type, the first component that the slot accepts is taken, so the order of
        // components decides between several that fit.
        for (const auto& c : o->components()) {
            if (slot.accepts(c.get())) {
                out = c.get();
                return true;
            }
        }
        return fail(ctx, at, std::string("no ") + slot.typeName + " on " + inQuotes(path));
    }

    bool resolveReferences() {
        // Names and places are settled by now; lookups may be kept until the next build step.
        lookup_.clear();
        // Goes in the order of reading. A template's references come before the overrides of its
        // instance, so when both set one field the later one stands, though the template's must
        // still resolve.
        for (auto& p : pending_) {
            auto& r = p.ref;
            if (!r.isList) {
                Object* target = nullptr;
                if (!resolve(r.value, r.slot, p.ctx, r.jsonPath, target)) return false;
                r.slot.set(target);
                continue;
            }
            // All targets are found before the list is resized, so a bad entry leaves the list as
            // it was. An entry's index is added to the path in the error.
            std::vector<Object*> targets(r.value.size());
            for (std::size_t i = 0; i < r.value.size(); ++i)
                if (!resolve(r.value[i], r.list.element, p.ctx,
                             r.jsonPath + "/" + std::to_string(i), targets[i]))
                    return false;
            r.list.resize(targets.size());
            for (std::size_t i = 0; i < targets.size(); ++i) r.list.set(i, targets[i]);
        }
        pending_.clear();
        // Bound operations need their targets: checked once every reference is in place.
        for (auto& k : checks_)
            if (std::string why = k.check.check(); !why.empty())
                return fail(k.ctx, k.check.jsonPath, why);
        checks_.clear();
        return true;
    }

    std::string dataDir_;
    std::deque<Context> contexts_;
    // Owns the objects, parents before children. Each lies in its own allocation, so pointers to
    // them hold while the vector grows.
    std::vector<std::unique_ptr<GameObject>> objects_;
    // What "keep" came to for each object. Looking up one that is not there gives false.
    std::map<const GameObject*, bool> keep_;
    std::vector<GameObject*> kept_;
    std::vector<Pending> pending_;
    struct Check {
        JsonFieldReader::PendingCheck check;
        std::size_t ctx;
    };
    // Checks wait with their context so that a failure can name the right file.
    std::vector<Check> checks_;
    std::vector<std::string> stack_;  // templates being built, for cycles
    ChildLookup lookup_;              // references' paths, while they are resolved
    std::string error_;
};

// Places a freshly built root and hands it to the engine.
GameObject* adoptInstance(std::vector<std::unique_ptr<GameObject>> objects, Vec3 position,
                          float rotation, Transform* parent) {
    // objects must not be empty, and its first entry must be the root, as the parent-first order
    // ensures.
    GameObject* root = objects.front().get();
    // The parent is set before the placing, so position and rotation are applied with it already
    // there. They replace the root's own values, and its scale stays.
    if (parent) root->transform().setParent(parent, false);
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    // Ownership goes to the engine, and root stays valid because the object itself does not move.
    // Under a parent, the instance joins the parent's scene.
    Engine::get().adopt(std::move(objects), parent ? parent->gameObject()->scene() : nullptr);
    return root;
}

}  // namespace

// out is written only on success. fileLabel is used for messages and is not opened.
bool buildSceneJson(const json& scene, const std::string& fileLabel, const std::string& dataDir,
                    BuiltObjects& out, std::string& error) {
    Builder b(dataDir);
    if (!b.scene(scene, fileLabel)) {
        error = b.error();
        return false;
    }
    b.take(out);
    return true;
}

namespace {
struct ImporterEntry {
    std::string folder;
    std::string extension;
    SceneImporter import;
};
// The order of registration counts: sceneFile() and buildSceneFile() both take the first entry
// that fits.
std::vector<ImporterEntry>& sceneImporters() {
    static std::vector<ImporterEntry> importers;
    return importers;
}
}  // namespace

void registerSceneImporter(const std::string& folder, const std::string& extension,
                           SceneImporter importer) {
    // Registering the same folder and extension again swaps the importer and keeps its place in
    // the order.
    for (ImporterEntry& e : sceneImporters())
        if (e.folder == folder && e.extension == extension) {
            e.import = std::move(importer);
            return;
        }
    sceneImporters().push_back({folder, extension, std::move(importer)});
}

namespace {
// Files set by name through setSceneFile(), which sceneFile() prefers to the usual folders.
std::map<std::string, std::string>& sceneFiles() {
    static std::map<std::string, std::string> files;
    return files;
}
ResetHook sceneFilesReset([] { sceneFiles().clear(); });

bool buildSceneFile(const std::string& file, const std::string& dataDir, BuiltObjects& out,
                    std::string& error) {
    for (const ImporterEntry& e : sceneImporters()) {
        // The ending alone chooses the importer, not the folder, so a file given through
        // setSceneFile() is imported as well.
        if (!file.ends_with(e.extension)) continue;
        // What is cached is the importer's JSON under the stamp of the source file, so an
        // unchanged file is not converted again. From here on it is built like a written scene.
        const auto imported =
            cachedScene(file, [&](json& j) { return e.import(file, dataDir, j, error); });
        if (!imported) return false;
        return buildSceneJson(*imported, file, dataDir, out, error);
    }
    const auto j = cachedScene(file, [&](json& j) { return readJsonFile(file, j, error); });
    if (!j) return false;
    return buildSceneJson(*j, file, dataDir, out, error);
}
}  // namespace

// An empty file takes the choice back, and the name is looked for in the usual folders again.
void setSceneFile(const std::string& name, const std::string& file) {
    if (file.empty())
        sceneFiles().erase(name);
    else
        sceneFiles()[name] = file;
}

// A file set by name wins, then the importers' folders in order of registration, then the scenes
// folder. The last path is returned without a look at the disk, so the caller must expect that it
// may not exist.
std::string sceneFile(const std::string& dataDir, const std::string& name) {
    if (auto given = sceneFiles().find(name); given != sceneFiles().end()) return given->second;
    for (const ImporterEntry& e : sceneImporters()) {
        const std::string mapFile = dataDir + "/" + e.folder + "/" + name + e.extension;
        std::error_code ec;
        if (std::filesystem::exists(mapFile, ec)) return mapFile;
    }
    return dataDir + "/scenes/" + name + ".json";
}

bool buildScene(const std::string& dataDir, const std::string& sceneName, BuiltObjects& out,
                std::string& error) {
    if (!validName(sceneName)) {
        error = "invalid scene name " + inQuotes(sceneName);
        return false;
    }
    const std::string file = sceneFile(dataDir, sceneName);
    std::error_code ec;
    // A file set by name skips this test, and a missing one is reported by the reading instead.
    // The message lists each place tried, as in: data/scenes/x.json: no scene "x" (nor
    // data/maps/x.map).
    if (!sceneFiles().count(sceneName) && !std::filesystem::exists(file, ec)) {
        std::string elsewhere;
        for (const ImporterEntry& e : sceneImporters())
            elsewhere += (elsewhere.empty() ? " (nor " : ", nor ") + dataDir + "/" + e.folder +
                         "/" + sceneName + e.extension;
        error =
            file + ": no scene " + inQuotes(sceneName) + (elsewhere.empty() ? "" : elsewhere + ")");
        return false;
    }
    return buildSceneFile(file, dataDir, out, error);
}

// Builds from the parsed template on each call and does not use the prototypes that instantiate()
// keeps.
bool buildTemplate(const std::string& dataDir, const std::string& templateName, BuiltObjects& out,
                   std::string& error) {
    Builder b(dataDir);
    if (!b.templateInstance(templateName)) {
        error = b.error();
        return false;
    }
    b.take(out);
    return true;
}

GameObject* instantiate(const std::string& templateName, Vec3 position, float rotation,
                        Transform* parent) {
    if (!Engine::exists()) return nullptr;
    // The data folder is part of the key, so the same name under another folder is another
    // prototype.
    const std::string key = Engine::get().dataDir() + "/" + templateName;
    auto& cache = prototypeCache();
    auto it = cache.find(key);
    std::string error;
    if (it == cache.end()) {
        auto entry = std::make_shared<CachedTemplate>();
        if (!buildTemplate(Engine::get().dataDir(), templateName, entry->built, error)) {
            log().error("instantiate: " + error);
            return nullptr;
        }
        // The first object is the template's root, because parents are built before their
        // children.
        entry->prepared = Prototype::prepare(*entry->built.objects.front(), error);
        if (!entry->prepared) {
            log().error("instantiate: " + error);
            return nullptr;
        }
        // Stored after both steps have worked, so a failing template is tried, and its error
        // logged, on each call.
        it = cache.emplace(key, std::move(entry)).first;
    }
    const CachedTemplate& prototype = *it->second;
    std::vector<std::unique_ptr<GameObject>> objects = prototype.prepared->build(error);
    if (objects.empty()) {
        log().error("instantiate: " + error);
        return nullptr;
    }
    GameObject* root = adoptInstance(std::move(objects), position, rotation, parent);
    // A template that asks to be kept is kept as a root. Under a parent the wish is dropped, as it
    // is for an instance placed as a child in a scene.
    if (!prototype.built.kept.empty() && !parent) Engine::get().dontDestroyOnLoad(root);
    return root;
}

// Copies a live hierarchy in two passes: first all objects and components, then the field values,
// since a field may refer to something copied later. The engine gets the copy at the end, so a
// failure on the way leaves nothing behind in it.
GameObject* instantiate(const GameObject& original, Vec3 position, float rotation,
                        Transform* parent) {
    if (!Engine::exists()) return nullptr;
    const auto& registry = componentRegistry();
    std::vector<std::unique_ptr<GameObject>> objects;
    std::map<const Object*, Object*> copyOf;
    std::vector<std::pair<Component*, Component*>> pairs;
    std::string error;

    // Parents before children, as adopt() wants them.
    auto copyTree = [&](auto& self, const GameObject& src, Transform* parentCopy) -> bool {
        // Returning here leaves out the object with everything below it, and is not an error.
        if (!src.alive() || src.destroyPending()) return true;
        objects.push_back(std::make_unique<GameObject>(src.name));
        GameObject* o = objects.back().get();
        o->tag = src.tag;
        if (parentCopy) o->transform().setParent(parentCopy, false);
        o->transform().localPosition = src.transform().localPosition;
        o->transform().localRotation = src.transform().localRotation;
        o->transform().localScale = src.transform().localScale;
        o->setActive(src.activeSelf());
        copyOf[&src] = o;
        for (const auto& c : src.components()) {
            if (!c->alive() || c->destroyPending()) continue;
            const std::string type = registry.nameOf(*c);
            auto made = type.empty() ? nullptr : registry.create(type);
            if (!made) {
                const Component& kind = *c;
                error = "instantiate: cannot copy " + inQuotes(objectPath(src)) + ": its " +
                        typeid(kind).name() + " is not a registered component type";
                return false;
            }
            made->setEnabled(c->enabled());
            Component* raw = o->addComponent(std::move(made));
            copyOf[c.get()] = raw;
            pairs.emplace_back(c.get(), raw);
        }
        // A lambda cannot name itself, so it is passed in as self to call again for each child.
        for (const Transform* child : src.transform().children())
            if (!self(self, *child->gameObject(), &o->transform())) return false;
        return true;
    };
    // If the original itself is being destroyed nothing is copied, and the result is null without
    // a message.
    if (!copyTree(copyTree, original, nullptr) || objects.empty()) {
        if (!error.empty()) log().error(error);
        return nullptr;
    }

    // Values go through the one field description; references that point inside the copied
    // hierarchy are redirected to the copy.
    const std::function<Object*(Object*)> mapped = [&copyOf](Object* t) -> Object* {
        // A target outside the hierarchy, or null, is not in the map and stays as it is. A copied
        // turret thus points at its own barrel, but at the same player as the original.
        auto it = copyOf.find(t);
        return it == copyOf.end() ? t : it->second;
    };
    for (auto [src, dst] : pairs) {
        if (!copyFields(*src, *dst, mapped)) {  // a describe() that walks differently per object
            log().error("instantiate: cannot copy " + inQuotes(componentPath(*src)) +
                        ": its fields do not line up");
            return nullptr;
        }
    }
    // Unlike a copy of a template, this one is not marked to be kept across loads.
    return adoptInstance(std::move(objects), position, rotation, parent);
}

}  // namespace engine
