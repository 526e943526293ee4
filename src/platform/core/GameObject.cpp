/*
 * Keeps component hooks in step with whether an object is active in its hierarchy. Adding a
 * component, switching activeSelf_ or changing parent leads to activateComponent or
 * refreshActiveInHierarchy, which compare the stored flags with the new state and call awake,
 * onEnable or onDisable on a change. Until registered_ is set, the flags are kept up to date but
 * none of these hooks run.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace engine {

GameObject::~GameObject() {
    // Children are owned by the engine's list; only unhook the links that point here.
    if (transform_.parent_) transform_.parent_->detachChild(&transform_);
    for (Transform* child : transform_.children_) child->parent_ = nullptr;
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    // Bits new to this object: with stepHooks_ at 0b01 and hooks_ at 0b11, gained is 0b10, so the
    // engine is told of that bit alone.
    const std::uint8_t gained = raw->hooks_ & ~stepHooks_;
    stepHooks_ |= raw->hooks_;
    if (registered_ && gained) Engine::get().hooksGained(*this, gained);
    components_.push_back(std::move(component));
    if (registered_ && activeInHierarchy_) activateComponent(*raw);
    return raw;
}

void GameObject::activateComponent(Component& c) {
    if (c.destroyPending_) return;
    if (!c.awoken_) {
        // Set before the call, so that an awake which toggles the object's active state does not
        // run awake again.
        c.awoken_ = true;
        c.awake();
    }
    // awake may have deactivated the object or disabled the component
    if (c.enabled_ && !c.enableCalled_ && activeInHierarchy_) {
        c.enableCalled_ = true;
        c.onEnable();
        if (!c.started_ && Engine::exists()) Engine::get().queueStart(c);
    }
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::parentChanged() {
    // A child lives in its parent's scene, so that unloading the scene takes it along.
    const Transform* p = transform_.parent();
    if (registered_ && p && p->gameObject()->scene_ && p->gameObject()->scene_ != scene_) {
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->scene_ = p->gameObject()->scene_;
            for (Transform* c : o->transform_.children_) stack.push_back(c->gameObject_);
        }
    }
    refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
    const Transform* p = transform_.parent();
    const bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    // Children derive their state from this flag, so an unchanged result ends the walk here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (registered_) {
        // Index loops: a hook may add components or children.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (now) {
                activateComponent(c);
            } else {
                // Pairs onDisable with an earlier onEnable; coroutines are stopped even on a
                // component that was not enabled.
                if (c.enableCalled_) {
                    c.enableCalled_ = false;
                    c.onDisable();
                }
                c.stopAllCoroutines();
            }
        }
    }
    for (std::size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->gameObject_->refreshActiveInHierarchy();
}

}  // namespace engine
