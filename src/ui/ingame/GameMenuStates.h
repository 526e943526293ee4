#pragma once
// The state behaviours of the game menu's button animation: the buttons arm halfway through the
// showing state, and the leaving states change the scene once the animation has played.
#include "platform/animation/Animator.h"

// On the showing state: arms the game menu's buttons once the state is half played.
class GameMenuOn : public engine::StateMachineBehaviour {
  public:
    void onStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                       int layer) override;
};

// On the replay state: replays the level as the state is entered.
class ReloadScene : public engine::StateMachineBehaviour {
  public:
    void onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                      int layer) override;
};

// On the leaving state: the next level or the main menu, as the state is left.
class GameMenuAnimOutToAnotherScene : public engine::StateMachineBehaviour {
  public:
    void onStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                     int layer) override;
};
