/*
 * Enters the platform's own component types, from animation and rendering to interface widgets and
 * tweens, in a component registry, each under a string equal to its C++ type name. It keeps no
 * state and touches only the registry passed in, so each registry that should know these types
 * needs its own call.
 */
#include "platform/PlatformComponents.h"

#include "platform/animation/Animator.h"
#include "platform/interface/Interface.h"
#include "platform/interface/TextLabel.h"
#include "platform/interface/WidgetTween.h"
#include "platform/media/AudioController.h"
#include "platform/media/Bloom.h"
#include "platform/media/Mesh.h"
#include "platform/media/Rendering.h"

namespace engine {

// Type and string are given separately, so renaming a class leaves its registered name unchanged
// until the string is edited too.
void registerPlatformComponents(ComponentRegistry& registry) {
    registry.add<Animator>("Animator");
    registry.add<SpriteRenderer>("SpriteRenderer");
    registry.add<TrailRenderer>("TrailRenderer");
    registry.add<ParticleSystem>("ParticleSystem");
    registry.add<Camera>("Camera");
    registry.add<BloomEffect>("BloomEffect");
    registry.add<MeshFilter>("MeshFilter");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<RingShape>("RingShape");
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
    registry.add<TweenPosition>("TweenPosition");
    registry.add<TweenScale>("TweenScale");
    registry.add<TweenAlpha>("TweenAlpha");
    registry.add<TweenColor>("TweenColor");
    registry.add<WidgetGrid>("WidgetGrid");
}

}  // namespace engine
