/*
 * Computes the point the level camera looks at and steers the intro flight. start() finds the
 * camera and the runners, uses up the request for an intro, and places the target either at the
 * camera or where the last attempt left it. lateUpdate() then builds nextPos in stages (shake,
 * distance, framing, intro blend, limit after a death, wobble) and moves the object there at the
 * end. skipIntro() only speeds up the intro clock; lateUpdate() ends the intro through
 * tellFunCamIntroIsDone().
 */
#include "progression/CamTarget.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Reset.h"
#include "platform/core/Time.h"
#include "platform/scene/Fields.h"
#include "presentation/Comfort.h"
#include "presentation/FunCam.h"
#include "progression/Level.h"
#include "progression/LevelRunner.h"
#include "progression/NinjaLevel.h"
#include "progression/Scorekeeping.h"

using engine::Vec3;

bool CamTarget::showIntro = true;

void CamTarget::resetStatics() {
    showIntro = true;
}

static engine::ResetHook camTargetReset([] { CamTarget::resetStatics(); });

void CamTarget::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("ninja1", ninja1);
    v.field("ninja2", ninja2);
    v.field("maxDeltaX", maxDeltaX);
    v.field("maxDeltaY", maxDeltaY);
    v.field("offset", offset);
    v.field("intro", intro);
    v.field("skippingIntro", skippingIntro);
    v.field("isTutorial", isTutorial);
    v.field("zBase", zBase);
    v.field("screenshake", screenshake);
    v.field("nextPos", nextPos);
    v.field("introStartPos", introStartPos);
    v.field("introTime", introTime);
    v.field("noIntroStartZ", noIntroStartZ);
    v.field("introSpeed", introSpeed);
    v.field("gameSpeed", gameSpeed);
    v.field("skipSpeed", skipSpeed);
    v.field("funCam", funCam);
}

namespace {
// Either runner may be null, as when start() found fewer than two.
void setIntroPause(LevelRunner* a, LevelRunner* b, bool paused) {
    if (a) a->intropause = paused;
    if (b) b->intropause = paused;
}
}  // namespace

void CamTarget::start() {
    // The camera that chases this target; another scene's may still exist in the frame of a load.
    const std::vector<FunCam*> cams = engine::findObjectsOfType<FunCam>();
    // The first camera found is only a fallback; one whose camTarget is this object wins.
    funCam = cams.empty() ? nullptr : cams.front();
    for (FunCam* cam : cams)
        if (cam->camTarget.get() == gameObject()) {
            funCam = cam;
            break;
        }

    if (isTutorial) {
        showIntro = false;
        Scorekeeping::startWithIntro = false;
        intro = false;
        Scorekeeping::introPlaying = false;
    } else {
        showIntro = Scorekeeping::startWithIntro;
        // The request is used up here, so a later start shows no intro unless startWithIntro has
        // been set again.
        Scorekeeping::startWithIntro = false;
        intro = showIntro;
        Scorekeeping::introPlaying = showIntro;
    }

    // Paired by the runners' own rule, which holds once one of them has taken its start place.
    const std::vector<LevelRunner*> runners = engine::findObjectsOfType<LevelRunner>();
    // With fewer than two runners the references keep their values; if either is null,
    // lateUpdate() does nothing.
    if (runners.size() >= 2) {
        LevelRunner* a = runners[0];
        LevelRunner* b = runners[1];
        const bool aLeads = LevelRunner::firstFoundLeads(*a, *b);
        ninja1 = aLeads ? a : b;
        ninja2 = aLeads ? b : a;
    }
    setIntroPause(ninja1.get(), ninja2.get(), intro);

    if (intro) {
        if (FunCam* cam = funCam.get()) {
            cam->followCamTarget = true;
            cam->maxSpeed = introSpeed;
            // The right and top limits stay off during the flight; tellFunCamIntroIsDone() settles
            // them for play.
            cam->clampRight = false;
            cam->clampTop = false;
            introStartPos = cam->transform().position();
        } else {
            introStartPos = transform().position();
        }
        // The target begins exactly at the camera's place, which is also the point the blend in
        // lateUpdate() starts from.
        transform().setPosition(introStartPos);
        introTime = 0.0f;
        return;
    }

    // A retry starts where the last attempt left the camera.
    const Vec3 last = NinjaLevel::lastCam;
    // The zero vector stands for no remembered position, and the target then stays where the scene
    // put it.
    if (last != Vec3{}) {
        if (FunCam* cam = funCam.get()) {
            // The camera keeps its position in pos and pos3D besides its transform, so all three
            // are set together to agree.
            cam->transform().setPosition(last);
            cam->pos = last.xy();
            cam->pos3D = last;
            transform().setPosition(cam->transform().position());
        } else {
            transform().setPosition(last);
        }
        if (isTutorial) {
            if (engine::GameObject* linewrap = engine::Engine::get().find("linewrap"))
                if (auto* anim = linewrap->getComponentInChildren<engine::Animator>())
                    anim->setBool("firstTime", false);
        } else if (engine::GameObject* blink = engine::Engine::get().find("whiteblink")) {
            blink->setActive(false);
        }
    }
    // At 20 the blend factor in lateUpdate() is 3, past the end of the intro, so the view is on
    // the runners at once and shaking is allowed.
    introTime = 20.0f;
}

void CamTarget::lateUpdate() {
    LevelRunner* n1 = ninja1.get();
    LevelRunner* n2 = ninja2.get();
    if (!n1 || !n2) return;
    const engine::Time& clock = engine::time();
    const float t = clock.time;
    const float dt = clock.deltaTime;

    // The runners' shake is moved rather than copied: clearing it on them makes each impact count
    // once.
    screenshake += n1->screenshake + n2->screenshake;
    n1->screenshake = 0.0f;
    n2->screenshake = 0.0f;

    // No shake until the intro clock reaches 20 s (it starts there without an intro).
    screenshake *= 0.9f;
    // Cuts off the tail of the decay: a shake of 10 losing a tenth each frame drops below 0.5
    // after 29 frames and then stops.
    if (screenshake < 0.5f || introTime < 20.0f) screenshake = 0.0f;

    const bool anyDead = n1->dead || n2->dead;
    const Vec3 p1 = n1->transform().position();
    const Vec3 p2 = n2->transform().position();

    if (!intro && !skippingIntro) {
        // Recomputed each frame outside the intro, so the extra distance goes away when the
        // runners come level again or one of them dies.
        zBase = -1200.0f;
        if (!anyDead) {
            // Heights are floored at 90 so that a runner in a pit does not zoom the view out.
            const float d = std::fabs(std::fmax(p1.y, 90.0f) - std::fmax(p2.y, 90.0f));
            // Runners at heights 400 and 20 count as 400 and 90, which is 310 apart; the 110 above
            // the threshold pull the camera back by 88, to -1288.
            if (d > 200.0f) zBase = (d - 200.0f) * -0.8f - 1200.0f;
        }
    }

    if (FunCam* cam = funCam.get()) cam->calculateFrustum();

    const float zt = zBase + 10.0f * std::sin(t) * std::sin(0.6f * t);

    if (anyDead) offset.x *= 0.95f;

    auto follow = [&](const Vec3& p) { nextPos = Vec3{p.x + offset.x, p.y + offset.y, zt}; };
    // The horizontal gap is tested first, so when both limits are exceeded the runner further
    // right is followed, even if the other is higher.
    if (std::fabs(p1.x - p2.x) > maxDeltaX) {
        follow(p1.x > p2.x ? p1 : p2);
    } else if (std::fabs(p1.y - p2.y) > maxDeltaY) {
        follow(p1.y > p2.y ? p1 : p2);
    } else {
        nextPos = Vec3{(p1.x + p2.x) * 0.5f + offset.x, (p1.y + p2.y) * 0.5f + offset.y, zt};

        // The intro clock only runs while the pair is framed together.
        introTime += dt;
        // Adds 30 times the frame time on top of the normal step, which makes the 31-fold speed.
        if (skippingIntro) introTime += 30.0f * dt;
        // The intro ends once k passes 0.9, after 6 seconds on this clock, or about 0.2 seconds of
        // play if skipped from the beginning.
        const float k = introTime * 0.15f;
        if (intro && k > 0.9f) {
            tellFunCamIntroIsDone();
            zBase = noIntroStartZ;
            intro = false;
            setIntroPause(n1, n2, false);
            Scorekeeping::introPlaying = false;
        }
        // Squaring k makes the flight start gently: at k = 0.5 only a quarter of the way is
        // covered. The blend goes on until k reaches 1, a little after the intro has ended, so the
        // view does not jump when the runners are released.
        if (k < 1.0f) nextPos = engine::lerp(introStartPos, nextPos, k * k);
    }

    // The height is stored before the wobble or shake is added, so neither affects the limit. If
    // the view was last at 500 with both alive, it sinks no lower than 350 after a death, apart
    // from the wobble of up to 11. Without such a frame there is no limit.
    if (!anyDead) {
        aliveY_ = nextPos.y;
        aliveSeen_ = true;
    } else if (aliveSeen_) {
        nextPos.y = std::max(nextPos.y, aliveY_ - kDeadFollowDepth);
    }

    if (anyDead) {
        nextPos.x += 5.0f * std::sin(0.7f * t);
        nextPos.y += 11.0f * std::sin(0.8f * t);
    } else {
        // Drawn with reduced motion too, so that the random sequence and the play stay the same.
        engine::Random& rng = engine::random();
        const float shake = comfort::reducedMotion() ? 0.0f : 1.0f;
        nextPos.x += rng.range(-screenshake, screenshake) * shake;
        nextPos.y += rng.range(-screenshake, screenshake) * shake;
    }

    transform().setPosition(nextPos);
}

// Does nothing once the intro is over. intro itself stays true here, because lateUpdate() still
// has to finish the flight and clear it; the runners may move meanwhile.
void CamTarget::skipIntro() {
    if (!intro) return;
    setIntroPause(ninja1.get(), ninja2.get(), false);
    showIntro = false;
    Scorekeeping::introPlaying = false;
    if (FunCam* cam = funCam.get()) {
        cam->maxSpeed = skipSpeed;
        cam->followCamTarget = true;
    }
    skippingIntro = true;
}

// Undoes the settings of both the normal and the skipped intro, so the speed limit returns to
// gameSpeed from either introSpeed or skipSpeed. When there is no current level, the right limit
// is switched on.
void CamTarget::tellFunCamIntroIsDone() {
    if (FunCam* cam = funCam.get()) {
        cam->followCamTarget = true;
        // Endless levels have no right bound.
        cam->clampRight = !(Scorekeeping::currentLevel && Scorekeeping::currentLevel->endless);
        cam->clampTop = true;
        cam->clampBottom = true;
        cam->maxSpeed = gameSpeed;
        transform().setPosition(cam->transform().position());
    }
    zBase = noIntroStartZ;
    showIntro = false;
    // Cleared here so that the intro clock returns to normal speed and lateUpdate() goes back to
    // setting the distance from the runners' heights.
    skippingIntro = false;
}
