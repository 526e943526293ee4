#pragma once
// Registers the older in-game interface's component types and operations.
namespace engine {
class ComponentRegistry;
}

void registerLegacyComponents(engine::ComponentRegistry& registry);
