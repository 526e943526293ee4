/*
 * Drives layered state machines from shared read-only controller data, with the changing part
 * (parameter values, layer positions, behaviour instances) kept in each Animator. setController
 * sizes that part to fit the data, so it must run before a step has any effect. Each step advances
 * a layer's time, picks or finishes a transition, then sends updates; the clips are applied once
 * the layers are done. Behaviours run in the middle of this and may call play, so the code stores
 * layer state before calling out and checks it again afterwards. Instance ids tell a state that
 * kept playing from one entered again.
 */
#include "platform/animation/Animator.h"

#include <cmath>
#include <cstdint>

#include "platform/animation/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Reset.h"
#include "platform/core/Time.h"
#include "platform/scene/Fields.h"

namespace engine {

// Registry --------------------------------------------------------------------------------------

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::create(
    const std::string& name) const {
    // An unregistered name gives nullptr, which setController skips without a message.
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

// The registry is built on the first call, so code that registers types during static
// initialisation finds it ready whatever the order of the source files.
StateMachineBehaviourRegistry& behaviourRegistry() {
    static StateMachineBehaviourRegistry instance;
    return instance;
}

// Controller data -------------------------------------------------------------------------------

int AnimatorLayerDef::stateIndex(std::string_view stateName) const {
    // A linear search: with duplicate names the first state wins, and -1 means not found.
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// The index returned also addresses values_, which setController fills in the same order as
// parameters.
int AnimatorController::parameterIndex(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

// Animator --------------------------------------------------------------------------------------

namespace {
std::string ownerName(const Component& c) {
    return c.gameObject() ? c.gameObject()->name : "?";
}
}  // namespace

// Constructor and destructor are defined here because the header only forward-declares ClipPlayer,
// and destroying a unique_ptr needs the complete type.
Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("controller", controller);
    v.field("speed", speed);
}

// A controller already given through setController stays in place; the name is loaded only when
// there is no data yet.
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

// Rebuilds all per-animator state for the new data; null leaves no layers, so step does nothing
// and the state queries answer empty. No behaviour is called here: the old states get no exit, and
// the default states get their enter in the first step.
void Animator::setController(std::shared_ptr<const AnimatorController> data) {
    // Going on would destroy the behaviour whose method is running, along with the list that
    // callEnter, callExit or callUpdate is iterating.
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
    // Warnings already given start afresh, since a name missing from the old controller may mean
    // something else in the new one.
    warned_.clear();
    clips_.reset();
    if (!data_) return;
    // One player serves the whole animator, made at the first state that has a clip; without
    // clips, step skips that work.
    for (const auto& layer : data_->layers)
        for (const auto& state : layer.states)
            if (state.clip && !clips_) clips_ = std::make_unique<ClipPlayer>();
    for (const auto& p : data_->parameters) values_.push_back(p.defaultValue);
    layers_.resize(data_->layers.size());
    behaviours_.resize(data_->layers.size());
    for (std::size_t l = 0; l < data_->layers.size(); ++l) {
        const AnimatorLayerDef& def = data_->layers[l];
        // entered stays false, which is how stepLayer and play know that this state's enter is
        // still owed.
        layers_[l].current = def.defaultState;
        layers_[l].currentId = nextInstanceId_++;
        // The outer two levels keep this size until the next setController, so a reference to one
        // state's list stays valid while behaviours run.
        behaviours_[l].resize(def.states.size());
        for (std::size_t s = 0; s < def.states.size(); ++s)
            for (const std::string& type : def.states[s].behaviours)
                if (auto b = behaviourRegistry().create(type))
                    behaviours_[l][s].push_back(std::move(b));
    }
}

// Parameters -------------------------------------------------------------------------------------

void Animator::warnOnce(const std::string& key, const std::string& text) const {
    // insert reports true only for a key not seen before, so a call repeated each frame logs one
    // line. Key prefixes keep the kinds of warning apart: a name can be reported both as missing
    // and as wrongly typed.
    if (warned_.insert(key).second) log().warning("Animator (" + ownerName(*this) + "): " + text);
}

// Finds a parameter and checks its type for the setters and getters below. The pointer goes into
// data_->parameters and lasts as long as that controller. allowTrigger lets getBool read a
// trigger, while setBool still refuses one.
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
// Turns the pointer from parameter() back into an index by subtraction, so p must point into this
// same controller's vector.
std::size_t indexOf(const AnimatorController& c, const AnimatorParameter* p) {
    return static_cast<std::size_t>(p - c.parameters.data());
}
}  // namespace

// The flag stays set across frames until a transition testing it is taken or resetTrigger clears
// it.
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

// Reading a trigger here does not use it up.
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

// Unlike the getters, this asks without logging a warning, so it suits optional parameters.
bool Animator::hasParameter(const std::string& name) const {
    return data_ && data_->parameterIndex(name) >= 0;
}

// States -----------------------------------------------------------------------------------------

AnimatorStateInfo Animator::info(int layer, int state, float t) const {
    // A state of -1 gives the empty info, which is how nextStateInfo answers outside a transition.
    // The layer is not checked here; callers pass a valid one.
    AnimatorStateInfo out;
    if (!data_ || state < 0) return out;
    const AnimatorStateDef& s =
        data_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    out.name = s.name;
    out.length = s.length;
    out.loop = s.loop;
    out.speed = s.speed;
    // Only the reported time is held: at 1.3 a state that does not loop reports 1 and a looping
    // one 1.3, while the layer keeps 1.3 in both cases.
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

// next is set only by transitions with a duration; one without a duration switches within a single
// call and does not show here.
bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

// During a transition this still matches the old state, since the target becomes current in
// finishTransition.
bool Animator::isInState(std::string_view stateName, int layer) const {
    if (layer < 0 || layer >= layerCount()) return false;
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    return l.current >= 0 && data_->layers[static_cast<std::size_t>(layer)]
                                     .states[static_cast<std::size_t>(l.current)]
                                     .name == stateName;
}

// Attaching does not call onStateEnter, even if the state is already playing. The animator owns
// the behaviour; the returned pointer stays valid until the controller is replaced or the animator
// destroyed.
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
    // A count and not a flag, because callbacks nest: an enter that calls play runs an exit and
    // another enter before it returns.
    ++callbackDepth_;
    const auto& list =
        behaviours_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->onStateEnter(*this, info(layer, state, t), layer);
    --callbackDepth_;
}

// The time is passed in because callers have already altered the layer by now, so it may no longer
// hold the state being left.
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
    // A new id even when the same state is entered again, so stepLayer does not take the restarted
    // state for the one that was playing before.
    l.currentId = nextInstanceId_++;
    callEnter(layer, state, t);
}

// Clearing entered before the callback makes the exit run once: a play called from onStateExit
// comes back here, finds it false and goes straight on to enter its own state. Callers then see
// entered true and know they were overtaken.
void Animator::exitCurrent(int layer) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (l.current < 0 || !l.entered) return;
    const int state = l.current;
    l.entered = false;
    callExit(layer, state, l.time);
}

// The target had its enter when the transition began, so dropping it owes it an exit. next is
// cleared first, so a play from that exit does not cancel the same target twice.
void Animator::cancelTransition(int layer) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (l.next < 0) return;
    const int state = l.next;
    const float t = l.nextTime;
    l.next = -1;
    callExit(layer, state, t);
}

// Copies the target out of the layer before running the old state's exit, because a play in that
// exit can overwrite those fields. With next already -1, such a play does not send the target its
// exit, so it is sent here.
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
    // Keeping the id from the start of the transition lets the target receive its update in this
    // very frame, with no gap.
    l.currentId = id;
}

// Starts a chosen transition. Triggers are cleared before any behaviour runs, so one set again
// from an exit or enter survives for a later transition.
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
    // The old state stays current and gets no exit yet. The fields are filled before the enter
    // callback, so a behaviour asking isInTransition or nextStateInfo there gets the right answer,
    // and a play from it can cancel this transition.
    l.next = t.to;
    l.nextTime = t.offset;
    l.elapsed = 0.0f;
    l.duration = t.duration;
    l.nextId = nextInstanceId_++;
    callEnter(layer, t.to, t.offset);
}

// All conditions must hold, and an empty list holds, which lets a transition depend on its exit
// time alone.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const auto i = static_cast<std::size_t>(c.parameter);
        const AnimatorValue& v = values_[i];
        bool ok = false;
        switch (data_->parameters[i].type) {
            // A trigger ignores the condition's mode and value; being set is the whole test.
            case AnimatorParameterType::Trigger:
                ok = v.flag;
                break;
            case AnimatorParameterType::Bool:
                // Compares two truths: whether the values match, and whether a match is wanted. A
                // flag that is true, tested as notEqual to false, gives false == false, so it
                // holds.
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
                    // Set has no meaning for a number: ok stays false and the transition is not
                    // taken.
                    case AnimatorConditionMode::Set:
                        break;
                }
                break;
            case AnimatorParameterType::Float:
                switch (c.mode) {
                    // Floats are compared exactly, so a value reached by arithmetic may miss
                    // equality by a rounding step.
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

// before and now are the state's raw normalised times on either side of this frame's advance; the
// tests for looping states depend on that pair to see a crossing.
bool Animator::exitTimeReached(const AnimatorTransition& t, const AnimatorStateDef& s, float before,
                               float now) const {
    if (!t.hasExitTime) return true;
    const float e = t.exitTime;
    if (!s.loop) return now >= e;  // the state holds its end, so the time stays reached
    // For an exit time of 1.5, a frame from 1.4 to 1.6 passes and later frames do not, even if the
    // conditions come to hold only then. Below 1, the floors count crossings: with 0.9, going from
    // 1.85 to 1.95 gives floor(1.05) = 1 against floor(0.95) = 0, so it passes; from 1.95 to 2.05
    // both are 1.
    if (e >= 1.0f) return before < e && now >= e;  // past the first pass: once
    // Once per loop: the time passed e, e + 1, e + 2, ... during this frame.
    return std::floor(now - e) > std::floor(before - e);
}

void Animator::step(float deltaTime) {
    if (!data_) return;
    const float scaled = deltaTime * speed;
    // Layers run in order, so a behaviour called from layer 0 can set a parameter that layer 1
    // tests in the same step.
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
        // The weight follows elapsed seconds: 0.2 into a duration of 0.5 gives 0.4.
        p.weight = l.duration > 0.0f ? clamp01(l.elapsed / l.duration) : 1.0f;
        p.nextId = l.nextId;
    }
    return p;
}

void Animator::stepLayer(int layer, float scaledDelta) {
    // This reference stays valid through the callbacks below, since layers_ is resized only in
    // setController, which refuses to run during them.
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    const AnimatorLayerDef& def = data_->layers[static_cast<std::size_t>(layer)];
    if (l.current < 0) return;
    // Ids are noted before anything changes. Zero stands for nothing playing, as real ids start at
    // 1, so a default state entered just below gets no update this frame.
    const std::uint64_t hadCurrent = l.entered ? l.currentId : 0;
    if (!l.entered) enter(layer, l.current, l.time);  // the first frame enters the default state
    const std::uint64_t hadNext = l.next >= 0 ? l.nextId : 0;

    // Read after the enter above, whose behaviour may have played another state.
    const AnimatorStateDef& cur = def.states[static_cast<std::size_t>(l.current)];
    const float before = l.time;
    // Seconds become passes through the state: 0.1 s at state speed 2 and length 0.5 adds 0.4.
    l.time += scaledDelta * cur.speed / cur.length;
    if (l.next >= 0) {
        const AnimatorStateDef& nxt = def.states[static_cast<std::size_t>(l.next)];
        l.nextTime += scaledDelta * nxt.speed / nxt.length;
        // Elapsed time follows the animator's speed but not the states' own, so the duration is
        // the same however fast either state plays.
        l.elapsed += scaledDelta;
        // While a transition runs no other is considered, and the frame that finishes it takes no
        // new one either.
        if (l.elapsed >= l.duration) finishTransition(layer);
    } else {
        const AnimatorTransition* chosen = nullptr;
        for (const AnimatorTransition& t : def.anyStateTransitions) {
            // Without this, an "any" transition whose conditions stay true would restart its own
            // target again and again.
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
    // next is read again after the current state's update, which may have played a state and so
    // cancelled the transition.
    if (l.next >= 0 && wasThere(l.nextId)) callUpdate(layer, l.next, l.nextTime);
}

// Forces a state without testing transitions or using up triggers. It is also the call behaviours
// make from their callbacks, so each step below allows for being nested inside an exit or enter.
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
    // Done before the test for an already current state, so playing the old state in
    // mid-transition drops the target and lets the old one carry on from its present time.
    cancelTransition(layer);
    if (keep && l.current == state) {
        // The default state before the first step: its enter runs now, and stepLayer will not
        // repeat it.
        if (!l.entered) enter(layer, state, l.time);
        return;
    }
    exitCurrent(layer);
    if (l.entered || l.next >= 0) return;  // a behaviour played a state during the exit
    // An explicit time restarts even the current state: asking for 0.25 sends it an exit, then an
    // enter at 0.25.
    enter(layer, state, keep ? 0.0f : normalizedTime);
}

}  // namespace engine
