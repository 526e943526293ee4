#pragma once
#include "platform/scene/ComponentRegistry.h"

// Adds the component types of the presentation layer to the registry.
void registerPresentationComponents(engine::ComponentRegistry& registry);
