#pragma once
// The component types of the runners and their input, by the names scene files give them.
#include "platform/scene/ComponentRegistry.h"

void registerRunnerComponents(engine::ComponentRegistry& registry);
