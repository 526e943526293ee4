/*
 * Forwards a component's calls to its object and to the engine's coroutine runner, and turns
 * changes of the enabled flag into activation or onDisable().
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyPending_;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, but no hook runs here unless the object is registered and
    // active.
    if (!gameObject_ || !gameObject_->registered_ || !gameObject_->activeInHierarchy()) return;
    if (enabled) {
        gameObject_->activateComponent(*this);
    } else if (enableCalled_) {
        // Only a component whose onEnable() ran gets here, which keeps the two hooks paired.
        enableCalled_ = false;
        onDisable();
    }
}

// Returns 0, an id no sequence has, when nothing was started.
CoroutineId Component::startCoroutine(Task task) {
    // A sequence cannot run on an inactive object, as in the engines this layer imitates.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !Engine::exists()) return 0;
    return Engine::get().coroutines().start(this, std::move(task));
}

void Component::stopCoroutine(CoroutineId id) {
    if (Engine::exists()) Engine::get().coroutines().stop(id);
}

void Component::stopAllCoroutines() {
    if (Engine::exists()) Engine::get().coroutines().stopOwnedBy(this);
}

}  // namespace engine
