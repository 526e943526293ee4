// Animator controllers as data: animators/NAME.json, read once per process state.
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>

#include "platform/animation/Animator.h"
#include "platform/animation/ClipReader.h"
#include "platform/core/Reset.h"
#include "platform/scene/DataReader.h"
#include "platform/storage/Files.h"

namespace engine {

namespace {

using data::Value;

// A non-empty string member; absent leaves out as it was unless required.
bool name(const Value& v, const char* key, std::string& out, bool required) {
    // An absent optional name counts as success and leaves out alone, so callers preset their
    // default there. A required one fails here, before v[key] is touched.
    if (!v.has(key)) return !required || v.fail(std::string("missing \"") + key + "\"");
    const Value n = v[key];
    // The type test has to come first: get<std::string>() throws on a value that is not a string.
    if (!n.json().is_string() || n.json().get<std::string>().empty())
        return n.fail("expected a non-empty string");
    out = n.json().get<std::string>();
    return true;
}

// Reads an optional number with a lower bound. An absent key succeeds and keeps the default in
// out; out is written only once the number has passed. With min 0, exclusive refuses 0 itself (a
// state's length), while the other form accepts it (a transition's duration).
bool atLeast(const Value& v, const char* key, float& out, float min, bool exclusive) {
    if (!v.has(key)) return true;
    float read = 0.0f;
    if (!v[key].read(read)) return false;
    // The comparisons are negated so that NaN, which compares false with everything, is refused as
    // well.
    if (exclusive ? !(read > min) : !(read >= min)) {
        std::ostringstream bound;
        bound << (exclusive ? "expected a number above " : "expected a number of at least ") << min;
        return v[key].fail(bound.str());
    }
    out = read;
    return true;
}

// Fills only the member of out that belongs to type, so the parameter's type must be known before
// its default or a condition's value is read. A trigger shares the flag with a bool.
bool value(const Value& v, AnimatorParameterType type, AnimatorValue& out) {
    switch (type) {
        case AnimatorParameterType::Trigger:
        case AnimatorParameterType::Bool:
            return v.read(out.flag);
        case AnimatorParameterType::Int:
            return v.read(out.integer);
        case AnimatorParameterType::Float:
            return v.read(out.number);
    }
    return false;
}

// Expects v to hold a string, which parameters() has checked through name() before calling. The
// match is exact, so "Bool" is refused.
bool parameterType(const Value& v, AnimatorParameterType& out) {
    const std::string type = v.json().get<std::string>();
    if (type == "trigger")
        out = AnimatorParameterType::Trigger;
    else if (type == "bool")
        out = AnimatorParameterType::Bool;
    else if (type == "int")
        out = AnimatorParameterType::Int;
    else if (type == "float")
        out = AnimatorParameterType::Float;
    else
        return v.fail("expected \"trigger\", \"bool\", \"int\" or \"float\"");
    return true;
}

// Appends each parameter as soon as it is complete. That lets parameterIndex() find repeats among
// the earlier entries, and the position in the list becomes the index that conditions store.
bool parameters(const Value& list, AnimatorController& c) {
    return list.eachElement([&](std::size_t, const Value& j) {
        if (!j.onlyKeys({"name", "type", "default"})) return false;
        AnimatorParameter p;
        std::string type;
        if (!name(j, "name", p.name, true) || !name(j, "type", type, true)) return false;
        if (c.parameterIndex(p.name) >= 0)
            return j["name"].fail("\"" + p.name + "\" is listed twice");
        if (!parameterType(j["type"], p.type)) return false;
        // p.type decides which kind of default is accepted, so this has to follow parameterType().
        if (j.has("default") && !value(j["default"], p.type, p.defaultValue)) return false;
        c.parameters.push_back(std::move(p));
        return true;
    });
}

// How a condition compares, from its "mode" (empty when absent) and its parameter's type.
bool conditionMode(const Value& j, const std::string& mode, AnimatorParameterType type,
                   AnimatorConditionMode& out) {
    // Triggers never get here: condition() settles them first. Whatever is not a bool is therefore
    // compared as a number.
    const bool flag = type == AnimatorParameterType::Bool;
    // A bool may leave the mode out: {"parameter": "grounded", "value": true} compares with
    // Equals. An int or float without a mode falls through to the last error, which is reported by
    // path because the "mode" member may not exist.
    if (mode == "equals" || (mode.empty() && flag))
        out = AnimatorConditionMode::Equals;
    else if (mode == "notEqual")
        out = AnimatorConditionMode::NotEqual;
    else if (mode == "greater" && !flag)
        out = AnimatorConditionMode::Greater;
    else if (mode == "less" && !flag)
        out = AnimatorConditionMode::Less;
    else if (flag)
        return j.document().fail(j.path() + "/mode",
                                 "a flag is tested with \"equals\" or \"notEqual\"");
    else
        return j.document().fail(j.path() + "/mode",
                                 "expected \"equals\", \"notEqual\", \"greater\" or \"less\"");
    return true;
}

// Turns one JSON condition into a parameter index, a mode and a value. The controller's parameters
// must be complete by now, since the name is looked up at once and its type decides which modes
// and values are allowed.
bool condition(const Value& j, const AnimatorController& c, AnimatorCondition& out) {
    if (!j.onlyKeys({"parameter", "mode", "value"})) return false;
    std::string parameter;
    std::string mode;
    if (!name(j, "parameter", parameter, true) || !name(j, "mode", mode, false)) return false;
    out.parameter = c.parameterIndex(parameter);
    if (out.parameter < 0) return j["parameter"].fail("no parameter \"" + parameter + "\"");
    const AnimatorParameterType type = c.parameters[static_cast<std::size_t>(out.parameter)].type;
    // A trigger is only ever tested for being set, so the mode may be absent or "set", and
    // out.value stays at its default.
    if (type == AnimatorParameterType::Trigger) {
        if (!mode.empty() && mode != "set")
            return j["mode"].fail("a trigger is tested with \"set\" only");
        if (j.has("value")) return j["value"].fail("a trigger takes no value");
        out.mode = AnimatorConditionMode::Set;
        return true;
    }
    if (!conditionMode(j, mode, type, out.mode)) return false;
    if (!j.has("value")) return j.fail("missing \"value\"");
    return value(j["value"], type, out.value);
}

// Reads one transition into a local and files it only when everything has passed, so a failed one
// leaves no trace in the layer. State names become indices here, which requires all states of the
// layer to have been read.
bool transition(const Value& j, const AnimatorController& c, AnimatorLayerDef& layer) {
    if (!j.onlyKeys({"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset",
                     "canTransitionToSelf"}))
        return false;
    AnimatorTransition t;
    std::string from;
    std::string to;
    if (!name(j, "from", from, true) || !name(j, "to", to, true)) return false;
    // -1 stands for any state. No real state can be meant, because state() refuses the name "any".
    if (from == "any")
        t.from = -1;
    else if ((t.from = layer.stateIndex(from)) < 0)
        return j["from"].fail("no state \"" + from + "\" in this layer");
    if ((t.to = layer.stateIndex(to)) < 0)
        return j["to"].fail("no state \"" + to + "\" in this layer");
    // Giving an exitTime implies using it, and this default must be set before hasExitTime is read
    // so that the explicit member can overrule it. {"exitTime": 0.8} yields true; adding
    // "hasExitTime": false yields false, and then conditions are required below.
    t.hasExitTime = j.has("exitTime");
    if (!j.optional("hasExitTime", t.hasExitTime) ||
        !atLeast(j, "exitTime", t.exitTime, 0.0f, false) ||
        !atLeast(j, "duration", t.duration, 0.0f, false) ||
        !atLeast(j, "offset", t.offset, 0.0f, false) ||
        !j.optional("canTransitionToSelf", t.canTransitionToSelf))
        return false;
    if (j.has("conditions") && !j["conditions"].eachElement([&](std::size_t, const Value& e) {
            AnimatorCondition cond;
            if (!condition(e, c, cond)) return false;
            t.conditions.push_back(cond);
            return true;
        }))
        return false;
    // With neither, nothing would say when to leave the state. An empty conditions array counts as
    // having none.
    if (!t.hasExitTime && t.conditions.empty())
        return j.fail("a transition needs conditions or an exit time");
    // Transitions from any state belong to the layer; the others are stored in the state they
    // leave, so t.from is a valid index in the second branch.
    if (t.from < 0)
        layer.anyStateTransitions.push_back(std::move(t));
    else
        layer.states[static_cast<std::size_t>(t.from)].transitions.push_back(std::move(t));
    return true;
}

// Named clips live beside the controller file.
std::string clipsDir(const std::string& controllerFile) {
    // "data/animators/hero.json" gives "data/animators/clips", and a bare "hero.json" gives
    // "./clips". Only forward slashes separate directories.
    const auto slash = controllerFile.find_last_of('/');
    return (slash == std::string::npos ? std::string(".") : controllerFile.substr(0, slash)) +
           "/clips";
}

// A string names a clip file, any other value is read as a clip written in place. readClip()
// records its own fault in the document, whereas load() only returns a reason, which has to be
// recorded against this value here.
bool stateClip(const Value& clip, AnimatorStateDef& s) {
    if (!clip.json().is_string()) return (s.clip = readClip(clip)) != nullptr;
    std::string why;
    s.clip =
        AnimationClip::load(clipsDir(clip.document().name()), clip.json().get<std::string>(), why);
    return s.clip || clip.fail(why);
}

// Builds a state in a local and appends it last. stateIndex() thus sees only the earlier states,
// which is what makes the check for repeated names work.
bool state(const Value& j, AnimatorLayerDef& layer) {
    if (!j.onlyKeys({"name", "length", "loop", "speed", "behaviours", "clip"})) return false;
    AnimatorStateDef s;
    if (!name(j, "name", s.name, true)) return false;
    if (s.name == "any") return j["name"].fail("\"any\" names every state in a transition");
    if (layer.stateIndex(s.name) >= 0) return j["name"].fail("\"" + s.name + "\" is listed twice");
    // A length of 0 is refused, unlike the times of a transition, which may be 0.
    if (!atLeast(j, "length", s.length, 0.0f, true) || !j.optional("loop", s.loop) ||
        !j.optional("speed", s.speed))
        return false;
    if (j.has("behaviours")) {
        const Value list = j["behaviours"];
        if (!list.expectArray(0, "expected an array of names")) return false;
        bool ok = list.eachElement([&](std::size_t, const Value& b) {
            if (!b.json().is_string()) return b.fail("expected a behaviour type name");
            const std::string type = b.json().get<std::string>();
            // Only the type name is stored, but it must already be registered when the controller
            // is read, or the whole file is refused.
            if (!behaviourRegistry().has(type))
                return b.fail("no state behaviour type \"" + type + "\"");
            s.behaviours.push_back(type);
            return true;
        });
        if (!ok) return false;
    }
    if (j.has("clip") && !stateClip(j["clip"], s)) return false;
    layer.states.push_back(std::move(s));
    return true;
}

// Reads the states first, because the default state and the transitions refer to them by name.
// Transitions stand in a list of their own, so they may lead to a state written further down.
bool layer(const Value& j, const AnimatorController& c, AnimatorLayerDef& out) {
    if (!j.onlyKeys({"name", "defaultState", "states", "transitions"})) return false;
    if (!name(j, "name", out.name, false)) return false;
    // Reported by path, since "states" may be missing altogether and then has no value to attach
    // the error to.
    if (!j.has("states") || !j["states"].isArray() || j["states"].size() == 0)
        return j.document().fail(j.path() + "/states", "expected a non-empty array of states");
    if (!j["states"].eachElement([&](std::size_t, const Value& s) { return state(s, out); }))
        return false;
    std::string first;
    if (!name(j, "defaultState", first, false)) return false;
    // Without a "defaultState" the index keeps the default from AnimatorLayerDef. With states
    // "idle" and "run", "run" gives 1; an unknown name gives a negative index and fails.
    if (!first.empty() && (out.defaultState = out.stateIndex(first)) < 0)
        return j["defaultState"].fail("no state \"" + first + "\" in this layer");
    return !j.has("transitions") || j["transitions"].eachElement([&](std::size_t, const Value& t) {
        return transition(t, c, out);
    });
}

// Parameters come before layers whatever their order in the file, because conditions inside the
// layers look them up. The first fault ends the reading.
bool controller(const Value& doc, AnimatorController& c) {
    if (!doc.onlyKeys({"parameters", "layers"})) return false;
    if (doc.has("parameters") && !parameters(doc["parameters"], c)) return false;
    if (!doc.has("layers") || !doc["layers"].isArray() || doc["layers"].size() == 0)
        return doc.document().fail("/layers", "expected a non-empty array of layers");
    return doc["layers"].eachElement([&](std::size_t i, const Value& j) {
        AnimatorLayerDef l;
        // Set before layer() runs, which replaces it only if the file has a name. The first
        // unnamed layer is "Layer 0".
        l.name = "Layer " + std::to_string(i);
        if (!layer(j, c, l)) return false;
        c.layers.push_back(std::move(l));
        return true;
    });
}

// Shared end of parse() and loadFile(). A controller that failed halfway is dropped here, so
// callers get a complete one or nullptr, and error is written only on failure.
std::shared_ptr<const AnimatorController> read(data::Document& doc, std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    if (controller(doc.root(), *c)) return c;
    error = doc.error();
    return nullptr;
}

// Result of one load: either data, or a null pointer with the error. Failures are kept too, so a
// broken file is not read again on each request.
struct CachedController {
    std::shared_ptr<const AnimatorController> data;
    std::string error;
};

// A static inside the function is built on first use, so the cache exists whenever it is asked
// for, even during the start-up of other globals.
std::map<std::string, CachedController>& controllerCache() {
    static std::map<std::string, CachedController> cache;
    return cache;
}
// Clearing drops only the cache's own references. Controllers still held elsewhere live on, and
// the next named() reads the file again.
ResetHook controllerCacheReset([] { controllerCache().clear(); });

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::parse(const std::string& text,
                                                                    const std::string& source,
                                                                    std::string& error) {
    data::Document doc(source);
    // The comma operator stores the error first and then yields the nullptr that is returned.
    if (!doc.parse(text)) return error = doc.error(), nullptr;
    return read(doc, error);
}

// Goes past the cache: each call opens the file anew, and the controller's name is left for
// named() to set.
std::shared_ptr<const AnimatorController> AnimatorController::loadFile(const std::string& path,
                                                                       std::string& error) {
    data::Document doc;
    if (!doc.open(path)) return error = doc.error(), nullptr;
    return read(doc, error);
}

// "hero" becomes "/animators/hero.json" below the game data directory. The same path is the key in
// the cache.
std::string AnimatorController::pathOf(const std::string& controllerName) {
    return gameDataDir() + "/animators/" + controllerName + ".json";
}

// Returns the cached controller, loading it on the first request. Later requests share the same
// object, which is why it is handed out as const.
std::shared_ptr<const AnimatorController> AnimatorController::named(
    const std::string& controllerName, std::string& error, bool* fresh) {
    const std::string path = pathOf(controllerName);
    auto& cache = controllerCache();
    auto it = cache.find(path);
    // Has to be taken before the insertion below. It is true for the call that tried to read the
    // file, even if that failed.
    if (fresh) *fresh = it == cache.end();
    if (it == cache.end()) {
        CachedController entry;
        auto loaded = loadFile(path, entry.error);
        if (loaded) {
            // loadFile() returns a const controller, so the name is set on a copy, which then
            // becomes the cached one.
            auto named = std::make_shared<AnimatorController>(*loaded);
            named->name = controllerName;
            entry.data = std::move(named);
        }
        it = cache.emplace(path, std::move(entry)).first;
    }
    // Assigned on success as well: the stored error is then empty and clears whatever the caller's
    // string held.
    error = it->second.error;
    return it->second.data;
}

}  // namespace engine
