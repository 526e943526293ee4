#pragma once
// What the throwers share: the thrown object is a template spawned at the thrower, and it must
// carry the component that flies it. A template without one is an error in the scene: logged
// and removed, so nothing half-made is left in the level.
#include "platform/core/GameObject.h"
#include "platform/scene/Fields.h"

// The template's object at the thrower's position; null when it could not be made (logged).
engine::GameObject* spawnAtThrower(engine::Component& thrower, const engine::TemplateRef& prefab);
void refuseThrown(engine::Component& thrower, const char* throwerType,
                  const engine::TemplateRef& prefab, const char* thrownType, engine::GameObject* o);

template <class Thrown>
Thrown* spawnThrown(engine::Component& thrower, const char* throwerType,
                    const engine::TemplateRef& prefab, const char* thrownType) {
    engine::GameObject* o = spawnAtThrower(thrower, prefab);
    if (!o) return nullptr;
    Thrown* thrown = o->getComponent<Thrown>();
    if (!thrown) refuseThrown(thrower, throwerType, prefab, thrownType, o);
    return thrown;
}
