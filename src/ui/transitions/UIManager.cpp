/*
 * Selects the menu roots to activate from firstRun, a static flag shared by successive menu
 * scenes. onEnable() reads the flag and start() then sets it, so the first scene shows the main
 * menu and later ones show the world and level select. start() also requests the circular fade in.
 * The static getters look up the manager on each call and return null when there is none.
 */
#include "ui/transitions/UIManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Reset.h"
#include "platform/scene/Fields.h"
#include "ui/transitions/UITransitionController.h"

// False until a menu has started, true from then on; an engine reset makes it false again.
bool UIManager::firstRun = false;

namespace {
engine::ResetHook resetManager([] { UIManager::firstRun = false; });

UIManager* sceneManager() {
    return engine::Engine::get().findObjectOfType<UIManager>(true);
}
}  // namespace

void UIManager::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("mainMenuRoot", mainMenuRoot);
    v.field("worldSelectRoot", worldSelectRoot);
    v.field("levelSelectRoot", levelSelectRoot);
}

void UIManager::onEnable() {
    if (mainMenuRoot) mainMenuRoot->setActive(!firstRun);
    if (worldSelectRoot) worldSelectRoot->setActive(firstRun);
    if (levelSelectRoot) levelSelectRoot->setActive(firstRun);
}

void UIManager::start() {
    // Set after onEnable() has chosen the roots; setting it earlier would hide the main menu on
    // the first visit.
    firstRun = true;
    UITransitionController::FadeIn(UITransitionController::TransitionType::CircularFade);
}

engine::GameObject* UIManager::GetMainMenuRoot() {
    UIManager* m = sceneManager();
    return m ? m->mainMenuRoot.get() : nullptr;
}
engine::GameObject* UIManager::GetWorldSelectRoot() {
    UIManager* m = sceneManager();
    return m ? m->worldSelectRoot.get() : nullptr;
}
engine::GameObject* UIManager::GetLevelSelectRoot() {
    UIManager* m = sceneManager();
    return m ? m->levelSelectRoot.get() : nullptr;
}
