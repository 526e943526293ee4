/*
 * Fills the given registry with the engine layer's component types, from animation and sound to
 * interface widgets, each under a string equal to its class name.
 */
#include "platform/PlatformComponents.h"

#include "platform/Animator.h"
#include "platform/AudioController.h"
#include "platform/Interface.h"
#include "platform/Rendering.h"
#include "platform/TextLabel.h"

namespace engine {

void registerPlatformComponents(ComponentRegistry& registry) {
    // Scene files refer to these strings, so renaming a class must leave its string alone or
    // existing scenes no longer match.
    registry.add<Animator>("Animator");
    registry.add<SpriteRenderer>("SpriteRenderer");
    registry.add<TrailRenderer>("TrailRenderer");
    registry.add<ParticleSystem>("ParticleSystem");
    registry.add<Camera>("Camera");
    registry.add<AudioController>("AudioController");
    registry.add<TextLabel>("TextLabel");
    registry.add<RectTransform>("RectTransform");
    registry.add<Canvas>("Canvas");
    registry.add<CanvasGroup>("CanvasGroup");
    registry.add<Image>("Image");
    registry.add<Outline>("Outline");
    registry.add<Button>("Button");
    registry.add<Toggle>("Toggle");
    registry.add<ScrollView>("ScrollView");
}

}  // namespace engine
