/*
 * Creates a thrower's template object at the thrower's position and, as a second step, reports and
 * destroys one that lacks the wanted component.
 */
#include "runners/ThrownSpawn.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"

engine::GameObject* spawnAtThrower(engine::Component& thrower, const engine::TemplateRef& prefab) {
    // Returns before instantiate is reached, so a thrower without a template adds nothing to the
    // log here.
    if (prefab.empty()) return nullptr;
    return engine::instantiate(prefab.name, thrower.transform().position());  // logs a failure
}

void refuseThrown(engine::Component& thrower, const char* throwerType,
                  const engine::TemplateRef& prefab, const char* thrownType,
                  engine::GameObject* o) {
    engine::log().error(std::string(throwerType) + " " + thrower.gameObject()->name +
                        ": template \"" + prefab.name + "\" has no " + thrownType);
    engine::destroy(o);
}
