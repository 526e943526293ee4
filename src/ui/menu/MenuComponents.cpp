/*
 * Ties names to types in three steps: components go into the registry passed in, each type with
 * operations registers its own, and animator state behaviours go into the engine's own registry.
 */
#include "ui/menu/MenuComponents.h"

#include "platform/animation/Animator.h"
#include "ui/ingame/TutorialCanvas.h"
#include "ui/ingame/TutorialPause.h"
#include "ui/ingame/TutorialWhiteoutSMB.h"
#include "ui/menu/LevelSelectCoverupSMB.h"
#include "ui/menu/LevelSwordNewUI.h"
#include "ui/menu/LevelSwordsNewUI.h"
#include "ui/menu/MenuStartPage.h"
#include "ui/menu/NewUIMenuController.h"
#include "ui/menu/WorldSelectCanvas.h"

// The strings stand apart from the class names, so renaming a class does not change the name it is
// found by.
void registerMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<NewUIMenuController>("NewUIMenuController");
    registry.add<WorldSelectCanvas>("WorldSelectCanvas");
    registry.add<LevelSwordNewUI>("LevelSwordNewUI");
    registry.add<LevelSwordsNewUI>("LevelSwordsNewUI");
    registry.add<MenuStartPage>("MenuStartPage");
    registry.add<TutorialCanvas>("TutorialCanvas");
    registry.add<TutorialHint>("TutorialHint");
    registry.add<TutorialPause>("TutorialPause");

    // Just the types that have operations; a new type with some needs a line here besides its add
    // above.
    NewUIMenuController::registerOperations();
    WorldSelectCanvas::registerOperations();
    LevelSwordNewUI::registerOperations();
    MenuStartPage::registerOperations();
    TutorialPause::registerOperations();

    // This registry is not the one passed in, so these entries reach the engine whichever
    // component registry the caller uses.
    auto& behaviours = engine::behaviourRegistry();
    behaviours.add<LevelSelectCoverupSMB>("LevelSelectCoverupSMB");
    behaviours.add<LevelSelectIsIn>("LevelSelectIsIn");
    behaviours.add<TutorialWhiteoutSMB>("TutorialWhiteoutSMB");
}
