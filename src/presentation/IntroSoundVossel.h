#pragma once
// On a state of the intro: entering it plays the intro's opening sound, whatever the settings say.
#include "platform/animation/Animator.h"

class IntroSoundVossel : public engine::StateMachineBehaviour {
  public:
    void onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                      int layerIndex) override;
};
