#pragma once
// State behaviours of the level select: the covering circle's end loads the chosen level, and an
// empty marker on the list's showing state.
#include "platform/animation/Animator.h"

class LevelSelectCoverupSMB : public engine::StateMachineBehaviour {
  public:
    void onStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                     int layerIndex) override;
};

class LevelSelectIsIn : public engine::StateMachineBehaviour {};
