#pragma once
// Registers the classic menus' components, transitions and curtains.
namespace engine {
class ComponentRegistry;
}

void registerClassicComponents(engine::ComponentRegistry& registry);
