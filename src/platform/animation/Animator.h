#pragma once
// Animation state machines. A controller is data (data/animators/NAME.json); an Animator runs one
// for its object; state behaviours hear a state's enter, update and exit.
//
//   { "parameters": [ { "name": "show", "type": "bool", "default": false },
//                     { "name": "hit", "type": "trigger" },                 // also "int", "float"
//                     { "name": "score", "type": "int", "default": 0 } ],
//     "layers": [ { "name": "Base", "defaultState": "idle",                // default: the first
//       "states": [ { "name": "idle", "length": 1.0, "loop": true, "speed": 1.0,
//                     "behaviours": [ "GameMenuOn" ] }, ... ],
//       "transitions": [ { "from": "idle", "to": "out",                    // or "from": "any"
//                          "conditions": [ { "parameter": "hit" },
//                                          { "parameter": "show", "value": false },
//                                          { "parameter": "score", "mode": "greater", "value": 3 }
//                                          ],
//                          "hasExitTime": true, "exitTime": 0.9, "duration": 0, "offset": 0,
//                          "canTransitionToSelf": false }, ... ] } ] }
//
// Condition modes: triggers "set" (the default); flags "equals" (the default) or "notEqual";
// integers and floats "equals", "notEqual", "greater", "less". A transition needs an exit time, a
// condition, or both. Length and duration are seconds at speed 1; exit time and offset are
// normalised (1 = one pass through the state).
//
// Each frame (update) every layer advances by deltaTime x speed x the state's speed, then at most
// one transition is taken: the "any" transitions first, then the current state's, in the order
// listed, the first whose exit time and conditions all hold. Taking it uses up the triggers it
// tests. A looping state reaches an exit time below 1 once per loop; a state that does not loop
// holds its end, so its exit time stays reached. With a duration the old state stays current
// (and keeps playing) until the duration has passed; the new one is entered at once.
//
// A state may carry a "clip" (AnimationClip.h): an object written in place, or the name of
// animators/clips/NAME.json beside the controller. After each step the clips of the states
// playing are written into the properties they key.
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class Animator;
struct AnimationClip;
class ClipPlayer;

struct AnimatorStateInfo {
    std::string name;             // "" when the layer has no state
    float normalizedTime = 0.0f;  // passes through the state: grows past 1 when it loops,
                                  // holds at 1 when it does not
    float length = 0.0f;          // seconds at speed 1
    bool loop = false;
    float speed = 1.0f;  // the state's own multiplier
    bool isName(std::string_view n) const { return name == n; }
};

// Attached to a state: by name in the controller data, or from code with Animator::addBehaviour.
// Every Animator gets its own instances.
class StateMachineBehaviour {
  public:
    virtual ~StateMachineBehaviour() = default;
    virtual void onStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    // Each frame between the frame of the enter and that of the exit.
    virtual void onStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void onStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

// The behaviour types a controller file may name.
class StateMachineBehaviourRegistry {
  public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    template <class T>
    void add(const std::string& name) {
        add(name, [] { return std::make_unique<T>(); });
    }
    void add(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }
    bool has(const std::string& name) const { return factories_.count(name) > 0; }
    std::unique_ptr<StateMachineBehaviour> create(const std::string& name) const;

  private:
    std::map<std::string, Factory> factories_;
};

StateMachineBehaviourRegistry& behaviourRegistry();

enum class AnimatorParameterType { Trigger, Bool, Int, Float };
enum class AnimatorConditionMode { Set, Equals, NotEqual, Greater, Less };

struct AnimatorValue {
    bool flag = false;  // triggers and flags
    int integer = 0;
    float number = 0.0f;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    AnimatorValue defaultValue;
};

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::Set;
    AnimatorValue value;
};

struct AnimatorTransition {
    int from = -1;  // state index, -1 for any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;             // seconds
    float offset = 0.0f;               // normalised start time in the new state
    bool canTransitionToSelf = false;  // "any" transitions only
};

struct AnimatorStateDef {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    float speed = 1.0f;
    std::vector<std::string> behaviours;
    std::vector<AnimatorTransition> transitions;  // from this state
    std::shared_ptr<const AnimationClip> clip =
        nullptr;  // keyed properties (AnimationClip.h), or none
};

struct AnimatorLayerDef {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    int stateIndex(std::string_view stateName) const;
};

class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDef> layers;

    int parameterIndex(std::string_view parameterName) const;

    // Parses a controller; source names it in errors, which give the JSON path of the fault.
    static std::shared_ptr<const AnimatorController> parse(const std::string& text,
                                                           const std::string& source,
                                                           std::string& error);
    static std::shared_ptr<const AnimatorController> loadFile(const std::string& path,
                                                              std::string& error);
    // data/animators/NAME.json of the running engine's data folder, read once per process state;
    // later asks for a broken one get nullptr and the same error, with fresh set false.
    static std::shared_ptr<const AnimatorController> named(const std::string& controllerName,
                                                           std::string& error,
                                                           bool* fresh = nullptr);
    static std::string pathOf(const std::string& controllerName);
};

class Animator : public Component {
  public:
    Animator();
    ~Animator() override;

    std::string controller;  // name of data/animators/NAME.json
    float speed = 1.0f;      // playback speed of every layer

    void describe(FieldVisitor& v) override;
    void awake() override;
    void update() override;

    // Loads data/animators/NAME.json and starts every layer in its default state. False (and an
    // error in the log) when it cannot be loaded; the animator then has no states.
    bool loadController(const std::string& controllerName);
    void setController(std::shared_ptr<const AnimatorController> data);
    const AnimatorController* controllerData() const { return data_.get(); }

    // Advances the layers by deltaTime x speed and takes the transitions due (update() does this
    // with the frame time).
    void step(float deltaTime);

    // Unknown parameters, or a parameter of another type, log a warning once per name and are
    // ignored (the getters answer false or 0).
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setBool(const std::string& name, bool value);
    void setInteger(const std::string& name, int value);
    void setFloat(const std::string& name, float value);
    bool getBool(const std::string& name) const;  // also reads whether a trigger is set
    int getInteger(const std::string& name) const;
    float getFloat(const std::string& name) const;
    bool hasParameter(const std::string& name) const;

    // Makes stateName the current state of the layer at once (ending a transition in progress),
    // at the given normalised time. Without a time a state that is already current keeps
    // playing and another one starts at 0. An unknown state logs a warning and does nothing.
    void play(const std::string& stateName, int layer = 0,
              float normalizedTime = -std::numeric_limits<float>::infinity());

    int layerCount() const { return static_cast<int>(layers_.size()); }
    AnimatorStateInfo currentStateInfo(int layer = 0) const;
    // The state a transition with a duration goes to, while it lasts; an empty info otherwise.
    AnimatorStateInfo nextStateInfo(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    // Where a layer is, for the clips: the current state and its raw normalised time, and while a
    // transition with a duration lasts its target, time and weight (0..1 through the duration).
    struct LayerPlayback {
        int current = -1;
        float time = 0.0f;
        int next = -1;
        float nextTime = 0.0f;
        float weight = 0.0f;
        std::uint64_t nextId = 0;  // tells one run of a transition from the next
    };
    LayerPlayback playback(int layer) const;
    bool isInState(std::string_view stateName, int layer = 0) const;

    // Attaches a behaviour from code; nullptr (and a warning) when the state does not exist.
    StateMachineBehaviour* addBehaviour(const std::string& stateName,
                                        std::unique_ptr<StateMachineBehaviour> behaviour,
                                        int layer = 0);
    template <class T, class... Args>
    T* addBehaviour(const std::string& stateName, int layer = 0, Args&&... args) {
        return static_cast<T*>(
            addBehaviour(stateName, std::make_unique<T>(std::forward<Args>(args)...), layer));
    }
    // The first behaviour of type T on any state of any layer.
    template <class T>
    T* getBehaviour() const {
        for (const auto& layer : behaviours_)
            for (const auto& state : layer)
                for (const auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

  private:
    struct Layer {
        int current = -1;
        float time = 0.0f;  // normalised, not held at 1 (exit times above 1 need the overshoot)
        int next = -1;      // target of a transition with a duration
        float nextTime = 0.0f;
        float elapsed = 0.0f;
        float duration = 0.0f;
        bool entered = false;  // the current state's enter has run
        // Each enter gives the state instance a new id, so a frame can tell a state that was
        // there all along from one entered (or re-entered) during it.
        std::uint64_t currentId = 0;
        std::uint64_t nextId = 0;
    };

    const AnimatorParameter* parameter(const std::string& name, AnimatorParameterType type,
                                       bool allowTrigger = false) const;
    void warnOnce(const std::string& key, const std::string& text) const;
    AnimatorStateInfo info(int layer, int state, float time) const;
    void stepLayer(int layer, float scaledDelta);
    bool conditionsHold(const AnimatorTransition& t) const;
    bool exitTimeReached(const AnimatorTransition& t, const AnimatorStateDef& s, float before,
                         float now) const;
    void take(int layer, const AnimatorTransition& t);
    void enter(int layer, int state, float time);
    void exitCurrent(int layer);
    void cancelTransition(int layer);
    void finishTransition(int layer);
    void callEnter(int layer, int state, float time);
    void callExit(int layer, int state, float time);
    void callUpdate(int layer, int state, float time);

    std::shared_ptr<const AnimatorController> data_;
    std::vector<AnimatorValue> values_;
    std::vector<Layer> layers_;
    // [layer][state] -> behaviours
    std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>> behaviours_;
    std::uint64_t nextInstanceId_ = 1;
    std::unique_ptr<ClipPlayer> clips_;  // when any state carries a clip
    int callbackDepth_ = 0;
    mutable std::set<std::string> warned_;
};

}  // namespace engine
