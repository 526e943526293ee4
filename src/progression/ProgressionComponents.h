#pragma once
#include "platform/scene/ComponentRegistry.h"

// Adds the component types of progress, settings and texts to the registry.
void registerProgressionComponents(engine::ComponentRegistry& registry);
