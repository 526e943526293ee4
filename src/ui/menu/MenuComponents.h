#pragma once
#include "platform/scene/ComponentRegistry.h"

// Adds the component types, state behaviours and operations of the main menu and of the
// tutorial's prompts to the registries.
void registerMenuComponents(engine::ComponentRegistry& registry);
