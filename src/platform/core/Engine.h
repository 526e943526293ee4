#pragma once
// The frame loop and the scene objects it drives.
//
// One frame, in this order:
//   1. the fixed steps that are due (each: pending start(), then every enabled fixedUpdate()),
//   2. input for the frame (the front end's hook), then the interface's share of it (layout,
//      pointer and key routing: EventSystem.h),
//   3. start() for components not yet started,
//   4. update(), then the tweens (animation/Tween.h),
//   5. sequences waiting for seconds, the next frame or a condition,
//   6. lateUpdate(),
//   7. drawing (the front end's hook), after a layout pass of the canvases,
//   8. sequences waiting for the end of the frame,
//   9. deferred destruction,
//  10. a pending scene load.
// Creating a component on an active object runs awake() and onEnable() at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {

struct BuiltObjects;

enum class LoadSceneMode { Single, Additive };

class Scene {
  public:
    explicit Scene(std::string sceneName) : name(std::move(sceneName)) {}
    std::string name;
    bool isLoaded = true;
};

// A scene loading in the background: it is parsed at once and activated at the end of the first
// frame in which allowSceneActivation is true.
struct AsyncSceneLoad {
    std::string sceneName;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;
    float progress = 0.0f;  // 0.9 while held back, 1 once activated
};

class Engine {
  public:
    explicit Engine(ClockMode clock = ClockMode::FixedFrames);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; one exists at a time. Inline: the track queries ask on every call.
    static Engine& get() { return *current_; }
    static bool exists() { return current_ != nullptr; }

    ClockMode clockMode() const { return clock_; }
    // Frames per second of the FixedFrames clock (60 unless a test asks for another display).
    void setFixedFrameRate(int perSecond) { fixedFrameRate_ = perSecond > 0 ? perSecond : 60; }
    Time& time() { return time_; }
    // The clocks in double precision, for deadlines that must not drift. In fixed frames the game
    // clock is computed from the frame count (since the last change of time scale), not summed.
    double gameClock() const { return clockScaled_; }
    double realClock() const { return clockUnscaled_; }
    // The time of the last fixed step (the game clock inside fixedUpdate).
    double fixedClock() const { return fixedClock_; }

    // One frame. Fixed frames always last 1/60 s (the argument is ignored); real-time frames the
    // given real seconds, at most time().maximumDeltaTime.
    void frame();
    void frame(double realSeconds);
    void runFrames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }

    std::function<void()> inputHook;  // step 2: the front end feeds the input state
    std::function<void()> drawHook;   // step 7: the front end draws the component state

    // Objects ------------------------------------------------------------------------------
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // Destroys the object with its children at the end of this frame, or after delay seconds.
    void destroy(GameObject* object, float delay = 0.0f);
    void destroy(Component* component, float delay = 0.0f);
    // Runs the destruction hooks now; the memory goes at the end of the frame.
    void destroyImmediate(GameObject* object);
    void dontDestroyOnLoad(GameObject* object);
    // Registers objects built outside the engine (the scene loader builds a whole hierarchy,
    // sets every field and resolves every reference first), in order, then runs awake() and
    // onEnable() on those active in the hierarchy. Parents come before their children.
    void adopt(std::vector<std::unique_ptr<GameObject>> built, Scene* scene = nullptr);

    // Every live object in creation order (children after the parents they were created with).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // An active object by name, or by a path from a root ("Level/Ground").
    GameObject* find(std::string_view nameOrPath) const;

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (!usable(*o, includeInactive)) continue;
            for (const auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get());
                    t && (includeInactive || c->enabled()) && !c->destroyPending())
                    return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (!usable(*o, includeInactive)) continue;
            for (const auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get());
                    t && (includeInactive || c->enabled()) && !c->destroyPending())
                    out.push_back(t);
        }
        return out;
    }

    Coroutines& coroutines() { return coroutines_; }

    // Scenes (SceneManager.cpp) ---------------------------------------------------------------
    // Where scenes/ and templates/ are found.
    void setDataDir(std::string dir) { dataDir_ = std::move(dir); }
    const std::string& dataDir() const { return dataDir_; }
    // What a new engine starts with (empty in the programs, which find theirs at run time; the
    // tests set the checkout's).
    static void setDefaultDataDir(std::string dir);
    static const std::string& defaultDataDir();
    // Asks for a load at the end of this frame. An unknown or broken scene is logged as an error
    // and leaves the current scenes as they are.
    void loadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    void unloadScene(const std::string& name);
    // Loads at once (start-up, tests, the simulator); false with a message naming the file and
    // the JSON path when the scene is broken, in which case nothing is changed.
    bool loadSceneNow(const std::string& name, LoadSceneMode mode, std::string* error);
    Scene* activeScene() const { return activeScene_; }
    Scene* sceneByName(const std::string& name) const;
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* createScene(const std::string& name);
    void setActiveScene(Scene* scene) { activeScene_ = scene; }
    // Adopts objects already built by buildScene() as the scene `name` (what loadSceneNow does
    // after building). Roots the file marks "keep" are kept across loads.
    void activateBuiltScene(const std::string& name, BuiltObjects built, LoadSceneMode mode);

    // What the run went through, for reports: every scene activated, in order, and every load
    // asked for (loadScene, loadSceneAsync) with the button clicked last before it since the
    // scene in force was activated ("" when none).
    struct SceneRequest {
        std::string scene;
        std::string button;
        std::uint64_t frame = 0;
    };
    const std::vector<std::string>& scenesEntered() const { return scenesEntered_; }
    const std::vector<SceneRequest>& sceneRequests() const { return sceneRequests_; }

  private:
    static inline Engine* current_ = nullptr;
    friend class GameObject;
    friend class Component;
    static bool usable(const GameObject& o, bool includeInactive) {
        return o.alive() && !o.destroyPending() && (includeInactive || o.activeInHierarchy());
    }
    void step(double unscaledDelta);
    void runFixedStep();
    void runPendingStarts();
    template <class Hook>
    void forEachActive(std::uint8_t which, Hook hook);
    template <class Hook>
    static void visitComponents(GameObject& o, std::uint8_t which, Hook& hook);
    // A registered object's components gained these step hooks.
    void hooksGained(GameObject& o, std::uint8_t gained);
    void rebuildHooked();
    void queueStart(Component& c);
    void destroyHierarchyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    void runDelayedDestroys();
    void collectDestroyed();
    void applyPendingSceneLoads();
    void unloadSceneObjects(Scene* scene);

    struct DelayedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double at = 0.0;  // game clock
    };

    // toDecimalDouble of a value that seldom changes (the time scale, the fixed step), kept
    // between frames: the conversion goes through text.
    struct DecimalOf {
        std::uint32_t bits = 0;
        double value = 0.0;
        bool known = false;
        double operator()(float v);
    };

    ClockMode clock_;
    int fixedFrameRate_ = 60;
    Time time_;
    DecimalOf scaleDecimal_;
    DecimalOf fixedDeltaDecimal_;
    double clockScaled_ = 0.0;  // game clock kept in double so rounding never accumulates
    double clockUnscaled_ = 0.0;
    double fixedClock_ = 0.0;
    // Fixed frames: game clock = scaledBase_ + frames since scaledBaseFrame_ * scale / 60.
    double scaledBase_ = 0.0;
    std::uint64_t scaledBaseFrame_ = 0;
    float clockScale_ = 1.0f;
    // Fixed steps: fixedClock_ = fixedBase_ + fixedBaseSteps_ * fixedDelta_.
    double fixedBase_ = 0.0;
    std::uint64_t fixedBaseSteps_ = 0;
    double fixedDelta_ = 0.0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Per step hook (fixed, update, late), the objects whose components have it, in the order of
    // objects_: a pass visits those instead of every object.
    std::vector<GameObject*> hooked_[3];
    int passesRunning_ = 0;
    bool hookedStale_ = false;       // an object gained a hook during a pass
    std::uint64_t compactions_ = 0;  // times objects_ was compacted
    std::vector<Ref<Component>> pendingStart_;
    std::vector<DelayedDestroy> delayed_;
    bool anyDestroyed_ = false;
    // What destroy() marked this frame, so that the end of the frame need not look at every
    // object; the objects that lost a component; and the first slot of the object list that a
    // destroyed object left (the list is compacted from there).
    std::vector<Ref<GameObject>> doomedObjects_;
    std::vector<Ref<Component>> doomedComponents_;
    std::vector<Ref<GameObject>> lostComponents_;
    std::size_t firstDeadSlot_ = static_cast<std::size_t>(-1);
    Coroutines coroutines_;

    std::string dataDir_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* keptScene_ = nullptr;  // objects kept across loads
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncSceneLoad> async;
    };
    std::vector<PendingLoad> pendingLoads_;
    std::vector<std::string> pendingUnloads_;
    std::vector<std::string> scenesEntered_;
    std::vector<SceneRequest> sceneRequests_;
    void noteRequest(const std::string& name);
    friend class SceneLoader;
};

// Shorthands for game code.
inline GameObject* createObject(std::string name, Transform* parent = nullptr) {
    return Engine::get().createObject(std::move(name), parent);
}
inline void destroy(GameObject* object, float delay = 0.0f) {
    Engine::get().destroy(object, delay);
}
template <class T>
T* findObjectOfType(bool includeInactive = false) {
    return Engine::get().findObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    return Engine::get().findObjectsOfType<T>(includeInactive);
}

}  // namespace engine
