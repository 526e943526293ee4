/*
 * Registers two component types under the names by which the registry knows them.
 */
#include "progression/ProgressionComponents.h"

#include "progression/LocalizeIt.h"
#include "progression/PrefsManager.h"

void registerProgressionComponents(engine::ComponentRegistry& registry) {
    registry.add<PrefsManager>("PrefsManager");
    registry.add<LocalizeIt>("LocalizeIt");
}
