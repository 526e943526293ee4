/*
 * Runs the tutorial's pause menu through three click operations registered by name, with open as
 * the state they share. pauseClick is the only way in; resumeClick and skipClick do nothing unless
 * the menu is open. update derives the button's visibility from that state each frame.
 */
#include "ui/ingame/TutorialPause.h"

#include "platform/core/GameObject.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "progression/LoadMenu.h"
#include "progression/PrefsManager.h"
#include "progression/Scorekeeping.h"
#include "sim/FunGridManager.h"

using SK = Scorekeeping;

namespace {
void setShown(engine::GameObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->setActive(shown);
}
}  // namespace

void TutorialPause::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("pauseButton", pauseButton);
    v.field("menu", menu);
    v.field("open", open);
    v.field("trackWasWaiting", trackWasWaiting);
}

void TutorialPause::registerOperations() {
    engine::registerOperation<TutorialPause>("pauseClick", &TutorialPause::pauseClick);
    engine::registerOperation<TutorialPause>("resumeClick", &TutorialPause::resumeClick);
    engine::registerOperation<TutorialPause>("skipClick", &TutorialPause::skipClick);
}

void TutorialPause::start() {
    setShown(menu.get(), false);
}

// The button goes away while the menu is open and once the attempt is lost or won.
void TutorialPause::update() {
    setShown(pauseButton.get(), !open && !SK::gameover && !SK::victory);
}

void TutorialPause::pauseClick() {
    // A pause that is already in force is not taken over, so resumeClick only ends one that began
    // here.
    if (open || SK::paused || SK::gameover || SK::victory) return;
    // The track may already stand still for an instruction; resuming must not release it.
    trackWasWaiting = FunGridManager::paused;
    // Called after the track's flag has been saved, so the saved value is the one from before this
    // pause.
    SK::pause();
    open = true;
    setShown(menu.get(), true);
}

void TutorialPause::resumeClick() {
    if (!open) return;
    SK::resume();
    // Written after SK::resume so that the saved value has the last word: a track that waited for
    // a tap goes on waiting.
    FunGridManager::paused = trackWasWaiting;
    open = false;
    setShown(menu.get(), false);
}

void TutorialPause::skipClick() {
    if (!open) return;
    open = false;
    // The pause is static state and would outlive this component, so it is lifted before leaving
    // for the menu.
    SK::resume();
    PrefsManager::setBoolPrefValue(PrefsManager::SHOW_TUTORIAL_PREF_KEY, false);
    LoadMenu::BackToMainMenu();
}
