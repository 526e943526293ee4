#include "platform/PlatformComponents.h"

#include "platform/Animator.h"
#include "platform/AudioController.h"
#include "platform/Rendering.h"
#include "platform/TextLabel.h"

namespace engine {

void registerPlatformComponents(ComponentRegistry& registry) {
    registry.add<Animator>("Animator");
    registry.add<SpriteRenderer>("SpriteRenderer");
    registry.add<TrailRenderer>("TrailRenderer");
    registry.add<ParticleSystem>("ParticleSystem");
    registry.add<Camera>("Camera");
    registry.add<AudioController>("AudioController");
    registry.add<TextLabel>("TextLabel");
}

}  // namespace engine
