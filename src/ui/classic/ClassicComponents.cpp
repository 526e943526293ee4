/*
 * Gathers the classic menus' registrations in one call and connects the older interface to the
 * curtain. Components are added to the registry passed in, while operations and the bridge
 * callback are set through static members.
 */
#include "ui/classic/ClassicComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Operations.h"
#include "ui/classic/LevelItems.h"
#include "ui/classic/MenuPieces.h"
#include "ui/classic/SelectControllers.h"
#include "ui/classic/UIMainMenuController.h"
#include "ui/classic/WorldItems.h"
#include "ui/legacy/UIBridge.h"
#include "ui/transitions/UICurtainController.h"
#include "ui/transitions/UIManager.h"
#include "ui/transitions/UITransitionController.h"

// The four helper functions add the components of their own groups, so a new menu piece belongs in
// its group's function.
void registerClassicComponents(engine::ComponentRegistry& registry) {
    registry.add<UITransitionController>("UITransitionController");
    registry.add<UICurtainController>("UICurtainController");
    registry.add<UIManager>("UIManager");
    registry.add<UIMainMenuController>("UIMainMenuController");
    registerMenuPieces(registry);
    registerLevelItems(registry);
    registerWorldItems(registry);
    registerSelectControllers(registry);
    UIMainMenuController::registerOperations();
    UICurtainController::registerOperations();
    // The older in-game interface's achievements button opens the curtain.
    UIBridge::showLevelAchievements = [](const std::array<std::string, 3>& texts,
                                         const std::array<bool, 3>& achieved) {
        // The curtain is looked up at each call, not at registration, so it may be created later;
        // without one the call does nothing.
        if (auto* c = UICurtainController::Instance()) c->ShowLevelAchievements(texts, achieved);
    };
}
