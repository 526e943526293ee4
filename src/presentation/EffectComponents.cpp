/*
 * Fills the registry with the effect components, pairing each class with a string name. The level
 * effects come in through their own function, so a caller of this one gets them as well and need
 * not add them separately.
 */
#include "presentation/EffectComponents.h"

#include "presentation/BloodDrop.h"
#include "presentation/FunCam.h"
#include "presentation/LevelEffectComponents.h"
#include "presentation/Pikselpartikkel.h"
#include "presentation/SelfDestruct.h"
#include "presentation/Smoke.h"
#include "presentation/Spawner.h"
#include "presentation/Trailpartikkel.h"

void registerEffectComponents(engine::ComponentRegistry& registry) {
    // The runner, explosion and canvas templates carry them.
    registerLevelEffectComponents(registry);
    registry.add<FunCam>("FunCam");
    registry.add<Spawner>("Spawner");
    registry.add<Pikselpartikkel>("Pikselpartikkel");
    registry.add<BloodDrop>("BloodDrop");
    registry.add<Trailpartikkel>("Trailpartikkel");
    registry.add<Smoke>("Smoke");
    registry.add<SelfDestruct>("SelfDestruct");
}
