#pragma once
#include "platform/scene/ComponentRegistry.h"

// Adds the scorekeeper, the level frame, the record marker and the start-up choice to the
// registries (the state behaviour goes to the animators' registry).
void registerLevelComponents(engine::ComponentRegistry& registry);
