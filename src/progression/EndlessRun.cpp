#include "progression/EndlessRun.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/storage/Prefs.h"
#include "progression/LevelRunner.h"
#include "progression/NinjaLevel.h"
#include "progression/Scorekeeping.h"

std::int32_t EndlessRun::distance = 0;
std::int32_t EndlessRun::best = 0;
bool EndlessRun::newBest = false;
bool EndlessRun::running = false;
Level EndlessRun::endlessLevel = [] {
    Level l(0, 1, "Endless");
    l.endless = true;
    return l;
}();

namespace {
engine::ResetHook endlessRunReset([] { EndlessRun::resetStatics(); });
}

void EndlessRun::resetStatics() {
    distance = 0;
    best = 0;
    newBest = false;
    running = false;
}

std::int32_t EndlessRun::storedBest() {
    return engine::prefs().getInt(BEST_PREF_KEY, 0);
}

void EndlessRun::awake() {
    // A camera left far along the last run (or in another level) would fly all the way back; the
    // camera reads this when it starts, so it is cleared before anything starts.
    NinjaLevel::lastCam = {};
}

void EndlessRun::start() {
    distance = 0;
    newBest = false;
    running = true;
    best = storedBest();
    Scorekeeping::currentLevel = &endlessLevel;
}

void EndlessRun::update() {
    if (!running) return;
    // The scorekeeper may have started after us and looked its scene values up in the catalogue.
    Scorekeeping::currentLevel = &endlessLevel;
    // The furthest of the front runners in play; the order they are met in does not matter.
    for (const LevelRunner* r : LevelRunner::all()) {
        if (r->kemboNumber != 0 || !r->initialized || r->intropause || r->dead) continue;
        const engine::GameObject* o = r->gameObject();
        if (!o || !o->registered() || !o->alive() || o->destroyPending() ||
            !o->activeInHierarchy() || !r->enabled() || r->destroyPending())
            continue;
        const float covered = r->transform().position().x - LevelRunner::kFirstStart.x;
        // Finite and within int range: a runner thrown far by a blast must not overflow it.
        if (std::isfinite(covered) && covered > static_cast<float>(distance) && covered < 2e9f)
            distance = static_cast<std::int32_t>(covered);
    }
    if (Scorekeeping::gameover) finish();
}

void EndlessRun::finish() {
    running = false;
    if (distance <= best) return;
    best = distance;
    newBest = true;
    engine::prefs().setInt(BEST_PREF_KEY, best);
    engine::prefs().save();
}
