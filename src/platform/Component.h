#pragma once
// Base of every component. The hooks have empty bodies; the engine calls them in the order
// documented on Engine::frame.
#include <cstdint>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/Object.h"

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
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
};

}  // namespace engine

// The member templates above are defined at the end of GameObject.h.
#include "platform/GameObject.h"
