/*
 * Entering the animator state hands control to LoadMenu::LoadMainMenu, ignoring the arguments.
 */
#include "presentation/AudioSceneFadeIn.h"

#include "progression/LoadMenu.h"

void AudioSceneFadeIn::onStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    LoadMenu::LoadMainMenu();
}
