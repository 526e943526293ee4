/*
 * Registers the runner and input components under string names and fills two Spawner callbacks,
 * through which Spawner can count runners and launch swords.
 */
#include "runners/RunnerComponents.h"

#include "platform/core/Engine.h"
#include "presentation/Spawner.h"
#include "runners/InputControl.h"
#include "runners/MenuKembo.h"
#include "runners/NinjaKembo.h"
#include "runners/Ninjastjerne.h"
#include "runners/SmoothNinjaMove.h"
#include "runners/Sopp.h"
#include "runners/StarThrower.h"
#include "runners/Sword.h"
#include "runners/SwordThrower.h"
#include "runners/TouchZoneComponent.h"

void registerRunnerComponents(engine::ComponentRegistry& registry) {
    // The string is the key for the type, so renaming a class must leave it alone or scenes using
    // the old name no longer match.
    registry.add<NinjaKembo>("NinjaKembo");
    registry.add<InputControl>("InputControl");
    registry.add<TouchZoneComponent>("TouchZoneComponent");
    registry.add<Sword>("Sword");
    registry.add<Ninjastjerne>("Ninjastjerne");
    registry.add<StarThrower>("StarThrower");
    registry.add<SwordThrower>("SwordThrower");
    registry.add<SmoothNinjaMove>("SmoothNinjaMove");
    registry.add<MenuKembo>("MenuKembo");
    registry.add<Sopp>("Sopp");

    Spawner::runnerCount = [] { return engine::findObjectsOfType<NinjaKembo>().size(); };
    // An object without a Sword component is left untouched; otherwise its init receives a speed
    // that randomIn picks from the two bounds.
    Spawner::throwSword = [](engine::GameObject& o, engine::Vec2 minSpeed, engine::Vec2 maxSpeed) {
        if (Sword* thrown = o.getComponent<Sword>())
            thrown->init(Spawner::randomIn(minSpeed, maxSpeed));
    };
}
