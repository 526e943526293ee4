/*
 * Makes the older interface's component types known to the registry under fixed names, together
 * with two debug components. It also lists the fields of IngameUIController, a class that has no
 * other method.
 */
#include "ui/legacy/LegacyComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "ui/debug/DebugOverlay.h"
#include "ui/debug/DebugPanel.h"
#include "ui/legacy/BannerBoard.h"
#include "ui/legacy/GUIElement.h"
#include "ui/legacy/GameMenu.h"
#include "ui/legacy/IngameUIController.h"
#include "ui/legacy/ResumeCountdown.h"
#include "ui/legacy/UIController.h"

void IngameUIController::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("scores", scores);
    v.field("gameMenu", gameMenu);
    v.field("achievements", achievements);
    v.field("countDown", countDown);
}

// Each string is paired with the type that is created under it, so a component class added to this
// interface needs its own line here. Subclasses are entered separately, even GUIPanel, which adds
// nothing to its base.
void registerLegacyComponents(engine::ComponentRegistry& registry) {
    registry.add<GUIElement>("GUIElement");
    registry.add<GUIPanel>("GUIPanel");
    registry.add<GameMenuButton>("GameMenuButton");
    registry.add<BannerElement>("BannerElement");
    registry.add<CurrentRecord>("CurrentRecord");
    registry.add<PauseButton>("PauseButton");
    registry.add<InfoText>("InfoText");
    registry.add<ScoreBoard>("ScoreBoard");
    registry.add<ScoreBoardEndless>("ScoreBoardEndless");
    registry.add<GameMenu>("GameMenu");
    registry.add<BannerBoard>("BannerBoard");
    registry.add<ResumeCountdown>("ResumeCountdown");
    registry.add<UIController>("UIController");
    registry.add<IngameUIController>("IngameUIController");
    registry.add<DebugPanel>("DebugPanel");
    registry.add<DebugOverlayKey>("DebugOverlayKey");
    // Done in the same call, so UIController's operations are registered along with its type.
    UIController::registerOperations();
}
