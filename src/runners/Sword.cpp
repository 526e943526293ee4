/*
 * Flies a thrown sword, sets off TNT at its crash points while it is airborne, and settles it on
 * the platform it meets. init comes first: it resets the pictures, stores the launch speed and
 * collects the runners. The first step applies that speed and derives the spin from the estimated
 * flight, and landing stops the spin and asks the runners for a hit.
 */
#include "runners/Sword.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "presentation/SoundManager.h"
#include "presentation/Spawner.h"
#include "runners/NinjaKembo.h"
#include "sim/FunGridManager.h"
#include "sim/PlatformComponent.h"
#include "sim/ZoneComponent.h"

using engine::Vec2;
using engine::Vec3;
using Sound = SoundManager::SoundType;

void Sword::describe(engine::FieldVisitor& v) {
    PhysicsComponent::describe(v);
    v.field("bloodsword", bloodsword);
    v.field("regularSword", regularSword);
    v.field("swordSprite", swordSprite);
}

void Sword::init(Vec2 speed) {
    if (regularSword) regularSword->setActive(true);
    if (bloodsword) bloodsword->setActive(false);
    initSpeed = speed;
    nts.clear();
    for (NinjaKembo* r : engine::findObjectsOfType<NinjaKembo>()) nts.emplace_back(r);
    SoundManager::PlaySound(Sound::Jump);
}

std::int32_t Sword::flightSteps(float y, float v, float accY) {
    std::int32_t n = 0;
    // Speed changes before height, once per step. From y 100 with v 10 and accY -2 the height
    // peaks at 120 and reaches 90 after 10 steps, which ends the loop.
    while (y > kLandingHeight && n < kMaxAirtime) {
        v += accY;
        y += v;
        n += 1;
    }
    // A start at or below the landing height skips the loop with n at 0; the floor of 5 keeps the
    // caller's division valid and the spin at 72 degrees a step or less.
    return n > 5 ? n : 5;
}

std::int32_t Sword::airtime() const {
    return flightSteps(transform().position().y, speed.y, acceleration.y);
}

void Sword::fixedUpdate() {
    if (FunGridManager::paused) return;
    PhysicsComponent::fixedUpdate();
    if (swordSprite) swordSprite->transform().rotate(swordRotationSpeed);
    if (!initialized) {
        // The body step above still flew with the template's speed.
        speed = initSpeed;
        // airtime reads speed, so the launch speed must already be in place; a 10-step flight
        // gives 36 degrees a step.
        swordRotationSpeed = 360.0f / static_cast<float>(airtime());  // one turn per flight
        initialized = true;
    }
    if (!platform) explodeTnt(*this, nts);
}

void Sword::explodeTnt(PhysicsComponent& body, const std::vector<engine::Ref<NinjaKembo>>& nts) {
    for (const Vec2& c : body.activeCrashPoints) {
        ZoneComponent* zone = nullptr;
        const Vec3 p = body.transform().position();
        // Crash points are offsets from the body, so its position is added before the zone lookup.
        if (!FunGridManager::inZone(p.xy() + c, zone) || !zone || !zone->isKind("tnt")) continue;
        const Vec3 at = zone->transform().position();
        SoundManager::PlaySound(Sound::TNTExplosion);
        // The blast is centred on the zone, not on the body that touched it, and references that
        // have become empty are skipped.
        for (std::size_t i = 0; i < nts.size() && i < 2; ++i)
            if (NinjaKembo* r = nts[i].get()) r->closeExplosion(at.xy());
        Spawner::pikselpartikler(at.xy(), 120, Vec3{1.0f, 0.0f, 0.0f}, Vec3{1.0f, 1.0f, 0.0f},
                                 {-30.0f, -30.0f}, {30.0f, 30.0f});
        // Out of the level, and out of the registry's reach for the next crash point.
        zone->updatePosition(Vec2{at.x, -10000.0f});
    }
}

void Sword::platformCollision() {
    PlatformComponent* p = platform.get();
    if (!p) return;
    if (p->isKind("sprett")) {
        // A mushroom does not hold a sword: it drops below the cap and falls on.
        platform = nullptr;
        updatePosition(transform().position().xy() + speed);
        // The return below skips the landing code, so the picture keeps spinning and no runner is
        // asked for a hit.
        rotationSpeed = -rotationSpeed;
        engine::log().message("spretten");
        return;
    }
    swordRotationSpeed = 0.0f;
    transform().setRotation(0.0f);
    if (swordSprite) swordSprite->transform().setRotation(0.0f);
    platformSpeed = 0.0f;
    const Vec2 at = transform().position().xy();
    for (const engine::Ref<NinjaKembo>& ref : nts) {
        NinjaKembo* r = ref.get();
        if (!r) continue;
        // One hit is enough to swap the pictures. Dust and shake follow for each runner still
        // present, hit or not, so two runners give four puffs.
        if (r->swordHit(at, this)) {
            if (bloodsword) bloodsword->setActive(true);
            if (regularSword) regularSword->setActive(false);
        }
        Spawner::jumpDustParticle(at);
        Spawner::jumpDustParticle(at);
        r->screenshake += 5.0f;
    }
    SoundManager::PlaySound(Sound::Swordlanding);
}
