#pragma once
#include "platform/scene/ComponentRegistry.h"

// Adds the in-game canvases, their tweeners, state behaviours and button operations.
void registerInGameComponents(engine::ComponentRegistry& registry);
