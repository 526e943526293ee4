#pragma once
// The component types of the engine layer, by the names scene files give them.
#include "platform/scene/ComponentRegistry.h"

namespace engine {

void registerPlatformComponents(ComponentRegistry& registry);

}  // namespace engine
