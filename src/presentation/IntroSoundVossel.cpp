/*
 * Plays the "introstart" audio item on each entry to its state.
 */
#include "presentation/IntroSoundVossel.h"

#include "platform/media/Audio.h"

void IntroSoundVossel::onStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    engine::audio().play("introstart");
}
