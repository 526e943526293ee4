#pragma once
// The splash, the menu camera and its flights, the intro gate and the track-built menu's zones.
namespace engine {
class ComponentRegistry;
}

void registerSplashComponents(engine::ComponentRegistry& registry);
