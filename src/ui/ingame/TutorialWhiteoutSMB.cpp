/*
 * Ends the tutorial when its animator state is left: a log line, the gong, then the main menu.
 */
#include "ui/ingame/TutorialWhiteoutSMB.h"

#include "platform/core/Log.h"
#include "presentation/SoundManager.h"
#include "progression/LoadMenu.h"

void TutorialWhiteoutSMB::onStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    engine::log().message("Whiteout finitos");
    SoundManager::PlayGong();
    LoadMenu::BackToMainMenu();
}
