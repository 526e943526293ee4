#pragma once
#include "platform/scene/ComponentRegistry.h"

// Adds the camera, the effect spawner and its particles to the registry.
void registerEffectComponents(engine::ComponentRegistry& registry);
