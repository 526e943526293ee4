#pragma once
// The player's runner: a platform-riding body that jumps when told, may double-jump once per
// jump, keeps a tap made just before landing, reacts to the kind of platform it lands on, and
// drives its animations, trails, shadow and running dust. Two run side by side in every level.
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progression/LevelRunner.h"

namespace engine {
class Animator;
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine
class CamTarget;
class NinjaLevel;
class Ninjastjerne;
class PlatformComponent;
class Sword;
class ZoneComponent;

class NinjaKembo : public LevelRunner {
  public:
    engine::Ref<engine::TrailRenderer> trail;
    engine::Ref<engine::TrailRenderer> trailGhost;  // shown instead while the ghost is on
    // Trail lifetimes in seconds and the times to blend between them.
    float trailTimeGround = 0.0f;
    float trailTimeAir = 0.6f;
    float trailTimeDouble = 1.2f;
    float trailJumpChangeTime = 0.5f;
    float trailDoubleJumpChangeTime = 0.5f;
    float trailLandChangeTime = 0.5f;
    // Where the first and the second runner were when the scene was last left.
    static engine::Vec3 lastpos0;
    static engine::Vec3 lastpos1;

  private:
    float jumpTime = 0.0f;
    float doubleJumpTime = 0.0f;
    float runTime = 0.0f;
    float lastAirTrailTime = 0.0f;

  public:
    engine::Ref<engine::Animator> animator;
    float jumpY = 20.0f;  // take-off speed of jumps, double jumps and springboards

  private:
    bool brotherDead = false;
    std::int32_t graceJumpValue = 0;  // steps in which a landing turns into a jump
    std::int32_t airTimeValue = 0;    // steps since the last take-off (10 at take-off)
    engine::Ref<NinjaKembo> brother;

  public:
    engine::Ref<engine::GameObject> shadow;

  private:
    std::int32_t ghostValue = 0;  // ghost steps left
    std::string ghostString;      // "_g" while the ghost is on
    std::string lastGhostString;
    engine::Ref<NinjaLevel> level;
    engine::Ref<engine::SpriteRenderer> sprite;
    bool doubleJump = true;
    bool firstJump = false;  // airborne from a take-off, double jump unused

  private:
    engine::Ref<CamTarget> camTarget;
    engine::Ref<PlatformComponent> lastPlatform;
    bool doubleJumping = false;
    bool idleLeftAfterFollowSword = false;

  public:
    std::string spriteSheetName;
    std::string ghostSheetName;
    engine::Ref<engine::GameObject> smoothNinjaParent;  // the visible body following the runner

    // Start position of the second runner (the first's is kFirstStart).
    static constexpr engine::Vec3 kSecondStart{-5450.0f, 95.0f, 0.0f};
    static constexpr float kFallDeathY = -1200.0f;
    static constexpr std::int32_t kGhostSteps = 300;
    static constexpr std::int32_t kGhostFlickerSteps = 60;
    static constexpr std::int32_t kGhostRenewSteps = 4;
    static constexpr float kExplosionReach = 200.0f;
    // Reach of a star and of a sword lying on the track, across and up.
    static constexpr engine::Vec2 kStarReach{25.0f, 50.0f};
    static constexpr engine::Vec2 kSwordReach{25.0f, 10.0f};

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    // A tap (continousPress false) or a held finger's request of this frame (true). noLogg keeps
    // the jump out of the counters.
    void jump(bool continousPress, bool noLogg);
    void levelCompleted() override;
    // Whether the falling runner meets a platform within n steps of its falling gravity.
    bool willLandInNUpdates(int n) const;

    void platformCollision() override;
    void offPlatform() override;
    void obstacleCollision(ObstacleComponent* obstacle, engine::Vec2 crashPoint) override;

    // Kills the runner (once) and ends the attempt; dieAnim is the death animation.
    void die(bool throwSword, const std::string& dieAnim);
    void brotherDied();
    // A star or a sword lying on the track at hitpoint asks whether it hits this runner; a hit
    // kills a live runner and spills blood either way.
    bool starHit(engine::Vec2 hitpoint, Ninjastjerne* star);
    bool swordHit(engine::Vec2 hitpoint, Sword* sword);
    // An explosion at p: within reach it kills and throws the runner away from the blast.
    void closeExplosion(engine::Vec2 p);

    bool isBrotherDead() const { return brotherDead; }
    std::int32_t ghostStepsLeft() const { return ghostValue; }
    const std::string& ghostSuffix() const { return ghostString; }

    // Normalised time of the "followSword" pose: the surviving runner turns its head after the
    // sword, and once the sword lies still keeps looking to the side it last looked.
    static float followSwordTime(float x, float swordX, bool swordLanded, bool& idleLeft);

    static void resetStatics();

  private:
    void takeStartPlace();
    void groundJump(bool noLogg);
    void doubleJumpNow(bool noLogg);
    void sprettBounce();
    void runningLook();
    void watchSword();
    void airborneLook();
    void updateShadow();
    void updateGhost();
    void checkCrashPoints();
    void zoneHit(ZoneComponent& zone);
    void iceBreak(float posX, float posY);
    void breakIcePlatform(PlatformComponent& ice);
    void smoke(engine::Vec2 smokepos);
    void hitOnTrack(engine::Vec2 hitpoint);
    void refreshGhostLook();
    void jumpDust(engine::Vec2 pos) const;
    void play(const std::string& state) const;
    bool inTutorial() const;
    engine::Vec2 pos2() const;
};
