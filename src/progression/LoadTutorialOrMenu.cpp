/*
 * Opens the audio scene whichever animator, state or layer triggers it.
 */
#include "progression/LoadTutorialOrMenu.h"

#include "platform/core/Engine.h"

void LoadTutorialOrMenu::onStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    engine::Engine::get().loadScene("AudioScene");
}
