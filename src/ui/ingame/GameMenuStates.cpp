/*
 * Links the game menu's button animation to the menu and the scorekeeper. The per-frame callback
 * arms the menu, while the enter and exit callbacks pass the scene change to Scorekeeping and do
 * nothing when it has no instance.
 */
#include "ui/ingame/GameMenuStates.h"

#include "platform/core/Engine.h"
#include "presentation/SoundManager.h"
#include "progression/Scorekeeping.h"
#include "ui/ingame/GameMenuCanvas.h"

namespace {
// Prefers the menu above the animator and falls back to a search of all objects; the result can
// still be null.
GameMenuCanvas* menuOf(const engine::Animator& animator) {
    if (GameMenuCanvas* menu = animator.getComponentInParent<GameMenuCanvas>()) return menu;
    return engine::findObjectOfType<GameMenuCanvas>();
}
}  // namespace

void GameMenuOn::onStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                               int) {
    if (state.normalizedTime <= 0.5f) return;
    GameMenuCanvas* menu = menuOf(animator);
    // clickready also serves as a latch: without it the sound and the focus change would repeat on
    // each update past the halfway point.
    if (!menu || menu->clickready) return;
    if (Scorekeeping::newAchievement) SoundManager::PlaySound(SoundManager::SoundType::Star3);
    menu->clickready = true;
    menu->focusFirstButton();
}

void ReloadScene::onStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (Scorekeeping* keeper = Scorekeeping::Instance()) keeper->reloadAfterTransition();
}

void GameMenuAnimOutToAnotherScene::onStateExit(engine::Animator&, const engine::AnimatorStateInfo&,
                                                int) {
    if (Scorekeeping* keeper = Scorekeeping::Instance()) keeper->menuAfterTransition();
}
