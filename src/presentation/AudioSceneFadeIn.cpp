/*
 * Entering the animator state runs the start-up hook, and does nothing when none is set.
 */
#include "presentation/AudioSceneFadeIn.h"

std::function<void()> AudioSceneFadeIn::startUpChoice;

void AudioSceneFadeIn::onStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (startUpChoice) startUpChoice();
}
