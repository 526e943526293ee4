#pragma once
// Shared set-up of the camera and effect tests: the component types, a flat platform and the
// registry, and stepping the engine by whole fixed steps.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/EffectComponents.h"
#include "runners/RunnerComponents.h"
#include "sim/EdgeOutline.h"
#include "sim/FunGridManager.h"
#include "sim/PlatformComponent.h"
#include "sim/SimComponents.h"

namespace effects_test {

inline void registerTypes() {
    auto& registry = engine::componentRegistry();
    engine::registerPlatformComponents(registry);
    registerSimComponents(registry);
    registerEffectComponents(registry);
    registerRunnerComponents(registry);  // the runner template
}

// A platform through the given local points, placed at the origin. Create every platform before
// the registry.
inline PlatformComponent* makePlatform(std::vector<engine::Vec2> points,
                                       std::vector<std::string> kinds = {}) {
    engine::GameObject* o = engine::createObject("Platform");
    o->addComponent<EdgeOutline>()->points = std::move(points);
    auto* p = o->addComponent<PlatformComponent>();
    p->kinds = std::move(kinds);
    return p;
}

inline void makeRegistry() {
    engine::createObject("Registry")->addComponent<FunGridManager>();
}

// Headless frames last 1/60 s, so a frame holds at most one fixed step of 0.02 s.
inline void runFixedSteps(engine::Engine& e, int steps) {
    const std::uint64_t target = e.time().fixedStepCount + static_cast<std::uint64_t>(steps);
    while (e.time().fixedStepCount < target) e.frame();
}

}  // namespace effects_test
