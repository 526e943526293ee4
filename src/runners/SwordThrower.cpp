/*
 * Collects the runners at start, then compares their x with the trigger in each unpaused fixed
 * step until one has passed, and throws once. An empty runner list cannot set it off, so start()
 * has to come first.
 */
#include "runners/SwordThrower.h"

#include "platform/core/Engine.h"
#include "runners/NinjaKembo.h"
#include "runners/Sword.h"
#include "runners/ThrownSpawn.h"
#include "sim/FunGridManager.h"

void SwordThrower::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("swordPrefab", swordPrefab);
    v.field("launchSpeed", launchSpeed);
    v.field("triggerX", triggerX);
    v.field("watches", watches);
    v.field("fired", fired);
}

void SwordThrower::start() {
    // Found once: the runners live as long as the level.
    runners_.clear();
    for (NinjaKembo* r : engine::findObjectsOfType<NinjaKembo>()) runners_.emplace_back(r);
}

void SwordThrower::fixedUpdate() {
    if (fired || FunGridManager::paused) return;
    bool passed = false;
    for (const auto& ref : runners_) {
        const NinjaKembo* r = ref.get();
        if (!r || (watches >= 0 && r->kemboNumber != watches)) continue;
        // Reaching the line counts: with triggerX 500, x 500 already passes.
        passed = passed || r->transform().position().x >= triggerX;
    }
    if (!passed) return;
    // Set before the spawn, so a template that yields no sword is not tried again next step.
    fired = true;
    Sword* sword = spawnThrown<Sword>(*this, "SwordThrower", swordPrefab, "Sword");
    if (!sword) return;
    sword->init(launchSpeed);
    thrown_ = sword;
}
