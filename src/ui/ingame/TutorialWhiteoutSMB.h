#pragma once
// On the tutorial's white-out state: once the screen has gone white, the gong and the main menu.
#include "platform/animation/Animator.h"

class TutorialWhiteoutSMB : public engine::StateMachineBehaviour {
  public:
    void onStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                     int layerIndex) override;
};
