/*
 * Ties type names to classes: four components go into the registry passed in, while
 * LoadTutorialOrMenu, a state behaviour, goes into the global behaviour registry, so the argument
 * does not cover it.
 */
#include "progression/LevelComponents.h"

#include "platform/animation/Animator.h"
#include "progression/LoadMenu.h"
#include "progression/LoadTutorialOrMenu.h"
#include "progression/NinjaLevel.h"
#include "progression/RecordIndicator.h"
#include "progression/Scorekeeping.h"

void registerLevelComponents(engine::ComponentRegistry& registry) {
    registry.add<Scorekeeping>("Scorekeeping");
    registry.add<NinjaLevel>("NinjaLevel");
    registry.add<RecordIndicator>("RecordIndicator");
    registry.add<LoadMenu>("LoadMenu");
    engine::behaviourRegistry().add<LoadTutorialOrMenu>("LoadTutorialOrMenu");
}
