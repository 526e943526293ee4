/*
 * Spawns a star from the template at scene start, launches it through init and keeps a reference,
 * which stays empty if the spawn fails.
 */
#include "runners/StarThrower.h"

#include "runners/Ninjastjerne.h"
#include "runners/ThrownSpawn.h"

void StarThrower::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("starPrefab", starPrefab);
    v.field("launchSpeed", launchSpeed);
}

void StarThrower::start() {
    Ninjastjerne* star =
        spawnThrown<Ninjastjerne>(*this, "StarThrower", starPrefab, "Ninjastjerne");
    if (!star) return;
    star->init(launchSpeed);
    thrown_ = star;
}
