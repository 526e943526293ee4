#pragma once
#include "platform/ComponentRegistry.h"

// Adds the camera, the effect spawner and its particles to the registry.
void registerEffectComponents(engine::ComponentRegistry& registry);
