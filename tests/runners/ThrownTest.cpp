// Swords, throwing stars, the runner's visible body and the menu runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RunnerScene.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/media/Input.h"
#include "presentation/BloodDrop.h"
#include "presentation/Smoke.h"
#include "runners/MenuKembo.h"
#include "runners/Ninjastjerne.h"
#include "runners/SmoothNinjaMove.h"
#include "runners/StarThrower.h"
#include "runners/Sword.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using runners_test::RunnerScene;

int countOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// Two runners held at their start places on ground at y 0, and the effect templates.
std::unique_ptr<RunnerScene> heldRunners(const std::function<void(RunnerScene&)>& track = {}) {
    // The track callback runs before start(), so whatever it builds is already in the level when
    // the runners are spawned and the first frame runs.
    auto s = std::make_unique<RunnerScene>();
    s->effects();
    s->platform({-6000, 0}, {2000, 0});
    if (track) track(*s);
    s->start();
    // start() ends by clearing intropause on both runners, so the hold has to be set again after
    // it; set any earlier it would be undone.
    for (NinjaKembo* r : {s->first, s->second}) r->intropause = true;
    return s;
}

// Drops a sword from its template and hands it the launch speed. The speed is taken up in the next
// fixed step, so a test can still change the sword's fields between this call and that step.
Sword* throwSword(Vec3 at, Vec2 speed) {
    Sword* sword = engine::instantiate("Sword", at)->getComponent<Sword>();
    sword->init(speed);
    return sword;
}

Ninjastjerne* throwStar(Vec3 at, Vec2 speed) {
    auto* star = engine::instantiate("Ninjastjerne", at)->getComponent<Ninjastjerne>();
    star->init(speed);
    return star;
}

TEST(SwordFlight, EstimateCountsStepsDownToTheLandingHeight) {
    // The estimate lands at height 90 and changes the speed before the position. From rest at 300
    // with -1 the sword falls 1 + 2 + ... + 20 = 210, which gives 20 steps. With 20 upward it is
    // 28 above the landing height's 210 drop target after 47 steps (20 * 47 - 1128 = -188, short
    // of -210) and past it after 48. The last two cases never come down, so they get the cap.
    const struct {
        float y, v, accY;
        int steps;
    } cases[] = {
        {300, 20, -1, 48},
        {120, 20, -1, 41},
        {300, 0, -1, 20},
        {100, 0, -1, 5},    // four steps, but never fewer than five
        {50, 10, -1, 5},    // starts below the landing height
        {300, -1, 0, 210},  // no gravity, but it comes down
        {300, 0, 0, Sword::kMaxAirtime},
        {300, 5, 0.5f, Sword::kMaxAirtime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " " << c.v << " " << c.accY);
        EXPECT_EQ(Sword::flightSteps(c.y, c.v, c.accY), c.steps);
    }
}

// A platform at the estimate's landing height: the picture turns once over the flight.
TEST(SwordFlight, PictureTurnsOnceOverTheFlightAndLandsUpright) {
    auto s = heldRunners([](RunnerScene& t) { t.platform({500, 90}, {1500, 90}); });
    Sword* sword = throwSword({1000, 300, 0}, {0, 20});
    engine::Transform& picture = sword->swordSprite->transform();
    EXPECT_TRUE(sword->regularSword->activeSelf());
    EXPECT_FALSE(sword->bloodsword->activeSelf());
    EXPECT_EQ(sword->runners().size(), 2u);
    // played() empties the record as it reads it, so the landing sound counted at the end of this
    // test cannot include anything from the launch.
    EXPECT_EQ(countOf(RunnerScene::played(), "jump"), 1);

    // The first step takes over the launch speed unchanged: a vertical speed of exactly 20 means
    // gravity has not yet been added.
    s->steps(1);
    EXPECT_TRUE(sword->launched());
    EXPECT_EQ(sword->speed, (Vec2{0, 20}));
    // Kept in a local because landing sets the sword's spin to zero, and the tolerance below still
    // needs the value from the flight.
    const float spin = sword->spin();
    EXPECT_GT(spin, 0.0f);
    // The landing step sets it upright instead of turning it once more.
    float turned = 0.0f;
    // The angle is read before the step, so after the loop it holds the picture's turn just ahead
    // of the landing step. The limit of 200 ends the loop if the sword never lands, and the
    // assertion after it then fails.
    for (int i = 0; i < 200 && !sword->platform; ++i) {
        turned = picture.localRotation;
        s->steps(1);
    }
    ASSERT_TRUE(sword->platform);
    // One spin of tolerance allows for the landing step, which adds no turn: a flight of 48 steps
    // at 7.5 degrees would have turned 47 * 7.5 = 352.5 by then.
    EXPECT_NEAR(turned, 360.0f, spin);
    EXPECT_EQ(picture.rotation(), 0.0f);
    EXPECT_EQ(sword->transform().rotation(), 0.0f);
    EXPECT_EQ(sword->spin(), 0.0f);
    EXPECT_EQ(sword->platformSpeed, 0.0f);
    EXPECT_EQ(countOf(RunnerScene::played(), "sverdlanding"), 1);
}

TEST(SwordFlight, TemplateWithoutFallingGravityStillGetsASpin) {
    auto s = heldRunners();
    Sword* sword = throwSword({1000, 300, 0}, {0, 5});
    // Changed before the first step because the spin is worked out there. With an upward pull the
    // sword never falls, the step estimate returns its cap, and the full turn is spread over that
    // many steps.
    sword->acceleration = {0, 0.5f};
    s->steps(1);
    EXPECT_EQ(sword->spin(), 360.0f / static_cast<float>(Sword::kMaxAirtime));
}

// TNT lies at x 1000, far from the runners unless the case says otherwise.
TEST(ThrownTnt, SwordsSetItOffInFlightStarsOnceTheyLie) {
    const struct {
        const char* what;
        bool sword, lying;
        float x;
        bool explodes;
    } cases[] = {
        {"sword flying through", true, false, 1000, true},
        {"sword lying in it", true, true, 1000, false},
        {"star flying through", false, false, 1000, false},
        {"star lying in it", false, true, 1000, true},
        {"sword flying through, above the first runner", true, false, -5150, true},
    };
    for (const auto& c : cases) {
        // A zone at 150 with half size 30 covers heights 120 to 180, right in the path from 300
        // down to the ground. At 5000 it is far above the blade's whole flight.
        SCOPED_TRACE(c.what);
        // A lying blade gets the TNT moved under it once it has landed.
        const Vec2 tntAt = c.lying ? Vec2{c.x, 5000} : Vec2{c.x, 150};
        ZoneComponent* tnt = nullptr;
        auto s = heldRunners([&](RunnerScene& t) { tnt = t.zone(tntAt, 30, {"tnt"}); });
        const Vec3 from{c.x, 300, 0};
        // The two pointer types need a common base for the conditional; casting one branch is
        // enough, as the other then converts by itself.
        PhysicsComponent* blade = c.sword ? static_cast<PhysicsComponent*>(throwSword(from, {0, 0}))
                                          : throwStar(from, {0, 0});
        ASSERT_GT(s->stepsUntil([&] { return static_cast<bool>(blade->platform); }), 0);
        if (c.lying) {
            // The moved zone spans heights -20 to 40, so it covers both a sword resting at 0 and a
            // star resting at 8.
            tnt->updatePosition(Vec2{c.x, 10});
            s->steps(2);
        }
        RunnerScene::played();
        // A zone that has gone off is recognised by its new place: it is parked at y -10000.
        EXPECT_EQ(tnt->transform().position().y == -10000.0f, c.explodes);
        const bool nearFirst = c.x < 0;
        EXPECT_EQ(s->first->dead, nearFirst);
        // The second runner is 300 to the side of the TNT and 150 below it, and the root of 300² +
        // 150² is about 335.
        EXPECT_FALSE(s->second->dead) << "335 away";
    }
}

TEST(SwordLanding, RunnerUnderItIsHitAliveOrDead) {
    for (bool alreadyDead : {false, true}) {
        SCOPED_TRACE(alreadyDead);
        auto s = heldRunners();
        NinjaKembo& first = *s->first;
        s->steps(30);  // the visible body settles over the runner
        if (alreadyDead) first.die(false, "crashUp");
        // die() may already have added shake, so the sword's share is measured as a difference
        // from here.
        const float shakeBefore = first.screenshake;
        // With no launch speed and the same x as the runner, the sword comes straight down on it.
        Sword* sword = throwSword(first.transform().position() + Vec3{0, 300, 0}, {0, 0});
        ASSERT_GT(s->stepsUntil([&] { return static_cast<bool>(sword->platform); }), 0);
        EXPECT_TRUE(first.dead);
        EXPECT_TRUE(first.animator->isInState(alreadyDead ? "swordhitDown" : "swordhitUp"));
        EXPECT_TRUE(sword->bloodsword->activeSelf());
        EXPECT_FALSE(sword->regularSword->activeSelf());
        EXPECT_EQ(sword->platformTouchPoint, (Vec2{0, -10}));
        // The hit adds 20 to the struck runner, and the landing adds 5 to both, which is why the
        // second runner shows the 5 alone.
        EXPECT_EQ(first.screenshake - shakeBefore, 20.0f + 5.0f);
        EXPECT_EQ(s->second->screenshake, 5.0f) << "every runner feels it";
        EXPECT_FALSE(s->second->dead);
        EXPECT_EQ(RunnerScene::count<BloodDrop>(), 50);
    }
}

TEST(SwordLanding, FallsOnThroughAMushroom) {
    PlatformComponent* ground = nullptr;
    auto s = std::make_unique<RunnerScene>();
    s->effects();
    ground = s->platform({-6000, 0}, {2000, 0});
    s->platform({900, 100}, {1100, 100}, {"sprett"});
    s->start();
    Sword* sword = throwSword({1000, 300, 0}, {0, 0});
    // Hitting the mushroom flips the sign of the rotation. A second bounce would turn it back to
    // 3, so -3 at the end agrees with the single log entry.
    sword->rotationSpeed = 3.0f;
    engine::log().clear();
    // Waits for the ground itself and not just for some platform, since the mushroom is a platform
    // too.
    ASSERT_GT(s->stepsUntil([&] { return sword->platform.get() == ground; }), 0);
    EXPECT_EQ(engine::log().count("spretten"), 1u);
    EXPECT_EQ(sword->rotationSpeed, -3.0f);
    EXPECT_EQ(sword->transform().position().y, 0.0f);
}

// The star comes down at x -4700, well ahead of the runners.
TEST(ThrowingStar, HurtsOnlyOnceSomethingHasThrownIt) {
    for (bool thrown : {true, false}) {
        SCOPED_TRACE(thrown);
        auto s = std::make_unique<RunnerScene>();
        s->effects();
        s->platform({-6000, 0}, {2000, 0});
        StarThrower* thrower = nullptr;
        if (thrown) {
            // The thrower must exist before start(), because it throws during the frame that
            // start() runs; the star is looked up straight afterwards.
            engine::GameObject* o = engine::createObject("Thrower");
            o->transform().setPosition({-4700, 100, 0});
            thrower = o->addComponent<StarThrower>();
            thrower->launchSpeed = {0, 4};
        } else {
            // Made from the template without init(), so this star has an empty runner list and
            // lands like the other but hurts nobody.
            engine::instantiate("Ninjastjerne", {-4700, 100, 0});
        }
        s->start();
        std::vector<Ninjastjerne*> stars = engine::findObjectsOfType<Ninjastjerne>();
        ASSERT_EQ(stars.size(), 1u);
        Ninjastjerne& star = *stars[0];
        EXPECT_EQ(star.transform().position(), (Vec3{-4700, 100, 0}));
        EXPECT_EQ(star.runners().size(), thrown ? 2u : 0u);
        if (thrown) {
            EXPECT_EQ(thrower->thrown(), &star);
        }

        // A star that hits a runner is destroyed, which would leave the plain reference dangling.
        // The Ref turns false instead, so it is the one to ask after the runner has met the star.
        engine::Ref<Ninjastjerne> ref(&star);
        ASSERT_GT(s->stepsUntil([&] { return ref && ref->platform; }), 0);
        EXPECT_EQ(star.rotationSpeed, 0.0f);
        EXPECT_EQ(star.transform().position(), (Vec3{-4700, 8, 0}));
        EXPECT_EQ(countOf(RunnerScene::played(), "klikk"), 1);
        EXPECT_GE(RunnerScene::count<Smoke>(), 1);

        NinjaKembo& first = *s->first;
        // Ends at the hit, or once the runner is 100 past the star at x -4700, which is how the
        // harmless case finishes.
        s->stepsUntil([&] { return first.dead || first.transform().position().x > -4600; });
        EXPECT_EQ(first.dead, thrown);
        EXPECT_EQ(static_cast<bool>(ref), !thrown) << "a star that hit is gone";
        if (thrown) {
            EXPECT_TRUE(first.animator->isInState("swordhitUp"));
            EXPECT_EQ(first.screenshake, 20.0f + 3.0f);
            EXPECT_EQ(RunnerScene::count<BloodDrop>(), 50);
        }
    }
}

TEST(ThrowingStar, FirstStepTakesTheLaunchSpeedAndASpin) {
    auto s = heldRunners();
    Ninjastjerne* star = throwStar({0, 400, 0}, {3, 4});
    s->steps(1);
    // As with the sword, the first step applies the launch speed without gravity. The spin is
    // checked as a range from 4 to 8, not as one value.
    EXPECT_TRUE(star->launched());
    EXPECT_EQ(star->speed, (Vec2{3, 4}));
    EXPECT_GE(star->rotationSpeed, 4.0f);
    EXPECT_LE(star->rotationSpeed, 8.0f);
}

TEST(ThrowingStar, ThrowerRefusesATemplateWithoutAStar) {
    RunnerScene s;
    s.effects();
    engine::GameObject* o = engine::createObject("Thrower");
    auto* thrower = o->addComponent<StarThrower>();
    // This template exists, so the spawn itself succeeds and the missing star is found on the
    // spawned object. It is set before start() because that is when the thrower uses it.
    thrower->starPrefab = {"Smoke"};
    engine::log().clear();
    s.start();
    EXPECT_EQ(thrower->thrown(), nullptr);
    EXPECT_TRUE(
        engine::log().contains("StarThrower Thrower: template \"Smoke\" has no Ninjastjerne"));
    // One more step lets the removal of the rejected object finish before the count.
    s.steps(1);
    EXPECT_EQ(RunnerScene::count<Smoke>(), 0) << "the unusable spawn is removed";
}

TEST(VisibleBody, LeavesTheRunnerAndRegistersWithIt) {
    RunnerScene s;
    s.platform({-6000, 0}, {2000, 0});
    s.start();
    for (NinjaKembo* r : {s.first, s.second}) {
        engine::GameObject* body = r->smoothNinjaParent.get();
        ASSERT_NE(body, nullptr);
        // The body is detached from the runner so that it can lag behind; followed() keeps the
        // link that the parent gave before.
        EXPECT_EQ(body->transform().parent(), nullptr);
        EXPECT_EQ(body->getComponent<SmoothNinjaMove>()->followed(), r->gameObject());
    }
}

// The runner stands at (100, 50, 0); the body aims at it plus (10, 60).
TEST(VisibleBody, ClosesFortyPercentPerFrameAndJumpsWhenFarBehind) {
    // Near: 160 moves 0.4 of the way to 110 and gives 140, and 80 moves towards 110 and gives 92.
    // At 200 away the body still eases, 300 - 0.4 * 190 = 224. At 250 it is first put on the
    // runner and then eases from there, 100 + 0.4 * 10 = 104. The depth z is left as it was.
    const struct {
        const char* what;
        Vec3 from;
        Vec3 after;
    } cases[] = {
        {"near", {160, 80, 7}, {140, 92, 7}},
        {"exactly 200 away", {300, 50, 0}, {224, 74, 0}},
        {"250 away", {350, 50, 0}, {104, 74, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine e(engine::ClockMode::RealTime);
        engine::GameObject* runner = engine::createObject("Runner");
        runner->transform().setPosition({100, 50, 0});
        engine::GameObject* body = engine::createObject("Body", &runner->transform());
        auto* move = body->addComponent<SmoothNinjaMove>();
        EXPECT_EQ(body->transform().position(), (Vec3{100, 50, 0}));
        // Set after the component is added but before the frame, so that the one frame below makes
        // a single move from this position.
        body->transform().setPosition(c.from);
        e.frame(0.02);
        EXPECT_EQ(move->followed(), runner);
        const Vec3 p = body->transform().position();
        EXPECT_FLOAT_EQ(p.x, c.after.x);
        EXPECT_FLOAT_EQ(p.y, c.after.y);
        EXPECT_EQ(p.z, c.after.z);
    }
}

// Screen 1280 wide; the menu runner rests at y 100.
TEST(MenuRunner, HopsWhileItsHalfIsHeld) {
    const struct {
        bool left;
        float pointerX;
        // The halves meet at 640, so 100 lies in the left one and 1000 in the right one.
        bool hops;
    } cases[] = {{true, 100, true}, {true, 1000, false}, {false, 1000, true}, {false, 100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.pointerX);
        engine::Engine e;
        engine::GameObject* o = engine::createObject("MenuKembo");
        o->transform().setPosition({0, 100, 0});
        auto* kembo = o->addComponent<MenuKembo>();
        kembo->left = c.left;
        // A frame without input comes first, so the component has started at its resting height
        // before the button goes down.
        e.frame();
        engine::input().mouseButton(0, true, {c.pointerX, 300});
        e.frame();
        engine::input().mouseButton(0, false, {c.pointerX, 300});
        EXPECT_EQ(kembo->isJumping(), c.hops);
        EXPECT_EQ(kembo->speed.y, c.hops ? 16.0f : 0.0f);
    }
}

TEST(MenuRunner, HopLastsWhileAboveItsRestingHeight) {
    engine::Engine e;
    engine::GameObject* o = engine::createObject("MenuKembo");
    o->transform().setPosition({0, 100, 0});
    auto* kembo = o->addComponent<MenuKembo>();
    e.frame();
    kembo->jump();
    EXPECT_EQ(kembo->acceleration.y, -1.0f);
    int frames = 0;
    bool pressedMidway = false;
    // The cap of 300 frames keeps a hop that never ends from hanging the test; the check after the
    // loop then reports it.
    while (kembo->isJumping() && frames < 300) {
        e.frame();
        ++frames;
        if (kembo->isJumping()) {
            EXPECT_GT(o->transform().position().y, 100.0f);
            // The pull doubles from -1 to -2 once the runner is moving down, so the fall is
            // shorter than the rise.
            if (kembo->speed.y < 0.0f) {
                EXPECT_EQ(kembo->acceleration.y, -2.0f);
            }
        }
        // Five frames in, the runner is still rising, with a speed already below 16. A restarted
        // hop would set it back to 16 and show up as a change.
        if (frames == 5) {
            const Vec2 v = kembo->speed;
            kembo->jump();
            EXPECT_EQ(kembo->speed, v) << "a hop is not restarted";
            pressedMidway = true;
        }
    }
    // Shows that the branch at frame 5 really ran; a hop that ended sooner would have skipped the
    // check without a failure.
    EXPECT_TRUE(pressedMidway);
    EXPECT_FALSE(kembo->isJumping());
    EXPECT_LE(o->transform().position().y, 100.0f);
    EXPECT_EQ(kembo->speed.y, 0.0f);
    EXPECT_EQ(kembo->acceleration.y, 0.0f);
    // Up at -1 from 16, down at -2: about 16 + 11 steps, at 50 steps per 60 frames.
    EXPECT_GT(frames, 25);
    // 27 steps at 50 steps per 60 frames take about 32 frames, which leaves room on both sides of
    // the limits.
    EXPECT_LT(frames, 40);
}

}  // namespace
