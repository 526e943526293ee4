/*
 * Runs one of a level's two runners: its start place, jumps, landings, pickups, hazards, looks and
 * death. Input arrives through jump, which acts at once or leaves a short-lived request that
 * platformCollision redeems on landing. fixedUpdate moves the body through the base class, then
 * counts down the ghost, tests the zones and picks the look from whether platform is set. The hits
 * end in die, which tells the brother and the scorekeeping. The step counters graceJumpValue,
 * airTimeValue and ghostValue carry the timing rules between these methods.
 */
#include "runners/NinjaKembo.h"

#include <cmath>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reset.h"
#include "platform/media/Rendering.h"
#include "platform/media/SpriteSheet.h"
#include "platform/scene/Fields.h"
#include "presentation/Smoke.h"
#include "presentation/SoundManager.h"
#include "presentation/Spawner.h"
#include "progression/CamTarget.h"
#include "progression/Level.h"
#include "progression/LevelAchievements.h"
#include "progression/NinjaLevel.h"
#include "progression/PrefsManager.h"
#include "progression/RecordIndicator.h"
#include "progression/Scorekeeping.h"
#include "runners/Ninjastjerne.h"
#include "runners/Sword.h"
#include "sim/FunGridManager.h"
#include "sim/ObstacleComponent.h"
#include "sim/PlatformComponent.h"
#include "sim/ZoneComponent.h"

using engine::Vec2;
using engine::Vec3;
using Sound = SoundManager::SoundType;

// Static, so the place where a runner was last seen outlives the runner itself. The zero vector
// means there is none yet.
engine::Vec3 NinjaKembo::lastpos0{};
engine::Vec3 NinjaKembo::lastpos1{};

namespace {
engine::ResetHook ninjaKemboReset([] { NinjaKembo::resetStatics(); });

// Where used-up track objects go: far outside every level.
constexpr float kGoneY = -10000.0f;
constexpr float kGhostGoneY = -1000.0f;
constexpr Vec3 kBrokenIcePlace{-10000.0f, 0.0f, 0.0f};

// Null without a current level or without achievements on it, so callers test the result before
// counting.
LevelAchievements* counters() {
    Level* level = Scorekeeping::currentLevel;
    return level ? level->levelAchievements.get() : nullptr;
}

bool bloodOn() {
    return PrefsManager::getBoolPrefValue(PrefsManager::BLOOD_PREF_KEY);
}

// Moves a track object out of the level and tells the registry at once, so that the runner's
// next crash point in the same step no longer finds it.
void sendAway(EdgeComponent& edge, float y) {
    const Vec3 p = edge.transform().position();
    edge.updatePosition(Vec2{p.x, y});
}

void sendTreeAway(engine::GameObject& root, Vec3 place) {
    // Moving the root shifts its edges without the registry hearing of it, so the edges found
    // below it are reported one by one.
    root.transform().setPosition(place);
    for (EdgeComponent* e : root.getComponentsInChildren<EdgeComponent>(true))
        FunGridManager::trackMoved(e);
}

// The scene object an ice platform belongs to: its parent, or itself when it has none.
engine::GameObject& iceRoot(EdgeComponent& edge) {
    engine::Transform* parent = edge.transform().parent();
    // With a parent, the whole group under it goes when one piece breaks.
    return parent ? *parent->gameObject() : *edge.gameObject();
}

}  // namespace

void NinjaKembo::resetStatics() {
    lastpos0 = {};
    lastpos1 = {};
}

void NinjaKembo::describe(engine::FieldVisitor& v) {
    PhysicsComponent::describe(v);
    v.field("trail", trail);
    v.field("trailGhost", trailGhost);
    v.field("trailTimeGround", trailTimeGround);
    v.field("trailTimeAir", trailTimeAir);
    v.field("trailTimeDouble", trailTimeDouble);
    v.field("trailJumpChangeTime", trailJumpChangeTime);
    v.field("trailDoubleJumpChangeTime", trailDoubleJumpChangeTime);
    v.field("trailLandChangeTime", trailLandChangeTime);
    v.field("animator", animator);
    v.field("jumpY", jumpY);
    v.field("dead", dead);
    v.field("shadow", shadow);
    v.field("kemboNumber", kemboNumber);
    v.field("levelIsCompleted", levelIsCompleted);
    v.field("intropause", intropause);
    v.field("screenshake", screenshake);
    v.field("spriteSheetName", spriteSheetName);
    v.field("ghostSheetName", ghostSheetName);
    v.field("smoothNinjaParent", smoothNinjaParent);
    v.field("initialized", initialized);
}

// Small helpers ----------------------------------------------------------------------------------

Vec2 NinjaKembo::pos2() const {
    return transform().position().xy();
}

void NinjaKembo::play(const std::string& state) const {
    if (animator) animator->play(state);
}

void NinjaKembo::jumpDust(Vec2 pos) const {
    for (int i = 0; i < 5; ++i) Spawner::jumpDustParticle(pos);
}

bool NinjaKembo::inTutorial() const {
    // The level found in start decides; until there is one, the scorekeeping flag stands in.
    return level ? level->tutorialLevel : Scorekeeping::tutorialLevel;
}

// Start-up ---------------------------------------------------------------------------------------

void NinjaKembo::start() {
    if (trail) {
        trail->sortingLayerName = "ForanKembos";
        trail->sortingOrder = 1000;
    }
    if (trailGhost) {
        trailGhost->sortingLayerName = "ForanKembos";
        trailGhost->sortingOrder = 1004;
    }

    // The flag is static and may still be set from an earlier attempt, which would freeze the new
    // one.
    FunGridManager::paused = false;
    level = engine::findObjectOfType<NinjaLevel>();
    camTarget = engine::findObjectOfType<CamTarget>();
    // The picture lives on the visible body, which has left the runner's hierarchy by now.
    if (engine::GameObject* body = smoothNinjaParent.get())
        sprite = body->getComponentInChildren<engine::SpriteRenderer>();
    if (!sprite) sprite = getComponentInChildren<engine::SpriteRenderer>();
    // Rising costs 1.5 of upward speed a step and falling adds 3. A launch at 25 therefore climbs
    // for about 17 steps and comes down faster.
    accelerationSettings = AccelerationSettings::SpeedYDependentAcceleration;
    positiveSpeedYAcceleration = {0.0f, -1.5f};
    negativeSpeedYAcceleration = {0.0f, -3.0f};
    speed = {12.0f, 1.0f};
    jumpY = 25.0f;
    // doubleJump is the ability, which stays on; firstJump says that a jump has been made whose
    // double is still unused.
    doubleJump = true;
    firstJump = false;

    // Comes after the speed is set, because the start platform takes its running speed of 12 from
    // speed.x.
    takeStartPlace();
    initialized = true;
}

// Settles which runner is number 0, finds the brother, and puts this runner on the ground below
// its start point. With no platform within 100 units below, it stays at the start point and begins
// in the air.
void NinjaKembo::takeStartPlace() {
    const std::vector<NinjaKembo*> runners = engine::findObjectsOfType<NinjaKembo>();
    bool thisFoundFirst = true;
    for (NinjaKembo* r : runners) {
        if (r == this) break;
        thisFoundFirst = false;
    }
    for (NinjaKembo* r : runners)
        if (r != this) {
            brother = r;
            break;
        }

    bool first = true;
    // Both runners ask with the pair in found order, and the one found second negates the answer.
    // One answer thus gives one of them number 0 and the other number 1. A runner alone is number
    // 0.
    if (NinjaKembo* b = brother.get())
        first = thisFoundFirst ? firstFoundLeads(*this, *b) : !firstFoundLeads(*b, *this);
    kemboNumber = first ? 0 : 1;

    const Vec3 last = first ? lastpos0 : lastpos1;
    // Dust marks the spot where the runner of this number was last seen; zero means there is no
    // such spot.
    if (last != Vec3{}) jumpDust(last.xy());
    transform().setPosition(first ? kFirstStart : kSecondStart);

    const Vec2 from = pos2();
    Vec2 hit;
    PlatformComponent* found = nullptr;
    float t = 0.0f;
    if (FunGridManager::platformCollision(from, from + Vec2{0.0f, -100.0f}, hit, found, t)) {
        platform = found;
        platformPosition = t;
        transform().setPosition({hit.x, hit.y, 0.0f});
        if (animator) {
            animator->play("run");
            // The run pose stands still until fixedUpdate sets the speed to 1.2.
            animator->speed = 0.0f;
        }
        platformSpeed = speed.x;
    }
}

// The fixed step ---------------------------------------------------------------------------------

void NinjaKembo::fixedUpdate() {
    // Nothing moves or counts down during the intro or after completion, not even the ghost time.
    if (levelIsCompleted || intropause) return;
    if (FunGridManager::paused) {
        if (animator) animator->speed = 0.0f;
        // Smoke has animators of its own, so the puffs must be stopped separately.
        for (Smoke* puff : engine::findObjectsOfType<Smoke>())
            if (puff->animator) puff->animator->speed = 0.0f;
        return;
    }
    if (animator) animator->speed = 1.2f;

    // The body moves first, so that the crash points below are tested at the new position. The
    // ghost countdown comes before them, so a ghost picked up in this step keeps its full count
    // until the next one.
    PhysicsComponent::fixedUpdate();
    updateGhost();
    checkCrashPoints();
    // A request of 4 stands at 4, 3, 2 and 1 before this line in the next four steps, and has run
    // out by the fifth.
    graceJumpValue -= 1;
    airTimeValue += 1;

    if (platform)
        runningLook();
    else
        airborneLook();
    updateShadow();

    // Holds in each step spent below the limit: die returns early for a runner already dead, while
    // the speed is zeroed again.
    if (transform().position().y < kFallDeathY && !levelIsCompleted) {
        die(false, "swordhitUp");
        speed = {0.0f, 0.0f};
    }
}

void NinjaKembo::lateUpdate() {
    refreshGhostLook();
    (kemboNumber == 0 ? lastpos0 : lastpos1) = transform().position();
}

void NinjaKembo::levelCompleted() {
    platformSpeed = 0.0f;
    speed = {0.0f, 0.0f};
    acceleration = {0.0f, 0.0f};
    // This flag stops fixedUpdate and makes die return at once, so a finished runner can no longer
    // be killed.
    levelIsCompleted = true;
}

// Jumping ----------------------------------------------------------------------------------------

void NinjaKembo::jump(bool continousPress, bool noLogg) {
    if (intropause) {
        if (camTarget) camTarget->skipIntro();
        return;
    }
    // One death ends jumping for both runners.
    if (dead || brotherDead) return;
    if (level) {
        const float x = transform().position().x;
        if (x < level->startX || x > level->endX) return;
    }

    // Riding, or ran off an edge less than four steps ago.
    if (platform || airTimeValue < 4) {
        groundJump(noLogg);
        return;
    }
    // A double jump needs a fresh press and more than 12 on the air counter. Takeoff sets that to
    // 10, so three steps must pass first. With ground expected within four steps, the press is
    // kept for the landing instead.
    if (doubleJump && firstJump && !continousPress && airTimeValue > 12 && !willLandInNUpdates(4)) {
        doubleJumpNow(noLogg);
        return;
    }
    // Lasts four steps; a held finger renews it at each call and so hops again on landing.
    graceJumpValue = 4;
}

void NinjaKembo::groundJump(bool noLogg) {
    // Ice keeps its runner until it lands on something else.
    if (lastPlatform && lastPlatform->isKind("ice")) return;
    if (PlatformComponent* p = platform.get(); p && p->isKind("icebreaker")) breakIcePlatform(*p);
    jumpDust(pos2());
    if (!noLogg) {
        LevelAchievements* c = counters();
        if (kemboNumber != 0) {
            // Number 0 is the first runner, on the right half of the screen; number 1 is the
            // second, on the left.
            if (c) c->secondNinjaJumps += 1;
            Scorekeeping::leftJump();
        } else {
            Scorekeeping::rightJump();
            if (c) c->firstNinjaJumps += 1;
        }
    }
    // Starting at 10 rather than 0 closes the run-off window, which needs less than 4, so a second
    // ground jump cannot follow in mid-air.
    airTimeValue = 10;
    platform = nullptr;
    firstJump = true;
    speed = {platformSpeed, jumpY};
    play("jumpUpLoop");
    SoundManager::PlaySound(Sound::Jump);
}

void NinjaKembo::doubleJumpNow(bool noLogg) {
    if (!noLogg) {
        if (LevelAchievements* c = counters()) {
            if (kemboNumber != 0) {
                // A double jump counts as a jump too, so both totals rise.
                c->secondNinjaJumps += 1;
                c->secondNinjaDoubleJumps += 1;
            } else {
                c->firstNinjaJumps += 1;
                c->firstNinjaDoubleJumps += 1;
            }
        }
    }
    doubleJumping = true;
    SoundManager::PlaySound(Sound::DoubleJump);
    // The upward speed is replaced, not added to: a runner falling at 10 also leaves at 25.
    speed = {speed.x, jumpY};
    play("Salto");
    firstJump = false;
}

// Looks ahead on copies of position and speed, so the runner itself does not change. Rising,
// riding or an n below 1 gives false.
bool NinjaKembo::willLandInNUpdates(int n) const {
    if (speed.y >= 0.0f || platform || n < 1) return false;
    Vec2 p = pos2();
    Vec2 v = speed;
    const Vec2 g = negativeSpeedYAcceleration;
    for (int i = 0; i < n; ++i) {
        Vec2 hit;
        PlatformComponent* found = nullptr;
        float t = 0.0f;
        if (FunGridManager::platformCollision(p, p + v, hit, found, t)) return true;
        v += g;
        p += v;
    }
    return false;
}

// Landing and leaving platforms ------------------------------------------------------------------

void NinjaKembo::platformCollision() {
    PlatformComponent* p = platform.get();
    if (!p) return;
    // Set before anything below can jump: groundJump refuses while lastPlatform is ice, so a
    // landing elsewhere has to replace it first.
    lastPlatform = p;
    doubleJumping = false;
    // Landing forfeits an unused double jump. A runner that then runs off an edge has none until
    // it jumps again.
    firstJump = false;
    jumpDust(pos2());

    if (p->isKind("underground")) {
        Scorekeeping::wasUnderground();
        platformSpeed = 12.0f;
    } else if (p->isKind("ice")) {
        play("skid");
    } else if (p->isKind("TheKloss")) {
        Scorekeeping::landedOnABox();
    } else if (p->isKind("sprett")) {
        // The bounce has already cleared platform and set a new speed, so the ordinary landing
        // below must not run.
        sprettBounce();
        return;
    }

    if (dead) {
        SoundManager::PlaySound(Sound::NinjaLanded1);
        if (!p->kinds.empty()) {
            const int count = engine::random().range(6, 10);
            const Vec2 at = pos2() + platformTouchPoint + Vec2{0.0f, 1.0f};
            // The pieces fly up with half the landing speed, spread by 5 across and 3 in height.
            // Landing at (10, -20) gives 0 to 10 across and 7 to 13 up.
            Spawner::pikselpartikler(at, count, p->kinds.front(),
                                     {speed.x * 0.5f - 5.0f, -3.0f - speed.y * 0.5f},
                                     {speed.x * 0.5f + 5.0f, 3.0f - speed.y * 0.5f});
        }
        // The speed of the fall carries over along the ground, so the body slides on from where it
        // hit.
        platformSpeed = speed.x;
        platformSpeedChangeFactor = 0.8f;
        play("crashGround");
        // speed.y is negative on the way down, so landing at -20 adds 10 here, against 6 for a
        // living runner.
        screenshake += speed.y * -0.5f;
        return;
    }
    if (!brotherDead) {
        screenshake += speed.y * -0.3f;
        // A press from the last steps in the air is redeemed here. platform is set by now, so jump
        // takes the ground branch.
        if (graceJumpValue > 0) {
            jump(false, false);
            return;
        }
        if (p->isKind("ice")) return;
        // A random phase keeps two runners who land together from running in exact step.
        if (animator) animator->play("run", 0, engine::random().range(0.0f, 1.0f));
        return;
    }
    // Reached by a survivor whose brother is dead: it skids instead of running on.
    play("skid");
    platformSpeedChangeFactor = 0.8f;
    screenshake += speed.y * -0.3f;
}

void NinjaKembo::sprettBounce() {
    Scorekeeping::landedOnASprett();
    if (PlatformComponent* p = platform.get())
        for (engine::Animator* a : p->gameObject()->getComponentsInChildren<engine::Animator>())
            a->play("sprett");
    airTimeValue = 10;
    platform = nullptr;
    firstJump = true;
    // The bounce mirrors the fall: landing at -30 leaves at 30. The sound below is chosen from
    // this new upward speed.
    speed = {platformSpeed, -speed.y};
    SoundManager::PlaySound(speed.y > 35.0f ? Sound::Sprettsopp2 : Sound::Sprettsopp1);
    if (dead) {
        screenshake += speed.y * -0.5f;
        play("crashTop");
    } else {
        screenshake += speed.y * -0.3f;
        play("jumpUpLoop");
    }
}

void NinjaKembo::offPlatform() {
    // Running off breaks the icebreaker just as jumping from it does. lastPlatform still names it
    // even if platform is already empty.
    if (PlatformComponent* last = lastPlatform.get(); last && last->isKind("icebreaker"))
        breakIcePlatform(*last);
    if (dead) {
        play("crashTop");
    } else {
        play("jumpDown");
        // Opens the short window in which jump still treats the runner as standing on the ground.
        airTimeValue = 0;
    }
}

void NinjaKembo::breakIcePlatform(PlatformComponent& ice) {
    // Read before the platform is sent away, so the splinters appear where the ice was.
    const Vec3 at = ice.transform().position();
    iceBreak(at.x, at.y);
    sendTreeAway(iceRoot(ice), kBrokenIcePlace);
}

// Looks ------------------------------------------------------------------------------------------

void NinjaKembo::runningLook() {
    const float step = engine::time().fixedDeltaTime;
    runTime += step;
    jumpTime = 0.0f;
    doubleJumpTime = 0.0f;
    if (trail) {
        // Blends from the length the trail had in the air, so it does not jump at the moment of
        // landing.
        trail->time =
            engine::lerp(lastAirTrailTime, trailTimeGround, runTime / trailLandChangeTime);
        trail->setEnabled(true);
    }
    if (trailGhost) trailGhost->setEnabled(false);

    if (ghostValue == 0 && platformSpeed > 1.0f && animator) {
        const float n = animator->currentStateInfo(0).normalizedTime;
        const float f = n - std::floor(n);
        // Dust falls in the second and fourth quarter of a run cycle: a phase of 3.8 leaves some,
        // 3.6 none.
        if (f > 0.75f || (f > 0.25f && f < 0.5f))
            Spawner::runDustParticle(pos2(), speed.x, Scorekeeping::tutorialLevel);
    }
    watchSword();
}

void NinjaKembo::watchSword() {
    // For a living runner that has almost come to rest after the brother's death.
    if (!brotherDead || dead || platformSpeed >= 0.1f) return;
    const std::vector<Sword*> swords = engine::findObjectsOfType<Sword>();
    if (swords.empty()) return;
    const float x = transform().position().x;
    auto xOf = [](const Sword* s) { return s->transform().position().x; };
    Sword* sword = swords[0];
    // Of the first two swords the nearer one is followed, and a tie goes to the first.
    if (swords.size() >= 2 && std::fabs(xOf(swords[1]) - x) < std::fabs(xOf(swords[0]) - x))
        sword = swords[1];
    const float t = followSwordTime(x, xOf(sword), static_cast<bool>(sword->platform),
                                    idleLeftAfterFollowSword);
    if (animator) animator->play("followSword", 0, t);
}

float NinjaKembo::followSwordTime(float x, float swordX, bool swordLanded, bool& idleLeft) {
    // The sword's offset becomes a point in the animation: level with the runner gives 0.5, 50
    // units to the left 0.75, and 100 units or more either way an end of the range.
    const float d = engine::clamp01((x - swordX) * 0.005f + 0.5f);
    // Once the sword lies still the pose settles at one end. idleLeft, set while it was flying,
    // keeps the pose at 1 even if the sword ends up on the right.
    if (swordLanded) return (d > 0.5f || idleLeft) ? 1.0f : 0.0f;
    if (d > 0.5f) idleLeft = true;
    return d;
}

void NinjaKembo::airborneLook() {
    if (ghostValue < 1) {
        if (trailGhost) trailGhost->setEnabled(false);
        if (trail) trail->setEnabled(true);
        const float step = engine::time().fixedDeltaTime;
        float lifetime = 0.0f;
        if (doubleJumping) {
            jumpTime = 0.0f;
            doubleJumpTime += step;
            lifetime = engine::lerp(trailTimeAir, trailTimeDouble,
                                    doubleJumpTime / trailDoubleJumpChangeTime);
        } else {
            doubleJumpTime = 0.0f;
            jumpTime += step;
            lifetime = engine::lerp(trailTimeGround, trailTimeAir, jumpTime / trailJumpChangeTime);
        }
        if (trail) trail->time = lifetime;
        runTime = 0.0f;
        // runningLook starts its blend from this value.
        lastAirTrailTime = lifetime;
    } else {
        if (trailGhost) trailGhost->setEnabled(true);
        if (trail) trail->setEnabled(false);
    }
    // With 1.5 lost a step from a launch at 25, this covers roughly the last six steps of the
    // climb.
    if (!dead && !doubleJumping && speed.y > 0.0f && speed.y <= 9.0f) play("jumpTop");
}

void NinjaKembo::updateShadow() {
    engine::GameObject* s = shadow.get();
    if (!s) return;
    // Parked at the origin first, so the early returns below leave it there when no fitting ground
    // is found.
    s->transform().setPosition({0.0f, 0.0f, 0.0f});
    const Vec3 p = transform().position();
    const Vec2 down{0.0f, -300.0f};
    // The probes start 100 above the runner and end 200 below it, 25 to either side.
    const Vec2 fromL{p.x - 25.0f, p.y + 100.0f};
    const Vec2 fromR{p.x + 25.0f, p.y + 100.0f};
    Vec2 hitL, hitR;
    PlatformComponent* platL = nullptr;
    PlatformComponent* platR = nullptr;
    float t = 0.0f;
    if (!FunGridManager::platformCollision(fromL, fromL + down, hitL, platL, t)) return;
    if (!FunGridManager::platformCollision(fromR, fromR + down, hitR, platR, t)) return;
    // A height difference of 10 or more means a ledge or a gap, where one flat shadow would not
    // fit.
    if (std::fabs(hitL.y - hitR.y) >= 10.0f || platR->isKind("sprett")) return;
    const Vec2 mid = (hitL + hitR) * 0.5f;
    // Both hits are 50 apart across, so a rise of 5 between them turns the shadow by about 5.7
    // degrees.
    s->transform().setPosition({mid.x, mid.y, p.z});
    // The shadow lies on the ground under the probes, not turned with the runner in the air.
    s->transform().setRotation(engine::radToDeg(std::atan2(hitR.y - hitL.y, hitR.x - hitL.x)));
}

// Hazards and pickups ----------------------------------------------------------------------------

void NinjaKembo::updateGhost() {
    float alpha = 1.0f;
    if (ghostValue < 1) {
        // Protection from obstacles ends in the step after the count has reached 0, not in the
        // step that takes it there.
        noObstacleCollisions = false;
        ghostString.clear();
    } else {
        if (ghostValue < kGhostFlickerSteps) {
            // Near the end one step in three is faint, which warns the player that the time is
            // running out.
            alpha = ghostValue % 3 == 0 ? 0.3f : 0.8f;
            const bool brotherAlive = !brother || !brother->dead;
            if (ghostValue % 12 == 1 && !dead && brotherAlive)
                SoundManager::PlaySound(Sound::GhostCollected, 0.1f);
        }
        ghostValue -= 1;
    }
    if (sprite) sprite->color.a = alpha;
}

void NinjaKembo::checkCrashPoints() {
    for (const Vec2& c : activeCrashPoints) {
        ZoneComponent* zone = nullptr;
        // The position is read again for each point, because a hit can move the runner; a used-up
        // zone is already out of the way by then.
        if (FunGridManager::inZone(pos2() + c, zone) && zone) zoneHit(*zone);
    }
}

// Applies the first kind that fits and whose condition holds. Explosives, ghosts and stars are
// moved off the track once used; a sprett stays where it is.
void NinjaKembo::zoneHit(ZoneComponent& z) {
    const Vec3 zp = z.transform().position();
    // A runner with ghost time left passes through explosives, and they stay on the track.
    if ((z.isKind("tnt") || z.isKind("mine")) && ghostValue == 0) {
        SoundManager::PlaySound(Sound::TNTExplosion);
        screenshake += 100.0f;
        closeExplosion(zp.xy());
        // The brother measures his own distance to the blast, so one explosion can take both
        // runners.
        if (brother) brother->closeExplosion(zp.xy());
        Spawner::pikselpartikler(
            zp.xy(), 120,
            {{1.0f, 0.5f, 0.0f, 1.0f}, {0.9f, 0.9f, 0.9f, 1.0f}, {0.6f, 0.6f, 0.6f, 1.0f}},
            {-30.0f, -30.0f}, {30.0f, 30.0f});
        Spawner::explosion(zp);
        smoke(zp.xy());
        sendAway(z, kGoneY);
    } else if (z.isKind("sprett") && platform) {
        if (engine::Animator* a = z.getComponentInParent<engine::Animator>())
            a->play("sprett", 0, 0.0f);
        const Vec3 p = transform().position();
        // The lift takes the runner clear of the board, and clearing platform keeps a later crash
        // point from bouncing it twice in this step.
        transform().setPosition({p.x, p.y + 85.0f, p.z});
        airTimeValue = 10;
        platform = nullptr;
        firstJump = true;
        speed = {platformSpeed, jumpY};
        play("jumpUpLoop");
        SoundManager::PlaySound(Sound::Sprettbrett);
        SoundManager::PlaySound(Sound::DoubleJump);
    } else if (z.isKind("ghost") && ghostValue <= kGhostRenewSteps && !dead) {
        Scorekeeping::ghostpick(kemboNumber);
        Spawner::smokepartikkel(zp);
        Spawner::pikselpartikler(zp.xy(), 25, engine::Rgba{1.0f, 1.0f, 1.0f, 1.0f},
                                 {-10.0f, -10.0f}, {10.0f, 10.0f}, 14, {0.0f, 0.0f});
        Spawner::burst(zp, {1.0f, 1.0f, 1.0f, 1.0f});
        sendAway(z, kGhostGoneY);
        ghostValue = kGhostSteps;
        noObstacleCollisions = true;
        // refreshGhostLook picks the sheet by this string at the end of the frame.
        ghostString = "_g";
    } else if (z.isKind("star")) {
        Scorekeeping::starpick(kemboNumber);
        Spawner::burst(zp, {1.0f, 1.0f, 0.0f, 1.0f});
        sendAway(z, kGoneY);
    }
}

void NinjaKembo::closeExplosion(Vec2 p) {
    const Vec2 me = pos2();
    if (Vec2::distance(me, p) >= kExplosionReach) return;
    // Comes before the new speed is set, because die chooses the animation from the speed before
    // the blast. A body already dead is thrown again all the same.
    die(true, "crashUp");
    auto& rng = engine::random();
    speed.y = 12.0f + rng.range(0.0f, 12.0f);
    const float dx = me.x - p.x;
    if (dx > 0.0f) {
        engine::Vec3& s = transform().localScale;
        s.x = -s.x;
        // The push weakens with distance: 50 units to the right gives 11 to 13, and 50 to the left
        // gives -13 to -11.
        speed.x = -0.1f * dx + 18.0f - rng.range(0.0f, 2.0f);
    } else {
        speed.x = -0.1f * dx - 18.0f + rng.range(0.0f, 2.0f);
    }
    platform = nullptr;
}

// Kills the runner against an obstacle and knocks it back or brings it to a stop. A null obstacle
// still kills, but skips the debris and the change of speed.
void NinjaKembo::obstacleCollision(ObstacleComponent* obstacle, Vec2 crashPoint) {
    SoundManager::PlaySound(Sound::NinjaCollided1);
    // Tested before die sets the flag, so a body that keeps hitting things does not shake the
    // screen again.
    if (!dead) {
        screenshake += 40.0f;
        if (bloodOn() && !inTutorial()) Spawner::burst(Vec3{crashPoint}, {1.0f, 0.0f, 0.0f, 1.0f});
    }
    die(true, "crashUp");
    if (!obstacle) return;

    static const char* const kGroundKinds[] = {"TheKloss",     "homelandground", "tutorialground",
                                               "forestground", "wood",           "underground",
                                               "ice"};
    bool ground = false;
    for (const char* k : kGroundKinds) ground = ground || obstacle->isKind(k);
    // An icebreaker that also carries one of the ground kinds is not broken by the collision.
    if (obstacle->isKind("icebreaker") && !ground) {
        const Vec3 at = obstacle->transform().position();
        iceBreak(at.x, at.y);
        sendTreeAway(iceRoot(*obstacle), kBrokenIcePlace);
    }

    std::string type;
    if (obstacle->kinds.empty())
        engine::log().message("missing obstacle.kinds");
    else
        type = obstacle->kinds.front();
    // The debris takes the speed from before the impact, so it must come before the changes below.
    Spawner::pikselpartikler(crashPoint, 10, type, speed - Vec2{5.0f, 5.0f},
                             speed + Vec2{5.0f, 5.0f});

    // A runner at 12 is knocked off its feet with 10.8 forward and 10 up; a slow or airborne one
    // loses its ground speed and a fifth of its air speed.
    if (platform && std::fabs(platformSpeed) > 4.0f) {
        platform = nullptr;
        speed = {platformSpeed * 0.9f, 10.0f};
    } else {
        platformSpeed = 0.0f;
        speed.x *= 0.8f;
    }
}

void NinjaKembo::hitOnTrack(Vec2 hitpoint) {
    // A body that is already down just plays the hit; die would ignore it.
    if (dead)
        play("swordhitDown");
    else
        die(false, "swordhitUp");
    screenshake += 20.0f;
    SoundManager::PlaySound(Sound::SwordHit);
    platformSpeed = 0.0f;
    // Blood from a blade is not the blood setting's business.
    Spawner::blood(hitpoint, 50, {-5.0f, 6.0f}, {5.0f, 15.0f});
}

bool NinjaKembo::starHit(Vec2 hitpoint, Ninjastjerne* star) {
    const Vec2 me = pos2();
    // Both limits are exclusive: a star exactly at the reach misses and stays enabled.
    if (std::fabs(hitpoint.x - me.x) >= kStarReach.x ||
        std::fabs(hitpoint.y - me.y) >= kStarReach.y)
        return false;
    hitOnTrack(hitpoint);
    if (star) star->setEnabled(false);
    return true;
}

bool NinjaKembo::swordHit(Vec2 hitpoint, Sword* sword) {
    const Vec2 me = pos2();
    // The visible body must be under the blade too, not only the simulated runner.
    const engine::GameObject* body = smoothNinjaParent.get();
    // Without a visible body the runner's own x is used, and the third test repeats the first.
    const float bodyX = body ? body->transform().position().x : me.x;
    if (std::fabs(hitpoint.x - me.x) >= kSwordReach.x ||
        std::fabs(hitpoint.y - me.y) >= kSwordReach.y ||
        std::fabs(hitpoint.x - bodyX) >= kSwordReach.x)
        return false;
    hitOnTrack(hitpoint);
    SoundManager::PlaySplat();
    if (sword) sword->platformTouchPoint = {0.0f, -10.0f};
    return true;
}

void NinjaKembo::iceBreak(float posX, float posY) {
    Spawner::pikselpartikler(
        Vec2{posX, posY}, 100,
        {{1.0f, 1.0f, 1.0f, 1.0f}, {0.9f, 0.9f, 1.0f, 1.0f}, {0.8f, 0.8f, 1.0f, 1.0f}},
        {-30.0f, -30.0f}, {30.0f, 30.0f});
}

void NinjaKembo::smoke(Vec2 smokepos) {
    static const Vec2 kPuffs[] = {{0, 0},    {0, 10},  {0, -10},  {-10, 0},  {10, 0},
                                  {20, -20}, {20, 20}, {-20, 20}, {-20, -20}};
    for (const Vec2& d : kPuffs) Spawner::smokepartikkel(Vec3{smokepos + d});
}

// Death ------------------------------------------------------------------------------------------

void NinjaKembo::die(bool throwSword, const std::string& dieAnim) {
    if (levelIsCompleted) return;
    if (trail) trail->gameObject()->setActive(false);
    noObstacleCollisions = false;
    if (sprite) sprite->setEnabled(true);
    if (dead) return;

    const bool tutorial = inTutorial();
    if (!tutorial && Scorekeeping::currentLevel)
        SoundManager::PlayDieMusic(Scorekeeping::currentLevel->worldNumber);
    // Set before the calls below, so that a further hit in the same step finds the runner dead and
    // stops at the test above.
    dead = true;

    const Vec3 p = transform().position();
    if (throwSword && bloodOn() && !tutorial)
        Spawner::sword({p.x - 10.0f, p.y + 20.0f, 0.0f}, {-10.0f, 15.0f}, {-5.0f, 25.0f});

    // A runner that is barely moving drops where it stands instead of playing a flying crash.
    if (speed.magnitude() < 3.0f && (dieAnim == "crashTop" || dieAnim == "crashUp")) {
        engine::log().message("crashGround2");
        play("crashGround");
    } else {
        play(dieAnim);
    }

    if (brother) brother->brotherDied();

    if (tutorial) {
        // The tutorial skips gameOver and the record: the flag stops further taps, and the attempt
        // is reloaded.
        Scorekeeping::gameover = true;
        if (Scorekeeping* keeper = Scorekeeping::Instance()) keeper->reload(3.0f);
        return;
    }
    Scorekeeping::gameOver();

    if (!Scorekeeping::record) return;
    engine::GameObject* marker = engine::Engine::get().find("RecordIndicator");
    if (!marker) return;
    // Without a level the marker goes far off the track.
    float markerX = -10000.0f;
    if (level)
        markerX =
            NinjaLevel::recordMarkerX(level->startX, level->endX, Scorekeeping::getRecordInt());
    if (RecordIndicator* ri = marker->getComponent<RecordIndicator>();
        ri && brother && !brother->dead)
        ri->recordNew();
    const Vec3 m = marker->transform().position();
    marker->transform().setPosition({markerX, m.y, m.z});
}

void NinjaKembo::refreshGhostLook() {
    if (spriteSheetName.empty()) return;
    // Skips the work while the look is plain and unchanged. The first frame after a ghost ends
    // still gets through, since the strings differ, and puts the plain sheet back.
    if (ghostString == lastGhostString && ghostString.empty()) return;
    // During the last steps the look flickers between the sheets with the transparency.
    const bool ghostSheet =
        !ghostString.empty() && (ghostValue >= kGhostFlickerSteps ||
                                 (ghostValue % 3 != 0 && ghostValue > kGhostRenewSteps));
    const engine::SpriteSheet& sheet =
        engine::loadSpriteSheet("Characters/" + (ghostSheet ? ghostSheetName : spriteSheetName));
    engine::GameObject* body = smoothNinjaParent ? smoothNinjaParent.get() : gameObject();
    for (engine::SpriteRenderer* r : body->getComponentsInChildren<engine::SpriteRenderer>()) {
        if (r->sprite.empty()) continue;
        // The same frame is looked up by name in the other sheet; one that is missing there keeps
        // its present picture.
        auto it = sheet.find(engine::nameInSheet(r->sprite));
        if (it != sheet.end()) r->sprite = it->second;
    }
    lastGhostString = ghostString;
}

void NinjaKembo::brotherDied() {
    // From here on jump refuses this runner as well.
    brotherDead = true;
    // A runner in the air is not braked now; platformCollision does it when it lands.
    if (platform && !dead) {
        platformSpeedChangeFactor = 0.8f;
        play("skid");
    }
}
