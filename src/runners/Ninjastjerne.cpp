/*
 * Moves a star through the air with a smoke trail and makes it dangerous only once it rests on a
 * platform. init has to come first, since it stores the launch speed and collects the runners.
 * Later steps ask those runners for a hit, then pass the same list to the sword's TNT check.
 */
#include "runners/Ninjastjerne.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "presentation/SoundManager.h"
#include "presentation/Spawner.h"
#include "runners/NinjaKembo.h"
#include "runners/Sword.h"
#include "sim/FunGridManager.h"

using engine::Vec2;

void Ninjastjerne::init(Vec2 speed) {
    initSpeed = speed;
    nts.clear();
    for (NinjaKembo* r : engine::findObjectsOfType<NinjaKembo>()) nts.emplace_back(r);
}

void Ninjastjerne::fixedUpdate() {
    if (FunGridManager::paused) return;
    PhysicsComponent::fixedUpdate();
    if (!platform)
        Spawner::trailpartikkel(transform().position(), {0.5f, 0.5f, 0.5f, 1.0f}, 12, 0.1f);
    // The base step above ran before the launch speed was set, so that speed moves the star from
    // the next step on. The return also delays hit and TNT checks until then.
    if (!initialized) {
        speed = initSpeed;
        rotationSpeed = engine::random().range(4.0f, 8.0f);
        initialized = true;
        return;
    }
    if (!platform) return;
    const Vec2 at = transform().position().xy();
    for (const engine::Ref<NinjaKembo>& ref : nts) {
        NinjaKembo* r = ref.get();
        if (r && r->starHit(at, this)) {
            engine::destroy(gameObject());
            r->screenshake += 3.0f;
        }
    }
    Sword::explodeTnt(*this, nts);
}

void Ninjastjerne::platformCollision() {
    rotationSpeed = 0.0f;
    transform().setRotation(0.0f);
    platformSpeed = 0.0f;
    Spawner::smokepartikkel(transform().position());
    SoundManager::PlaySound(SoundManager::SoundType::ButtonPress);
}
