#pragma once
// On a splash or intro state: entering it opens the start-up audio scene, which then makes the
// choice between the tutorial and the menu (LoadMenu::LoadMainMenu).
#include "platform/animation/Animator.h"

class LoadTutorialOrMenu : public engine::StateMachineBehaviour {
  public:
    void onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                      int layerIndex) override;
};
