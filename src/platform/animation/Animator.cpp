#include "platform/animation/Animator.h"

#include "platform/animation/AnimationClip.h"
#include "platform/storage/Files.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/scene/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Reset.h"
#include "platform/core/Time.h"

namespace engine {

using nlohmann::json;

// Registry --------------------------------------------------------------------------------------

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::create(
    const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

StateMachineBehaviourRegistry& behaviourRegistry() {
    static StateMachineBehaviourRegistry instance;
    return instance;
}

// Controller data -------------------------------------------------------------------------------

int AnimatorLayerDef::stateIndex(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameterIndex(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

namespace {

// Reads one controller file, stopping at the first fault with its JSON path.
class ControllerReader {
  public:
    ControllerReader(std::string source, std::string& error)
        : source_(std::move(source)), error_(error) {}

    bool fail(const std::string& where, const std::string& what) {
        error_ = source_ + ": " + (where.empty() ? "/" : where) + ": " + what;
        return false;
    }

    bool onlyKeys(const json& j, const std::string& where,
                  std::initializer_list<const char*> keys) {
        if (!j.is_object()) return fail(where, "expected an object");
        for (const auto& [key, _] : j.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) return fail(where + "/" + key, "unknown key");
        }
        return true;
    }

    bool string(const json& j, const char* key, const std::string& where, std::string& out,
                bool required) {
        auto it = j.find(key);
        if (it == j.end()) return !required || fail(where + "/" + key, "missing");
        if (!it->is_string() || it->get<std::string>().empty())
            return fail(where + "/" + key, "expected a non-empty string");
        out = it->get<std::string>();
        return true;
    }

    bool boolean(const json& j, const char* key, const std::string& where, bool& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_boolean()) return fail(where + "/" + key, "expected true or false");
        out = it->get<bool>();
        return true;
    }

    bool number(const json& j, const char* key, const std::string& where, float& out, float min,
                bool minExclusive) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number() || !std::isfinite(it->get<double>()))
            return fail(where + "/" + key, "expected a number");
        const float v = it->get<float>();
        if (minExclusive ? !(v > min) : !(v >= min)) {
            std::ostringstream bound;
            bound << (minExclusive ? "expected a number above " : "expected a number of at least ")
                  << min;
            return fail(where + "/" + key, bound.str());
        }
        out = v;
        return true;
    }

    bool value(const json& j, const std::string& where, AnimatorParameterType type,
               AnimatorValue& out) {
        switch (type) {
            case AnimatorParameterType::Trigger:
            case AnimatorParameterType::Bool:
                if (!j.is_boolean()) return fail(where, "expected true or false");
                out.flag = j.get<bool>();
                return true;
            case AnimatorParameterType::Int:
                if (!j.is_number_integer() || j.get<std::int64_t>() < INT32_MIN ||
                    j.get<std::int64_t>() > INT32_MAX)
                    return fail(where, "expected a 32-bit integer");
                out.integer = j.get<int>();
                return true;
            case AnimatorParameterType::Float:
                if (!j.is_number() || !std::isfinite(j.get<double>()))
                    return fail(where, "expected a number");
                out.number = j.get<float>();
                return true;
        }
        return false;
    }

    bool parameters(const json& list, AnimatorController& c) {
        if (!list.is_array()) return fail("/parameters", "expected an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = "/parameters/" + std::to_string(i);
            const json& j = list[i];
            if (!onlyKeys(j, where, {"name", "type", "default"})) return false;
            AnimatorParameter p;
            std::string type;
            if (!string(j, "name", where, p.name, true) || !string(j, "type", where, type, true))
                return false;
            if (c.parameterIndex(p.name) >= 0)
                return fail(where + "/name", "\"" + p.name + "\" is listed twice");
            if (type == "trigger")
                p.type = AnimatorParameterType::Trigger;
            else if (type == "bool")
                p.type = AnimatorParameterType::Bool;
            else if (type == "int")
                p.type = AnimatorParameterType::Int;
            else if (type == "float")
                p.type = AnimatorParameterType::Float;
            else
                return fail(where + "/type",
                            "expected \"trigger\", \"bool\", \"int\" or \"float\"");
            if (auto d = j.find("default");
                d != j.end() && !value(*d, where + "/default", p.type, p.defaultValue))
                return false;
            c.parameters.push_back(std::move(p));
        }
        return true;
    }

    bool condition(const json& j, const std::string& where, const AnimatorController& c,
                   AnimatorCondition& out) {
        if (!onlyKeys(j, where, {"parameter", "mode", "value"})) return false;
        std::string name;
        std::string mode;
        if (!string(j, "parameter", where, name, true) || !string(j, "mode", where, mode, false))
            return false;
        out.parameter = c.parameterIndex(name);
        if (out.parameter < 0) return fail(where + "/parameter", "no parameter \"" + name + "\"");
        const AnimatorParameterType type =
            c.parameters[static_cast<std::size_t>(out.parameter)].type;
        auto v = j.find("value");
        if (type == AnimatorParameterType::Trigger) {
            if (!mode.empty() && mode != "set")
                return fail(where + "/mode", "a trigger is tested with \"set\" only");
            if (v != j.end()) return fail(where + "/value", "a trigger takes no value");
            out.mode = AnimatorConditionMode::Set;
            return true;
        }
        if (mode.empty() && type == AnimatorParameterType::Bool) mode = "equals";
        if (mode == "equals")
            out.mode = AnimatorConditionMode::Equals;
        else if (mode == "notEqual")
            out.mode = AnimatorConditionMode::NotEqual;
        else if (mode == "greater" && type != AnimatorParameterType::Bool)
            out.mode = AnimatorConditionMode::Greater;
        else if (mode == "less" && type != AnimatorParameterType::Bool)
            out.mode = AnimatorConditionMode::Less;
        else if (type == AnimatorParameterType::Bool)
            return fail(where + "/mode", "a flag is tested with \"equals\" or \"notEqual\"");
        else
            return fail(where + "/mode",
                        "expected \"equals\", \"notEqual\", \"greater\" or \"less\"");
        if (v == j.end()) return fail(where + "/value", "missing");
        return value(*v, where + "/value", type, out.value);
    }

    bool transition(const json& j, const std::string& where, const AnimatorController& c,
                    AnimatorLayerDef& layer) {
        if (!onlyKeys(j, where,
                      {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset",
                       "canTransitionToSelf"}))
            return false;
        AnimatorTransition t;
        std::string from;
        std::string to;
        if (!string(j, "from", where, from, true) || !string(j, "to", where, to, true))
            return false;
        if (from == "any") {
            t.from = -1;
        } else if ((t.from = layer.stateIndex(from)) < 0) {
            return fail(where + "/from", "no state \"" + from + "\" in this layer");
        }
        if ((t.to = layer.stateIndex(to)) < 0)
            return fail(where + "/to", "no state \"" + to + "\" in this layer");
        t.hasExitTime = j.contains("exitTime");
        if (!boolean(j, "hasExitTime", where, t.hasExitTime) ||
            !number(j, "exitTime", where, t.exitTime, 0.0f, false) ||
            !number(j, "duration", where, t.duration, 0.0f, false) ||
            !number(j, "offset", where, t.offset, 0.0f, false) ||
            !boolean(j, "canTransitionToSelf", where, t.canTransitionToSelf))
            return false;
        if (auto list = j.find("conditions"); list != j.end()) {
            if (!list->is_array()) return fail(where + "/conditions", "expected an array");
            for (std::size_t i = 0; i < list->size(); ++i) {
                AnimatorCondition cond;
                if (!condition((*list)[i], where + "/conditions/" + std::to_string(i), c, cond))
                    return false;
                t.conditions.push_back(cond);
            }
        }
        if (!t.hasExitTime && t.conditions.empty())
            return fail(where, "a transition needs conditions or an exit time");
        if (t.from < 0)
            layer.anyStateTransitions.push_back(std::move(t));
        else
            layer.states[static_cast<std::size_t>(t.from)].transitions.push_back(std::move(t));
        return true;
    }

    bool state(const json& j, const std::string& where, AnimatorLayerDef& layer) {
        if (!onlyKeys(j, where, {"name", "length", "loop", "speed", "behaviours", "clip"}))
            return false;
        AnimatorStateDef s;
        if (!string(j, "name", where, s.name, true)) return false;
        if (s.name == "any")
            return fail(where + "/name", "\"any\" names every state in a transition");
        if (layer.stateIndex(s.name) >= 0)
            return fail(where + "/name", "\"" + s.name + "\" is listed twice");
        if (!number(j, "length", where, s.length, 0.0f, true) || !boolean(j, "loop", where, s.loop))
            return false;
        if (auto sp = j.find("speed"); sp != j.end()) {
            if (!sp->is_number() || !std::isfinite(sp->get<double>()))
                return fail(where + "/speed", "expected a number");
            s.speed = sp->get<float>();
        }
        if (auto list = j.find("behaviours"); list != j.end()) {
            if (!list->is_array()) return fail(where + "/behaviours", "expected an array of names");
            for (std::size_t i = 0; i < list->size(); ++i) {
                const std::string at = where + "/behaviours/" + std::to_string(i);
                const json& b = (*list)[i];
                if (!b.is_string()) return fail(at, "expected a behaviour type name");
                if (!behaviourRegistry().has(b.get<std::string>()))
                    return fail(at, "no state behaviour type \"" + b.get<std::string>() + "\"");
                s.behaviours.push_back(b.get<std::string>());
            }
        }
        if (auto clip = j.find("clip"); clip != j.end()) {
            std::string why;
            if (clip->is_string()) {
                const std::string& name = clip->get_ref<const std::string&>();
                s.clip = AnimationClip::load(clipsDir(), name, why);
                if (!s.clip) return fail(where + "/clip", why);
            } else {
                s.clip = AnimationClip::parse(*clip, where + "/clip", why);
                if (!s.clip) {
                    error_ = source_ + ": " + why;
                    return false;
                }
            }
        }
        layer.states.push_back(std::move(s));
        return true;
    }

    // Named clips live beside the controller file.
    std::string clipsDir() const {
        const auto slash = source_.find_last_of('/');
        return (slash == std::string::npos ? std::string(".") : source_.substr(0, slash)) +
               "/clips";
    }

    bool layer(const json& j, const std::string& where, const AnimatorController& c,
               AnimatorLayerDef& out) {
        if (!onlyKeys(j, where, {"name", "defaultState", "states", "transitions"})) return false;
        if (!string(j, "name", where, out.name, false)) return false;
        auto states = j.find("states");
        if (states == j.end() || !states->is_array() || states->empty())
            return fail(where + "/states", "expected a non-empty array of states");
        for (std::size_t i = 0; i < states->size(); ++i)
            if (!state((*states)[i], where + "/states/" + std::to_string(i), out)) return false;
        std::string first;
        if (!string(j, "defaultState", where, first, false)) return false;
        if (!first.empty() && (out.defaultState = out.stateIndex(first)) < 0)
            return fail(where + "/defaultState", "no state \"" + first + "\" in this layer");
        if (auto list = j.find("transitions"); list != j.end()) {
            if (!list->is_array()) return fail(where + "/transitions", "expected an array");
            for (std::size_t i = 0; i < list->size(); ++i)
                if (!transition((*list)[i], where + "/transitions/" + std::to_string(i), c, out))
                    return false;
        }
        return true;
    }

    bool controller(const json& doc, AnimatorController& c) {
        if (!onlyKeys(doc, "", {"parameters", "layers"})) return false;
        if (auto p = doc.find("parameters"); p != doc.end() && !parameters(*p, c)) return false;
        auto layers = doc.find("layers");
        if (layers == doc.end() || !layers->is_array() || layers->empty())
            return fail("/layers", "expected a non-empty array of layers");
        for (std::size_t i = 0; i < layers->size(); ++i) {
            AnimatorLayerDef l;
            l.name = "Layer " + std::to_string(i);
            if (!layer((*layers)[i], "/layers/" + std::to_string(i), c, l)) return false;
            c.layers.push_back(std::move(l));
        }
        return true;
    }

  private:
    std::string source_;
    std::string& error_;
};

struct CachedController {
    std::shared_ptr<const AnimatorController> data;
    std::string error;
};

std::map<std::string, CachedController>& controllerCache() {
    static std::map<std::string, CachedController> cache;
    return cache;
}
ResetHook controllerCacheReset([] { controllerCache().clear(); });


}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::parse(const std::string& text,
                                                                    const std::string& source,
                                                                    std::string& error) {
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = source + ": not valid JSON";
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    ControllerReader reader(source, error);
    if (!reader.controller(doc, *c)) return nullptr;
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::loadFile(const std::string& path,
                                                                       std::string& error) {
    std::string text;
    if (!readTextFile(path, text, error)) return nullptr;
    return parse(text, path, error);
}

std::string AnimatorController::pathOf(const std::string& controllerName) {
    return gameDataDir() + "/animators/" + controllerName + ".json";
}

std::shared_ptr<const AnimatorController> AnimatorController::named(
    const std::string& controllerName, std::string& error, bool* fresh) {
    const std::string path = pathOf(controllerName);
    auto& cache = controllerCache();
    auto it = cache.find(path);
    if (fresh) *fresh = it == cache.end();
    if (it == cache.end()) {
        CachedController entry;
        auto loaded = loadFile(path, entry.error);
        if (loaded) {
            auto named = std::make_shared<AnimatorController>(*loaded);
            named->name = controllerName;
            entry.data = std::move(named);
        }
        it = cache.emplace(path, std::move(entry)).first;
    }
    error = it->second.error;
    return it->second.data;
}

// Animator --------------------------------------------------------------------------------------

namespace {
std::string ownerName(const Component& c) {
    return c.gameObject() ? c.gameObject()->name : "?";
}
}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("controller", controller);
    v.field("speed", speed);
}

void Animator::awake() {
    if (!controller.empty() && !data_) loadController(controller);
}

void Animator::update() {
    step(time().deltaTime);
}

bool Animator::loadController(const std::string& controllerName) {
    controller = controllerName;
    std::string error;
    bool fresh = false;
    auto data = AnimatorController::named(controllerName, error, &fresh);
    if (!data) {
        // Reported once: effects spawned every step would repeat it without end.
        if (fresh) log().error("Animator (" + ownerName(*this) + "): " + error);
        setController(nullptr);
        return false;
    }
    setController(std::move(data));
    return true;
}

void Animator::setController(std::shared_ptr<const AnimatorController> data) {
    if (callbackDepth_ > 0) {
        // The behaviours being called belong to the old controller.
        log().error("Animator (" + ownerName(*this) +
                    "): the controller cannot change inside a state behaviour");
        return;
    }
    data_ = std::move(data);
    values_.clear();
    layers_.clear();
    behaviours_.clear();
    warned_.clear();
    clips_.reset();
    if (!data_) return;
    for (const auto& layer : data_->layers)
        for (const auto& state : layer.states)
            if (state.clip && !clips_) clips_ = std::make_unique<ClipPlayer>();
    for (const auto& p : data_->parameters) values_.push_back(p.defaultValue);
    layers_.resize(data_->layers.size());
    behaviours_.resize(data_->layers.size());
    for (std::size_t l = 0; l < data_->layers.size(); ++l) {
        const AnimatorLayerDef& def = data_->layers[l];
        layers_[l].current = def.defaultState;
        layers_[l].currentId = nextInstanceId_++;
        behaviours_[l].resize(def.states.size());
        for (std::size_t s = 0; s < def.states.size(); ++s)
            for (const std::string& type : def.states[s].behaviours)
                if (auto b = behaviourRegistry().create(type))
                    behaviours_[l][s].push_back(std::move(b));
    }
}

// Parameters -------------------------------------------------------------------------------------

void Animator::warnOnce(const std::string& key, const std::string& text) const {
    if (warned_.insert(key).second) log().warning("Animator (" + ownerName(*this) + "): " + text);
}

const AnimatorParameter* Animator::parameter(const std::string& name, AnimatorParameterType type,
                                             bool allowTrigger) const {
    const int i = data_ ? data_->parameterIndex(name) : -1;
    if (i < 0) {
        warnOnce("p:" + name, "no parameter \"" + name + "\"");
        return nullptr;
    }
    const AnimatorParameter& p = data_->parameters[static_cast<std::size_t>(i)];
    if (p.type != type && !(allowTrigger && p.type == AnimatorParameterType::Trigger)) {
        warnOnce("t:" + name, "parameter \"" + name + "\" is of another type");
        return nullptr;
    }
    return &p;
}

namespace {
std::size_t indexOf(const AnimatorController& c, const AnimatorParameter* p) {
    return static_cast<std::size_t>(p - c.parameters.data());
}
}  // namespace

void Animator::setTrigger(const std::string& name) {
    if (auto* p = parameter(name, AnimatorParameterType::Trigger))
        values_[indexOf(*data_, p)].flag = true;
}

void Animator::resetTrigger(const std::string& name) {
    if (auto* p = parameter(name, AnimatorParameterType::Trigger))
        values_[indexOf(*data_, p)].flag = false;
}

void Animator::setBool(const std::string& name, bool value) {
    if (auto* p = parameter(name, AnimatorParameterType::Bool))
        values_[indexOf(*data_, p)].flag = value;
}

void Animator::setInteger(const std::string& name, int value) {
    if (auto* p = parameter(name, AnimatorParameterType::Int))
        values_[indexOf(*data_, p)].integer = value;
}

void Animator::setFloat(const std::string& name, float value) {
    if (auto* p = parameter(name, AnimatorParameterType::Float))
        values_[indexOf(*data_, p)].number = value;
}

bool Animator::getBool(const std::string& name) const {
    auto* p = parameter(name, AnimatorParameterType::Bool, true);
    return p && values_[indexOf(*data_, p)].flag;
}

int Animator::getInteger(const std::string& name) const {
    auto* p = parameter(name, AnimatorParameterType::Int);
    return p ? values_[indexOf(*data_, p)].integer : 0;
}

float Animator::getFloat(const std::string& name) const {
    auto* p = parameter(name, AnimatorParameterType::Float);
    return p ? values_[indexOf(*data_, p)].number : 0.0f;
}

bool Animator::hasParameter(const std::string& name) const {
    return data_ && data_->parameterIndex(name) >= 0;
}

// States -----------------------------------------------------------------------------------------

AnimatorStateInfo Animator::info(int layer, int state, float t) const {
    AnimatorStateInfo out;
    if (!data_ || state < 0) return out;
    const AnimatorStateDef& s =
        data_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    out.name = s.name;
    out.length = s.length;
    out.loop = s.loop;
    out.speed = s.speed;
    out.normalizedTime = s.loop ? t : clamp01(t);
    return out;
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    return info(layer, l.current, l.time);
}

AnimatorStateInfo Animator::nextStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    return info(layer, l.next, l.nextTime);
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

bool Animator::isInState(std::string_view stateName, int layer) const {
    if (layer < 0 || layer >= layerCount()) return false;
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    return l.current >= 0 && data_->layers[static_cast<std::size_t>(layer)]
                                     .states[static_cast<std::size_t>(l.current)]
                                     .name == stateName;
}

StateMachineBehaviour* Animator::addBehaviour(const std::string& stateName,
                                              std::unique_ptr<StateMachineBehaviour> behaviour,
                                              int layer) {
    const int s = layer >= 0 && layer < layerCount()
                      ? data_->layers[static_cast<std::size_t>(layer)].stateIndex(stateName)
                      : -1;
    if (s < 0 || !behaviour) {
        warnOnce("b:" + std::to_string(layer) + ":" + stateName,
                 "no state \"" + stateName + "\" in layer " + std::to_string(layer) +
                     " to attach a behaviour to");
        return nullptr;
    }
    auto& list = behaviours_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(s)];
    list.push_back(std::move(behaviour));
    return list.back().get();
}

// Callbacks iterate by index: a behaviour may attach another to the same state while it runs.
void Animator::callEnter(int layer, int state, float t) {
    ++callbackDepth_;
    const auto& list =
        behaviours_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->onStateEnter(*this, info(layer, state, t), layer);
    --callbackDepth_;
}

void Animator::callExit(int layer, int state, float t) {
    ++callbackDepth_;
    const auto& list =
        behaviours_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->onStateExit(*this, info(layer, state, t), layer);
    --callbackDepth_;
}

void Animator::callUpdate(int layer, int state, float t) {
    ++callbackDepth_;
    const auto& list =
        behaviours_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->onStateUpdate(*this, info(layer, state, t), layer);
    --callbackDepth_;
}

// Makes state current and runs its enter. The layer is fully set before the callback, so a
// behaviour that plays another state from its enter leaves the layer in that state.
void Animator::enter(int layer, int state, float t) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    l.current = state;
    l.time = t;
    l.entered = true;
    l.currentId = nextInstanceId_++;
    callEnter(layer, state, t);
}

void Animator::exitCurrent(int layer) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (l.current < 0 || !l.entered) return;
    const int state = l.current;
    l.entered = false;
    callExit(layer, state, l.time);
}

void Animator::cancelTransition(int layer) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (l.next < 0) return;
    const int state = l.next;
    const float t = l.nextTime;
    l.next = -1;
    callExit(layer, state, t);
}

void Animator::finishTransition(int layer) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    const int target = l.next;
    const float t = l.nextTime;
    const std::uint64_t id = l.nextId;
    l.next = -1;
    exitCurrent(layer);
    if (l.next >= 0 || l.entered) {
        // A behaviour played a state during the exit: the target is dropped, and told so.
        callExit(layer, target, t);
        return;
    }
    // The target's enter ran when the transition began.
    l.current = target;
    l.time = t;
    l.entered = true;
    l.currentId = id;
}

void Animator::take(int layer, const AnimatorTransition& t) {
    // A trigger serves one transition only.
    for (const AnimatorCondition& c : t.conditions)
        if (data_->parameters[static_cast<std::size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(c.parameter)].flag = false;
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (t.duration <= 0.0f) {
        exitCurrent(layer);
        if (l.entered || l.next >= 0) return;  // a behaviour played a state during the exit
        enter(layer, t.to, t.offset);
        return;
    }
    l.next = t.to;
    l.nextTime = t.offset;
    l.elapsed = 0.0f;
    l.duration = t.duration;
    l.nextId = nextInstanceId_++;
    callEnter(layer, t.to, t.offset);
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const auto i = static_cast<std::size_t>(c.parameter);
        const AnimatorValue& v = values_[i];
        bool ok = false;
        switch (data_->parameters[i].type) {
            case AnimatorParameterType::Trigger:
                ok = v.flag;
                break;
            case AnimatorParameterType::Bool:
                ok = (v.flag == c.value.flag) == (c.mode == AnimatorConditionMode::Equals);
                break;
            case AnimatorParameterType::Int:
                switch (c.mode) {
                    case AnimatorConditionMode::Equals:
                        ok = v.integer == c.value.integer;
                        break;
                    case AnimatorConditionMode::NotEqual:
                        ok = v.integer != c.value.integer;
                        break;
                    case AnimatorConditionMode::Greater:
                        ok = v.integer > c.value.integer;
                        break;
                    case AnimatorConditionMode::Less:
                        ok = v.integer < c.value.integer;
                        break;
                    case AnimatorConditionMode::Set:
                        break;
                }
                break;
            case AnimatorParameterType::Float:
                switch (c.mode) {
                    case AnimatorConditionMode::Equals:
                        ok = v.number == c.value.number;
                        break;
                    case AnimatorConditionMode::NotEqual:
                        ok = v.number != c.value.number;
                        break;
                    case AnimatorConditionMode::Greater:
                        ok = v.number > c.value.number;
                        break;
                    case AnimatorConditionMode::Less:
                        ok = v.number < c.value.number;
                        break;
                    case AnimatorConditionMode::Set:
                        break;
                }
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::exitTimeReached(const AnimatorTransition& t, const AnimatorStateDef& s, float before,
                               float now) const {
    if (!t.hasExitTime) return true;
    const float e = t.exitTime;
    if (!s.loop) return now >= e;  // the state holds its end, so the time stays reached
    if (e >= 1.0f) return before < e && now >= e;  // past the first pass: once
    // Once per loop: the time passed e, e + 1, e + 2, ... during this frame.
    return std::floor(now - e) > std::floor(before - e);
}

void Animator::step(float deltaTime) {
    if (!data_) return;
    const float scaled = deltaTime * speed;
    for (int layer = 0; layer < layerCount(); ++layer) stepLayer(layer, scaled);
    if (clips_) clips_->apply(*this);
}

Animator::LayerPlayback Animator::playback(int layer) const {
    LayerPlayback p;
    if (layer < 0 || layer >= layerCount()) return p;
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    p.current = l.current;
    p.time = l.time;
    if (l.next >= 0) {
        p.next = l.next;
        p.nextTime = l.nextTime;
        p.weight = l.duration > 0.0f ? clamp01(l.elapsed / l.duration) : 1.0f;
        p.nextId = l.nextId;
    }
    return p;
}

void Animator::stepLayer(int layer, float scaledDelta) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    const AnimatorLayerDef& def = data_->layers[static_cast<std::size_t>(layer)];
    if (l.current < 0) return;
    const std::uint64_t hadCurrent = l.entered ? l.currentId : 0;
    if (!l.entered) enter(layer, l.current, l.time);  // the first frame enters the default state
    const std::uint64_t hadNext = l.next >= 0 ? l.nextId : 0;

    const AnimatorStateDef& cur = def.states[static_cast<std::size_t>(l.current)];
    const float before = l.time;
    l.time += scaledDelta * cur.speed / cur.length;
    if (l.next >= 0) {
        const AnimatorStateDef& nxt = def.states[static_cast<std::size_t>(l.next)];
        l.nextTime += scaledDelta * nxt.speed / nxt.length;
        l.elapsed += scaledDelta;
        if (l.elapsed >= l.duration) finishTransition(layer);
    } else {
        const AnimatorTransition* chosen = nullptr;
        for (const AnimatorTransition& t : def.anyStateTransitions) {
            if (t.to == l.current && !t.canTransitionToSelf) continue;
            if (exitTimeReached(t, cur, before, l.time) && conditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
        if (!chosen) {
            for (const AnimatorTransition& t : cur.transitions) {
                if (exitTimeReached(t, cur, before, l.time) && conditionsHold(t)) {
                    chosen = &t;
                    break;
                }
            }
        }
        if (chosen) take(layer, *chosen);
    }

    // Updates go to the states that were playing before this frame and still are; those entered
    // or left during it had their enter or exit instead.
    auto wasThere = [&](std::uint64_t id) {
        return id != 0 && (id == hadCurrent || id == hadNext);
    };
    if (l.current >= 0 && l.entered && wasThere(l.currentId)) callUpdate(layer, l.current, l.time);
    if (l.next >= 0 && wasThere(l.nextId)) callUpdate(layer, l.next, l.nextTime);
}

void Animator::play(const std::string& stateName, int layer, float normalizedTime) {
    const int state = layer >= 0 && layer < layerCount()
                          ? data_->layers[static_cast<std::size_t>(layer)].stateIndex(stateName)
                          : -1;
    if (state < 0) {
        warnOnce("s:" + std::to_string(layer) + ":" + stateName,
                 "no state \"" + stateName + "\" in layer " + std::to_string(layer));
        return;
    }
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    const bool keep = !(normalizedTime > -std::numeric_limits<float>::infinity());  // -inf or NaN
    cancelTransition(layer);
    if (keep && l.current == state) {
        if (!l.entered) enter(layer, state, l.time);
        return;
    }
    exitCurrent(layer);
    if (l.entered || l.next >= 0) return;  // a behaviour played a state during the exit
    enter(layer, state, keep ? 0.0f : normalizedTime);
}

}  // namespace engine
