/*
 * Fills the registry passed in by the caller, pairing a name string with the C++ type it stands
 * for.
 */
#include "sim/SimComponents.h"

#include "sim/EdgeComponent.h"
#include "sim/EdgeOutline.h"
#include "sim/EndlessComponent.h"
#include "sim/EndlessController.h"
#include "sim/FunGridComponent.h"
#include "sim/FunGridManager.h"
#include "sim/ObstacleComponent.h"
#include "sim/PhysicsComponent.h"
#include "sim/PlatformComponent.h"
#include "sim/RepeaterComponent.h"
#include "sim/ZoneComponent.h"

void registerSimComponents(engine::ComponentRegistry& registry) {
    // The string and the type are given separately, so the compiler does not check that they
    // agree. Renaming a class leaves its string unchanged, and names already stored elsewhere go
    // on matching only while it stays so.
    registry.add<FunGridComponent>("FunGridComponent");
    registry.add<EdgeComponent>("EdgeComponent");
    registry.add<EdgeOutline>("EdgeOutline");
    registry.add<PlatformComponent>("PlatformComponent");
    registry.add<ObstacleComponent>("ObstacleComponent");
    registry.add<ZoneComponent>("ZoneComponent");
    registry.add<FunGridManager>("FunGridManager");
    registry.add<PhysicsComponent>("PhysicsComponent");
    registry.add<RepeaterComponent>("RepeaterComponent");
    registry.add<EndlessComponent>("EndlessComponent");
    registry.add<EndlessController>("EndlessController");
}
