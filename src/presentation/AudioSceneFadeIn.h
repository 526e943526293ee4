#pragma once
// On a state of the start-up audio scene: entering it makes the start-up choice between the
// tutorial and the main menu.
#include <functional>

#include "platform/animation/Animator.h"

class AudioSceneFadeIn : public engine::StateMachineBehaviour {
  public:
    void onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                      int layerIndex) override;

    // The start-up choice, which the progression layer owns; registered with its components.
    static std::function<void()> startUpChoice;
};
