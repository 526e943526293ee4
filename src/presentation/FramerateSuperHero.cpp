#include "presentation/FramerateSuperHero.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Bloom.h"
#include "platform/media/Rendering.h"
#include "platform/scene/Fields.h"

void FramerateSuperHero::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("FPSlimit", FPSlimit);
    v.field("showFPS", showFPS);
    v.field("deactivate1", deactivate1);
    v.field("deactivate2", deactivate2);
    v.field("deactivate3", deactivate3);
}

void FramerateSuperHero::fixedUpdate() {
    ++fixedUpdateCount;
    // The frame's clock: steps that catch up within one slow frame share it.
    const auto now = static_cast<float>(engine::Engine::get().gameClock());
    timeSinceLastFixedUpdateTime = now - lastFixedUpdateTime;
    lastFixedUpdateTime = now;
    // A step in the same frame as the one before measured no time: only each frame's first step
    // is judged, so one long frame (a load, a hitch) makes one alert, not a burst of them.
    if (timeSinceLastFixedUpdateTime <= 0.0f) return;
    const float rate = 1.0f / timeSinceLastFixedUpdateTime;
    fps = rate >= static_cast<float>(std::numeric_limits<int>::max())
              ? std::numeric_limits<int>::max()
              : static_cast<int>(rate);
    if (deactivateLevel >= 3 || fixedUpdateCount <= kQuietSteps || fps >= FPSlimit) return;
    if (++alertsOnLevel >= kAlertsToShed) shed();
}

void FramerateSuperHero::shed() {
    auto deactivate = [](const std::vector<engine::Ref<engine::GameObject>>& objects) {
        for (const auto& o : objects)
            if (o) o->setActive(false);
    };
    switch (deactivateLevel) {
        case 0: {
            engine::Camera* camera = engine::Camera::main();
            if (!camera) {
                engine::log().message("No camera");
            } else if (auto* bloom = camera->getComponent<engine::BloomEffect>()) {
                bloom->setEnabled(false);
                engine::log().message("FastBloom disabled");
            } else {
                engine::log().message("No FastBloom");
            }
            deactivate(deactivate1);
            break;
        }
        case 1:
            deactivate(deactivate2);
            break;
        case 2:
            deactivate(deactivate3);
            break;
    }
    ++deactivateLevel;
    alertsOnLevel = 0;
    fixedUpdateCount = 0;
}

std::string FramerateSuperHero::label() const {
    return std::to_string(fps) + "(L" + std::to_string(deactivateLevel) + ")";
}
