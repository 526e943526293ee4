#pragma once
// Base of every component. The hooks have empty bodies; the engine calls them in the order
// documented on Engine::frame.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace engine {

class FieldVisitor;
class GameObject;
class Transform;

class Component : public Object {
  public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool destroyPending() const { return destroyPending_; }

    // One description of the component's fields serves loading, saving and inspecting.
    // Overrides call the base class first so that fields come in declaration order.
    virtual void describe(FieldVisitor&) {}

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // The per-step hooks a class overrides, so that the frame loop calls only those: most
    // components of a level (sprites, outlines, platforms) have none. Learnt where the class is
    // known (GameObject::addComponent<T>, the registry's factories); a component made elsewhere
    // is called for all three.
    enum StepHooks : std::uint8_t { FixedUpdateHook = 1, UpdateHook = 2, LateUpdateHook = 4 };
    template <class T>
    void learnHooks() {
        hooks_ = stepHooksOf<T>();
    }
    std::uint8_t stepHooks() const { return hooks_; }

    // Runs the sequence now up to its first wait; it ends when this component is destroyed or its
    // object is deactivated.
    CoroutineId startCoroutine(Task task);
    void stopCoroutine(CoroutineId id);
    void stopAllCoroutines();

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

  private:
    friend class GameObject;
    friend class Engine;
    // A hook counts as overridden unless T is seen to inherit the empty one.
    template <class T>
    static constexpr std::uint8_t stepHooksOf() {
        using Empty = void (Component::*)();
        std::uint8_t h = 0;
        if constexpr (!requires { &T::fixedUpdate; })
            h |= FixedUpdateHook;
        else if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Empty>)
            h |= FixedUpdateHook;
        if constexpr (!requires { &T::update; })
            h |= UpdateHook;
        else if constexpr (!std::is_same_v<decltype(&T::update), Empty>)
            h |= UpdateHook;
        if constexpr (!requires { &T::lateUpdate; })
            h |= LateUpdateHook;
        else if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Empty>)
            h |= LateUpdateHook;
        return h;
    }

    GameObject* gameObject_ = nullptr;
    std::uint8_t hooks_ = FixedUpdateHook | UpdateHook | LateUpdateHook;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
};

}  // namespace engine

// The member templates above are defined at the end of GameObject.h.
#include "platform/core/GameObject.h"
