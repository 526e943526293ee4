/*
 * Finds the menu controller when its animator state exits; without one, nothing loads.
 */
#include "ui/menu/LevelSelectCoverupSMB.h"

#include "platform/core/Engine.h"
#include "ui/menu/NewUIMenuController.h"

void LevelSelectCoverupSMB::onStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (auto* menu = engine::findObjectOfType<NewUIMenuController>()) menu->loadLevelToLoad();
}
