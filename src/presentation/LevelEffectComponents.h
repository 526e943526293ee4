#pragma once
#include "platform/scene/ComponentRegistry.h"

// Adds the level's visual effects (bloom flicker, wipes, fades, water, the frame-rate guard and
// the small followers) to the registry, with the operations scenes bind to them.
void registerLevelEffectComponents(engine::ComponentRegistry& registry);
