/*
 * Registers classes under the names that data refers to them by. Components go into the registry
 * passed in, but animator state behaviours go into the engine's own, fetched from
 * behaviourRegistry().
 */
#include "presentation/PresentationComponents.h"

#include "platform/animation/Animator.h"
#include "presentation/AudioSceneFadeIn.h"
#include "presentation/IntroSoundVossel.h"
#include "presentation/PlaySoundOnStart.h"
#include "presentation/SoundManager.h"

void registerPresentationComponents(engine::ComponentRegistry& registry) {
    registry.add<SoundManager>("SoundManager");
    registry.add<PlaySoundOnStart>("PlaySoundOnStart");

    auto& behaviours = engine::behaviourRegistry();
    behaviours.add<AudioSceneFadeIn>("AudioSceneFadeIn");
    behaviours.add<IntroSoundVossel>("IntroSoundVossel");
}
