// Pixel particles, blood drops, trail sprites, smoke and self-destruction, on a real track.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectTestSupport.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/media/Rendering.h"
#include "platform/scene/SceneLoader.h"
#include "presentation/BloodDrop.h"
#include "presentation/Pikselpartikkel.h"
#include "presentation/SelfDestruct.h"
#include "presentation/Smoke.h"
#include "presentation/Trailpartikkel.h"
#include "sim/FunGridManager.h"

using effects_test::runFixedSteps;
using engine::Ref;
using engine::Rgba;
using engine::Vec2;
using engine::Vec3;

namespace {

// Fixture for effects that fly, land and fade. Each test spawns bodies from templates, launches
// them with init, then advances the engine by whole fixed steps and reads their public state. The
// wood platform spans x 0 to 200 and the springboard 400 to 600, both at height 0, so bodies
// placed at x 1000 or 1200 fall or age without landing on either.
class EffectBodies : public ::testing::Test {
  protected:
    void SetUp() override {
        effects_test::registerTypes();
        // Both platforms have to exist before makeRegistry is called, so a new platform belongs
        // above that call.
        ground = effects_test::makePlatform({{0, 0}, {200, 0}}, {"wood"});
        bouncy = effects_test::makePlatform({{400, 0}, {600, 0}}, {"sprett"});
        effects_test::makeRegistry();
    }

    template <class T>
    T* spawn(const char* templateName, Vec3 at) {
        // A template that can't be instantiated is recorded as a test failure and yields null, as
        // does one without a component of type T.
        engine::GameObject* o = engine::instantiate(templateName, at);
        EXPECT_NE(o, nullptr) << templateName;
        return o ? o->getComponent<T>() : nullptr;
    }

    Pikselpartikkel* pixel(Vec3 at, Vec2 speed, int life = -1) {
        auto* p = spawn<Pikselpartikkel>("Pixel", at);
        p->init(Rgba{0.2f, 0.4f, 0.6f, 1.0f}, speed, life);
        return p;
    }

    static Vec3 at(const engine::Component* c) { return c->transform().position(); }

    engine::Engine engine_;
    PlatformComponent* ground = nullptr;
    PlatformComponent* bouncy = nullptr;
};

TEST_F(EffectBodies, PixelLandsUprightAndSlidesToAHalt) {
    Pikselpartikkel* p = pixel({100, 10, 0}, {3, -2});
    runFixedSteps(engine_, 1);
    EXPECT_TRUE(p->initialized);
    EXPECT_EQ(p->speed, Vec2(3, -2));  // the first step hands over the launch speed
    const float s = p->transform().localScale.x;
    EXPECT_GE(s, p->minScale);
    EXPECT_LE(s, p->maxScale);
    EXPECT_GE(p->rotationSpeed, 4.0f);
    EXPECT_LE(p->rotationSpeed, 8.0f);

    // Stops on the very step that lands the pixel, so the speed below is still the full launch
    // speed of 3, before friction has cut it.
    for (int i = 0; i < 10 && !p->platform; ++i) runFixedSteps(engine_, 1);
    ASSERT_EQ(p->platform.get(), ground);
    EXPECT_EQ(p->transform().rotation(), 0.0f);
    EXPECT_FLOAT_EQ(p->platformSpeed, 3.0f);
    EXPECT_FLOAT_EQ(p->platformSpeedChangeFactor, 0.9f);
    const float landedX = at(p).x;

    // Eighty steps leave 3 * 0.9^80, about 0.0007, well under the 0.01 limit, so the slide has in
    // effect run its whole length.
    runFixedSteps(engine_, 80);
    ASSERT_EQ(p->platform.get(), ground);
    EXPECT_LT(p->platformSpeed, 0.01f);
    // 3 per step shrinking by a tenth each step: 3 * 0.9 / 0.1 = 27 units of slide.
    EXPECT_NEAR(at(p).x - landedX, 27.0f, 0.1f);
}

// The first two cases are over the wood platform but only 4 and 5 units from its ends; the third
// is in the middle of the springboard. A pixel that had settled would stay near height 0, so being
// below -20 after twelve steps shows that it passed through.
TEST_F(EffectBodies, PixelDoesNotSettleNearAnEndOrOnASpringboard) {
    struct Case {
        const char* what;
        float x;
    };
    for (const Case& c : {Case{"near the left end", 4.0f}, Case{"near the right end", 195.0f},
                          Case{"on a springboard", 500.0f}}) {
        SCOPED_TRACE(c.what);
        Pikselpartikkel* p = pixel({c.x, 6, 0}, {0, -3});
        runFixedSteps(engine_, 12);
        EXPECT_FALSE(p->platform);
        EXPECT_LT(at(p).y, -20.0f);  // fell on through
    }
}

TEST_F(EffectBodies, PixelSlidingUpToAnEndDropsOff) {
    // At speed 8 the slide could cover 8 * 0.9 / 0.1 = 72 units, more than the 50 or less left to
    // the end at x 200, so friction can't stop the pixel first.
    Pikselpartikkel* p = pixel({150, 5, 0}, {8, -3});
    for (int i = 0; i < 10 && !p->platform; ++i) runFixedSteps(engine_, 1);
    ASSERT_TRUE(p->platform);
    const float ridingY = at(p).y;
    // Ends on the step that lets go of the platform. The checks below describe just that step: a
    // drop of 3 units, no vertical speed yet, and the remaining slide speed handed back as
    // horizontal speed.
    for (int i = 0; i < 40 && p->platform; ++i) runFixedSteps(engine_, 1);
    ASSERT_FALSE(p->platform);
    EXPECT_FLOAT_EQ(at(p).y, ridingY - 3.0f);
    EXPECT_EQ(p->speed.y, 0.0f);
    EXPECT_FLOAT_EQ(p->speed.x, p->platformSpeed);
    EXPECT_GT(at(p).x, 192.0f);
}

TEST_F(EffectBodies, PixelFadesOverItsLastSixStepsAndGoesOnTheStepAfterItsLife) {
    Pikselpartikkel* p = pixel({1000, 500, 0}, {0, 0}, 10);
    // The Ref turns false once the object is destroyed, which a raw pointer could not show. It is
    // asserted in each round before the sprite and pixel are read.
    Ref<engine::GameObject> object = p->gameObject();
    auto* sr = p->gameObject()->getComponent<engine::SpriteRenderer>();
    float alpha = 1.0f;
    for (int step = 1; step <= 10; ++step) {
        runFixedSteps(engine_, 1);
        ASSERT_TRUE(object) << "step " << step;
        // Steps 6 to 10 each keep 80 percent of the alpha, so the last visible value is 0.8^5,
        // about 0.33. The object is removed on step 11 without ever reaching zero.
        if (step >= 6) alpha *= 0.8f;
        EXPECT_FLOAT_EQ(sr->color.a, alpha) << "step " << step;
        EXPECT_EQ(p->lifetime, step);
    }
    runFixedSteps(engine_, 1);
    EXPECT_FALSE(object);
}

TEST_F(EffectBodies, BigDropStainsThePlatformAndSplashesDroplets) {
    std::vector<BloodDrop*> drops;
    for (int i = 0; i < 12; ++i) {
        // The drops start 12 units apart, from x 20 to x 152, which keeps all of them over the
        // wood and away from its ends.
        auto* d = spawn<BloodDrop>("Blood", {20.0f + 12.0f * static_cast<float>(i), 15, 0});
        d->init({0, -3});
        drops.push_back(d);
    }
    runFixedSteps(engine_, 8);
    for (BloodDrop* d : drops) {
        ASSERT_EQ(d->platform.get(), ground);
        // Blood keeps half its speed per step where a pixel on the same platform keeps nine
        // tenths.
        EXPECT_FLOAT_EQ(d->platformSpeedChangeFactor, 0.5f);
        EXPECT_TRUE(d->animator->isInState("bloodhit"));
    }
    int droplets = 0;
    for (BloodDrop* d : engine::findObjectsOfType<BloodDrop>()) {
        // The search also returns the twelve drops launched above; the flag leaves only those made
        // by splashes.
        if (d->bigdrop) continue;
        ++droplets;
        EXPECT_EQ(d->transform().localScale, Vec3(0.5f, 0.5f, 1.0f));
        EXPECT_GE(d->initSpeed.x, -5.0f);
        EXPECT_LE(d->initSpeed.x, 5.0f);
        EXPECT_GE(d->initSpeed.y, 3.0f);
        EXPECT_LE(d->initSpeed.y, 9.0f);
    }
    // Each splash makes 0 to 3 droplets; twelve splashes making none is a one-in-17-million run.
    EXPECT_GT(droplets, 0);
    EXPECT_LE(droplets, 3 * 12 + 3 * 12);  // droplets may splash once more, one time in ten
}

TEST_F(EffectBodies, BloodRunsOffASpringboard) {
    auto* d = spawn<BloodDrop>("Blood", {500, 15, 0});
    d->init({0, -3});
    runFixedSteps(engine_, 12);
    EXPECT_FALSE(d->platform);
    EXPECT_LT(at(d).y, -20.0f);
}

TEST_F(EffectBodies, TrailFadesShowsAfterItsDelayAndGoes) {
    auto* t = spawn<Trailpartikkel>("Trail", {0, 300, 0});
    // Life is 4 steps and scale 0.1. The delay isn't passed, so the default applies.
    t->init(engine::Color32{255, 0, 0, 255}, 4, 0.1f);
    EXPECT_EQ(t->transform().localScale, Vec3(0.1f, 0.1f, 0.0f));
    Ref<engine::GameObject> object = t->gameObject();
    engine::SpriteRenderer* sr = t->sr.get();
    ASSERT_NE(sr, nullptr);
    // floor(255 - lifetime * 255 / 4) for lifetimes 0..4; shown from lifetime 2 (the delay).
    const int alphas[] = {255, 191, 127, 63};
    for (int step = 0; step < 4; ++step) {
        // The step index equals the lifetime used for that step's fade, as counting starts at 0.
        // For index 1 that gives 255 - 63.75 = 191.25, floored to 191.
        runFixedSteps(engine_, 1);
        ASSERT_TRUE(object) << step;
        EXPECT_NEAR(sr->color.a * 255.0f, static_cast<float>(alphas[step]), 1e-3f) << step;
        EXPECT_EQ(sr->color.r, 1.0f);
        EXPECT_EQ(sr->enabled(), step >= 2) << step;
    }
    runFixedSteps(engine_, 1);  // the step at lifetime 4 is its last
    EXPECT_FALSE(object);
}

TEST_F(EffectBodies, SmokeLivesTwentySixSteps) {
    auto* s = spawn<Smoke>("Smoke", {0, 300, 0});
    Ref<engine::GameObject> object = s->gameObject();
    runFixedSteps(engine_, 25);
    EXPECT_TRUE(object);
    runFixedSteps(engine_, 1);
    EXPECT_FALSE(object);
}

TEST_F(EffectBodies, SelfDestructGoesAfterItsTime) {
    engine::GameObject* o = engine::createObject("Flash");
    // Frames last 1/60 s and don't fall on round times, so the checks bracket the half second from
    // 0.49 to 0.52 instead of testing one exact moment.
    o->addComponent<SelfDestruct>()->time = 0.5f;
    Ref<engine::GameObject> object = o;
    while (engine_.time().time < 0.49f) engine_.frame();
    EXPECT_TRUE(object);
    while (engine_.time().time < 0.52f) engine_.frame();
    EXPECT_FALSE(object);
}

TEST_F(EffectBodies, NothingMovesOrAgesWhileTheTrackIsPaused) {
    // The life of 100, like the trail's below, outlasts the 44 steps of this test, so neither can
    // expire and spoil the comparison.
    Pikselpartikkel* p = pixel({1000, 500, 0}, {2, 5}, 100);
    auto* d = spawn<BloodDrop>("Blood", {1200, 500, 0});
    d->init({1, 4});
    auto* t = spawn<Trailpartikkel>("Trail", {0, 300, 0});
    t->init(engine::Color32{}, 100);
    auto* s = spawn<Smoke>("Smoke", {0, 300, 0});
    Ref<engine::GameObject> smoke = s->gameObject();
    runFixedSteps(engine_, 3);

    const Vec3 pixelAt = at(p), dropAt = at(d);
    const Vec2 pixelSpeed = p->speed, dropSpeed = d->speed;
    const int pixelLife = p->lifetime, trailLife = t->lifetime, smokeLife = s->lifetime;
    FunGridManager::paused = true;
    // With the 3 steps already run this makes 43, beyond the 26 at which smoke goes, so smoke that
    // still aged would be gone by now.
    runFixedSteps(engine_, 40);  // longer than the smoke lives
    EXPECT_EQ(at(p), pixelAt);
    EXPECT_EQ(p->speed, pixelSpeed);
    EXPECT_EQ(p->lifetime, pixelLife);
    EXPECT_EQ(at(d), dropAt);
    EXPECT_EQ(d->speed, dropSpeed);
    EXPECT_EQ(t->lifetime, trailLife);
    ASSERT_TRUE(smoke);
    EXPECT_EQ(s->lifetime, smokeLife);

    FunGridManager::paused = false;
    runFixedSteps(engine_, 1);
    EXPECT_NE(at(p), pixelAt);
    EXPECT_NE(at(d), dropAt);
    // Exactly one more than before the pause: the 40 paused steps are not made up afterwards.
    EXPECT_EQ(p->lifetime, pixelLife + 1);
    EXPECT_EQ(t->lifetime, trailLife + 1);
    EXPECT_EQ(s->lifetime, smokeLife + 1);
}

}  // namespace

// Debris and blood that fall far below every platform can never land again: they go instead of
// falling for the rest of their life. Anything with track somewhere below it stays.
TEST(EffectRetirement, FallenBodiesGoUnlessTrackLiesBelowThem) {
    // Each case builds its own engine and track, since the two differ in whether a second platform
    // exists before the registry is made.
    struct Case {
        const char* name;
        bool catcher;  // a platform far below the gap
        bool gone;
    };
    for (const Case& c :
         {Case{"nothing below", false, true}, Case{"a catcher below", true, false}}) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        effects_test::registerTypes();
        effects_test::makePlatform({{0, 0}, {200, 0}});
        if (c.catcher) effects_test::makePlatform({{250, -6000}, {450, -6000}});
        effects_test::makeRegistry();
        // x 300 and 320 lie past the end of the upper platform at 200 but within the catcher's
        // span of 250 to 450.
        auto* pixel = engine::instantiate("Pixel", {300, 10, 0})->getComponent<Pikselpartikkel>();
        pixel->init(Rgba{1, 1, 1, 1}, {0, -1}, -1);
        auto* drop = engine::instantiate("Blood", {320, 10, 0})->getComponent<BloodDrop>();
        drop->init({0, -1});
        // The control: launched the same way but over the upper platform, it must land and survive
        // in both cases.
        auto* landed = engine::instantiate("Pixel", {100, 10, 0})->getComponent<Pikselpartikkel>();
        landed->init(Rgba{1, 1, 1, 1}, {0, -1}, -1);
        const Ref<Pikselpartikkel> p(pixel), l(landed);
        const Ref<BloodDrop> d(drop);
        // 1 per step squared: 2000 below the track after about 64 steps, 6000 after 110.
        runFixedSteps(engine, 80);
        // After 80 steps the fall is about 80 * 80 / 2 = 3200 units, past the 2000 mark yet still
        // short of the catcher at 6000. Survival here therefore comes from having track below, not
        // from having landed.
        EXPECT_EQ(!p, c.gone);
        EXPECT_EQ(!d, c.gone);
        ASSERT_TRUE(l);
        EXPECT_TRUE(l->platform);
        if (c.catcher) {
            // Brings the total to 120 steps, about 7200 units of free fall, enough to reach the
            // catcher.
            runFixedSteps(engine, 40);
            ASSERT_TRUE(p);
            EXPECT_TRUE(p->platform);  // it landed on the catcher
        }
    }
}
