// The camera target: the intro and its skip, the followed point, shake, zoom-out, the dead-runner
// wobble and the retry that starts where the last attempt left the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EffectTestSupport.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/media/Rendering.h"
#include "presentation/FunCam.h"
#include "progression/CamTarget.h"
#include "progression/NinjaLevel.h"
#include "progression/Scorekeeping.h"
#include "runners/NinjaKembo.h"

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr Vec3 kPlacedCamera{-8000.0f, 400.0f, -2000.0f};

// Two runners that stand where the test puts them, the camera and its target, in a fresh
// process state.
struct CameraScene {
    CameraScene() { effects_test::registerTypes(); }

    void build(bool withIntro, bool tutorial = false) {
        Scorekeeping::startWithIntro = withIntro;
        for (NinjaKembo** r : {&n1, &n2}) {
            *r = engine::createObject("Runner")->addComponent<NinjaKembo>();
            (*r)->levelIsCompleted = true;  // frozen: the test moves them
        }
        n1->transform().setPosition({10, 0, 0});  // so that n1 becomes the first runner
        engine::GameObject* camObject = engine::createObject("Main Camera");
        camObject->transform().setPosition(kPlacedCamera);
        camObject->addComponent<engine::Camera>()->fixedAspect = 16.0f / 9.0f;
        cam = camObject->addComponent<FunCam>();
        engine::GameObject* targetObject = engine::createObject("CamTarget");
        target = targetObject->addComponent<CamTarget>();
        target->isTutorial = tutorial;
        cam->camTarget = targetObject;
        engine.frame();  // everything starts; the runners take their start places
    }

    void place(Vec2 first, Vec2 second) {
        n1->transform().setPosition(Vec3{first});
        n2->transform().setPosition(Vec3{second});
    }

    Vec3 targetAt() const { return target->transform().position(); }

    // Frames until the intro has ended, at most limit.
    int framesUntilIntroEnds(int limit) {
        int frames = 0;
        while (target->intro && frames < limit) {
            engine.frame();
            ++frames;
        }
        return frames;
    }

    engine::Engine engine;
    NinjaKembo* n1 = nullptr;
    NinjaKembo* n2 = nullptr;
    FunCam* cam = nullptr;
    CamTarget* target = nullptr;
};

TEST(CamTarget, IntroHoldsTheRunnersForSixSecondsThenReachesThemAt667) {
    CameraScene s;
    s.build(true);
    EXPECT_EQ(s.target->ninja1.get(), s.n1);  // the runner further right at start
    s.place({0, 100}, {-300, 100});
    EXPECT_TRUE(s.target->intro);
    EXPECT_TRUE(s.n1->intropause && s.n2->intropause);
    EXPECT_TRUE(CamTarget::showIntro && Scorekeeping::introPlaying);
    EXPECT_EQ(s.cam->maxSpeed, s.target->introSpeed);
    EXPECT_FALSE(s.cam->clampRight || s.cam->clampTop);
    EXPECT_EQ(s.target->introStartPos, kPlacedCamera);

    // Started in frame 1; the clock passes 6 s in frame 360 or 361.
    const int frames = 1 + s.framesUntilIntroEnds(1000);
    EXPECT_GE(frames, 360);
    EXPECT_LE(frames, 361);
    EXPECT_FALSE(s.n1->intropause || s.n2->intropause);
    EXPECT_FALSE(CamTarget::showIntro || Scorekeeping::introPlaying);
    EXPECT_EQ(s.cam->maxSpeed, s.target->gameSpeed);
    EXPECT_TRUE(s.cam->clampRight && s.cam->clampTop && s.cam->clampBottom);
    EXPECT_NE(s.targetAt().xy(), Vec2(-150, 100));  // still easing in

    while (s.target->introTime < 6.7f) s.engine.frame();
    EXPECT_EQ(s.targetAt().xy(), Vec2(-150, 100));
}

TEST(CamTarget, ATapDuringTheIntroReleasesTheRunnersAndFinishesItThirtyOneTimesFaster) {
    CameraScene s;
    s.build(true);
    s.place({0, 100}, {-300, 100});
    s.engine.runFrames(59);  // one second of intro
    s.n2->jump(false, false);
    EXPECT_FALSE(s.n1->intropause || s.n2->intropause);
    EXPECT_FALSE(CamTarget::showIntro || Scorekeeping::introPlaying);
    EXPECT_EQ(s.cam->maxSpeed, s.target->skipSpeed);
    EXPECT_TRUE(s.target->intro && s.target->skippingIntro);

    // Five seconds left at 31 seconds per second: ten frames of 1/60 s.
    EXPECT_EQ(s.framesUntilIntroEnds(100), 10);
    EXPECT_FALSE(s.target->skippingIntro);
    EXPECT_EQ(s.cam->maxSpeed, s.target->gameSpeed);

    s.target->skipIntro();  // nothing once the intro is over
    EXPECT_FALSE(s.target->skippingIntro);
    EXPECT_EQ(s.cam->maxSpeed, s.target->gameSpeed);
}

TEST(CamTarget, FollowsTheMidpointUnlessTheRunnersAreStrictlyTooFarApart) {
    CameraScene s;
    s.build(false);
    EXPECT_GE(s.target->introTime, 20.0f);  // no intro: the clock starts at 20
    struct Case {
        const char* what;
        Vec2 first, second, followed;
        bool midpoint;
    };
    const Case cases[] = {
        {"exactly maxDeltaX apart", {1000, 100}, {0, 100}, {500, 100}, true},
        {"just beyond maxDeltaX, first leads", {1000.5f, 100}, {0, 100}, {1000.5f, 100}, false},
        {"beyond maxDeltaX, second leads", {0, 100}, {1001, 100}, {1001, 100}, false},
        {"exactly maxDeltaY apart", {0, 100}, {10, 1100}, {5, 600}, true},
        {"beyond maxDeltaY, the higher one", {0, 100}, {10, 1100.5f}, {10, 1100.5f}, false},
        {"beyond both, the leader wins", {2000, 2000}, {0, 0}, {2000, 2000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.place(c.first, c.second);
        const float clockBefore = s.target->introTime;
        s.engine.frame();
        EXPECT_EQ(s.targetAt().xy(), c.followed);
        // The intro clock only runs while the pair is framed together.
        EXPECT_EQ(s.target->introTime > clockBefore, c.midpoint);
    }
}

TEST(CamTarget, ShakeActsOnlyOnceTheIntroClockHasReachedTwenty) {
    struct Case {
        const char* what;
        bool withIntro;
        int framesBefore;
        float expected;  // shake after one frame with 30 requested
    };
    const Case cases[] = {
        {"no intro: from the first frame", false, 0, 27.0f},
        {"ten seconds into an intro", true, 600, 0.0f},
        {"twenty seconds after the intro began", true, 1200, 27.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraScene s;
        s.build(c.withIntro);
        s.place({0, 100}, {-300, 100});
        s.engine.runFrames(c.framesBefore);
        s.n1->screenshake = 20.0f;
        s.n2->screenshake = 10.0f;
        s.engine.frame();
        EXPECT_FLOAT_EQ(s.target->screenshake, c.expected);
        EXPECT_EQ(s.n1->screenshake + s.n2->screenshake, 0.0f);  // taken in by the camera
        const Vec2 off = s.targetAt().xy() - Vec2{-150, 100};
        EXPECT_LE(std::fabs(off.x), c.expected);
        EXPECT_LE(std::fabs(off.y), c.expected);
        if (c.expected > 0.0f) {
            EXPECT_GT(off.magnitude(), 0.0f);
        }
    }
}

TEST(CamTarget, SmallShakeDiesOut) {
    CameraScene s;
    s.build(false);
    s.place({0, 100}, {-300, 100});
    s.n1->screenshake = 0.55f;  // 0.495 after decay: below 0.5
    s.engine.frame();
    EXPECT_EQ(s.target->screenshake, 0.0f);
    EXPECT_EQ(s.targetAt().xy(), Vec2(-150, 100));
}

TEST(CamTarget, PullsBackWhenTheRunnersAreFarApartVertically) {
    CameraScene s;
    s.build(false);
    struct Case {
        float y1, y2;
        bool oneDead;
        float zBase;
    };
    const Case cases[] = {
        {100, 400, false, -1280.0f},  // 300 apart: (300 - 200) x -0.8 - 1200
        {0, 390, false, -1280.0f},    // a runner below 90 counts as at 90
        {100, 300, false, -1200.0f},  // 200 apart is not beyond 200
        {100, 400, true, -1200.0f},   // no zoom once a runner is dead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y1 << " / " << c.y2 << (c.oneDead ? " dead" : ""));
        s.place({0, c.y1}, {-100, c.y2});
        s.n2->dead = c.oneDead;
        s.engine.frame();
        EXPECT_FLOAT_EQ(s.target->zBase, c.zBase);
        const float t = s.engine.time().time;
        EXPECT_FLOAT_EQ(s.targetAt().z, c.zBase + 10.0f * std::sin(t) * std::sin(0.6f * t));
    }
}

TEST(CamTarget, ADeadRunnerMakesTheViewWobbleAndTheOffsetFade) {
    CameraScene s;
    s.build(false);
    s.target->offset = {100, 0};
    s.place({0, 100}, {-300, 100});
    s.n1->dead = true;
    s.n1->screenshake = 50.0f;  // no random shake while a runner is dead
    s.engine.frame();
    EXPECT_FLOAT_EQ(s.target->offset.x, 95.0f);
    const float t = s.engine.time().time;
    EXPECT_NEAR(s.targetAt().x, -150.0f + 95.0f + 5.0f * std::sin(0.7f * t), 1e-3f);
    EXPECT_NEAR(s.targetAt().y, 100.0f + 11.0f * std::sin(0.8f * t), 1e-3f);
    s.engine.frame();
    EXPECT_FLOAT_EQ(s.target->offset.x, 95.0f * 0.95f);
}

TEST(CamTarget, ARetryStartsTheCameraWhereTheLastAttemptLeftIt) {
    CameraScene s;
    NinjaLevel::lastCam = {300, 50, -1200};
    engine::GameObject* blink = engine::createObject("whiteblink");
    s.build(false);
    EXPECT_EQ(s.cam->transform().position().xy(), Vec2(300, 50));
    EXPECT_EQ(s.cam->pos, Vec2(300, 50));
    EXPECT_FALSE(blink->activeSelf());
    // The runners stand far off at their start places: the aim travels at the speed limit.
    s.engine.frame();
    EXPECT_NEAR((s.cam->pos - Vec2{300, 50}).magnitude(), s.cam->maxSpeed, 1e-2f);
}

TEST(CamTarget, AFirstStartWithoutIntroLeavesTheCameraWhereItWasPlaced) {
    CameraScene s;
    engine::GameObject* blink = engine::createObject("whiteblink");
    s.build(false);
    // One frame of chasing from the placed position, at most the speed limit away.
    EXPECT_LE((s.cam->pos - kPlacedCamera.xy()).magnitude(), s.cam->maxSpeed + 1e-2f);
    EXPECT_TRUE(blink->activeSelf());
}

TEST(CamTarget, TheTutorialNeverShowsAnIntroAndRestartsTheLineWrapQuietly) {
    CameraScene s;
    NinjaLevel::lastCam = {300, 50, -1200};
    engine::GameObject* linewrap = engine::createObject("linewrap");
    auto* anim =
        engine::createObject("art", &linewrap->transform())->addComponent<engine::Animator>();
    std::string error;
    anim->setController(engine::AnimatorController::parse(
        R"({"parameters": [{"name": "firstTime", "type": "bool", "default": true}],
            "layers": [{"name": "Base", "states": [{"name": "idle"}], "transitions": []}]})",
        "linewrap", error));
    ASSERT_TRUE(error.empty()) << error;

    s.build(true, /*tutorial=*/true);
    EXPECT_FALSE(s.target->intro);
    EXPECT_FALSE(CamTarget::showIntro || Scorekeeping::startWithIntro);
    EXPECT_FALSE(s.n1->intropause || s.n2->intropause);
    EXPECT_FALSE(anim->getBool("firstTime"));
}

}  // namespace
