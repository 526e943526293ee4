#pragma once
// The track simulation's component types, by class name, for scene files.
#include "platform/scene/ComponentRegistry.h"

void registerSimComponents(engine::ComponentRegistry& registry);
