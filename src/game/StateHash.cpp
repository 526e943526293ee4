/*
 * Folds the simulation's state into one 64-bit number, value by value in a fixed order: clocks,
 * random generator, moving bodies, then the attempt's counters. Bodies are taken in the order the
 * engine lists its objects, so runs agree only if that order agrees too. A new piece of state that
 * affects how a run goes on has to be added here, or two differing runs can look alike.
 */
#include "game/StateHash.h"

#include <cstring>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "progression/Level.h"
#include "progression/LevelAchievements.h"
#include "progression/Scorekeeping.h"
#include "sim/FunGridComponent.h"
#include "sim/PhysicsComponent.h"

namespace {

// FNV-1a over the bytes of each value: floats are hashed by their bits, so -0 and 0 differ and
// a one-ulp drift shows.
struct Fnv {
    std::uint64_t h = 14695981039346656037ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
        // Hashes the value's raw bytes, so T must have no padding and no pointers.
        bytes(&v, sizeof v);
    }
    // Strings need their own overload: the raw bytes of a std::string include an address, which
    // can differ between equal runs.
    void add(const std::string& s) { bytes(s.data(), s.size()); }
};

}  // namespace

std::uint64_t stateHash(engine::Engine& engine) {
    Fnv f;
    f.add(engine.time().frameCount);
    f.add(engine.time().fixedStepCount);
    f.add(engine.gameClock());
    // The generator's next draw stands for its state: a copy draws it, the game's is untouched.
    engine::Random next = engine::random();
    f.add(next.range(0, 1 << 30));
    for (const auto& object : engine.objects()) {
        if (!object->alive()) continue;
        for (const auto& c : object->components()) {
            const auto* body = dynamic_cast<const FunGridComponent*>(c.get());
            // Objects without such a body add nothing to the hash.
            if (!body) continue;
            f.add(object->name);
            f.add(object->activeInHierarchy());
            const engine::Vec3 p = object->transform().position();
            f.add(p.x);
            f.add(p.y);
            f.add(p.z);
            f.add(body->speed.x);
            f.add(body->speed.y);
            if (const auto* rider = dynamic_cast<const PhysicsComponent*>(body)) {
                f.add(rider->platformPosition);
                f.add(rider->platformSpeed);
                // Only whether there is a platform goes in, since its address may differ from run
                // to run.
                f.add(rider->platform.get() != nullptr);
            }
        }
    }
    f.add(Scorekeeping::percent);
    f.add(Scorekeeping::stars);
    f.add(Scorekeeping::paused);
    f.add(Scorekeeping::victory);
    f.add(Scorekeeping::gameover);
    f.add(Scorekeeping::score);
    if (const Level* level = Scorekeeping::currentLevel; level && level->levelAchievements) {
        const LevelAchievements& a = *level->levelAchievements;
        for (std::int32_t v : {a.firstNinjaStars, a.secondNinjaStars, a.firstNinjaJumps,
                               a.firstNinjaDoubleJumps, a.secondNinjaJumps,
                               a.secondNinjaDoubleJumps, a.firstNinjaGhosts, a.secondNinjaGhosts})
            f.add(v);
        for (bool v : {a.levelCompleted, a.wasUnderground, a.landedOnABox, a.landedOnASprett})
            f.add(v);
    }
    return f.h;
}
