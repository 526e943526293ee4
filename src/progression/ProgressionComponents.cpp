#include "progression/ProgressionComponents.h"

#include "platform/core/Engine.h"
#include "presentation/AudioSceneFadeIn.h"
#include "presentation/Spawner.h"
#include "presentation/WorldColor.h"
#include "progression/CamTarget.h"
#include "progression/EndlessRun.h"
#include "progression/Level.h"
#include "progression/LoadMenu.h"
#include "progression/LocalizeIt.h"
#include "progression/NinjaLevel.h"
#include "progression/PrefsManager.h"
#include "progression/Scorekeeping.h"

namespace {
Spawner::LevelStart levelBeingStarted() {
    Spawner::LevelStart start;
    if (const NinjaLevel* level = engine::findObjectOfType<NinjaLevel>())
        start.tutorial = level->tutorialLevel;
    // The scorekeeper may not be awake yet, so its scene values say which level this is.
    if (const Scorekeeping* keeper = engine::findObjectOfType<Scorekeeping>())
        start.levelNumber = keeper->levelNumber;
    else if (Scorekeeping::currentLevel)
        start.levelNumber = Scorekeeping::currentLevel->levelNumber;
    return start;
}

// The scene's scorekeeper names the world even before it wakes; else the level last started.
int worldBeingPlayed() {
    if (const Scorekeeping* keeper = engine::findObjectOfType<Scorekeeping>())
        return keeper->worldNumber;
    return Scorekeeping::currentLevel ? Scorekeeping::currentLevel->worldNumber : 0;
}
}  // namespace

void registerProgressionComponents(engine::ComponentRegistry& registry) {
    registry.add<PrefsManager>("PrefsManager");
    registry.add<LocalizeIt>("LocalizeIt");
    registry.add<EndlessRun>("EndlessRun");
    registry.add<CamTarget>("CamTarget");
    AudioSceneFadeIn::startUpChoice = LoadMenu::LoadMainMenu;
    Spawner::levelStart = levelBeingStarted;
    WorldColor::currentWorld = worldBeingPlayed;
}
