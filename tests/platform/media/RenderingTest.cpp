/*
 * Checks the camera's screen mapping, the choice of main camera, trails, particles, render
 * settings and the registration of the platform components by name. The fixture tests build
 * objects in an engine of their own and set public fields directly. Trails are advanced by whole
 * engine frames, while the particle system is stepped by hand with simulate, so the expected ages
 * and counts follow from simple arithmetic. Render settings and input are reached through
 * process-wide state, so a test has to set what it depends on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/PlatformComponents.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Reset.h"
#include "platform/media/Input.h"
#include "platform/media/Rendering.h"
#include "platform/scene/ComponentRegistry.h"

using engine::Camera;
using engine::Vec3;

namespace {

void expectNear(Vec3 a, Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class RenderingTest : public ::testing::Test {
  protected:
    engine::Engine eng;
};

}  // namespace

TEST_F(RenderingTest, CameraMapsScreenPointsAtADepthAndBack) {
    // The screen size has to be set first, since the camera's aspect is expected to come from it.
    engine::input().setScreen(1280, 720, 96.0f);
    auto* cam = eng.createObject("Cam")->addComponent<Camera>();
    cam->fieldOfView = 34.0f;
    cam->transform().localPosition = {100.0f, 50.0f, -1200.0f};
    // Half the visible height at depth 1200 is 1200 * tan(17 degrees).
    const float half = 1200.0f * std::tan(17.0f * 0.017453292f);
    const float aspect = 1280.0f / 720.0f;
    EXPECT_FLOAT_EQ(cam->aspect(), aspect);
    expectNear(cam->screenToWorldPoint({640, 360, 1200}), {100, 50, 0}, 1e-3f);
    // The top right corner: half is about 366.9 and times the aspect 652.2, so the point is near
    // (752.2, 416.9, 0).
    expectNear(cam->screenToWorldPoint({1280, 720, 1200}), {100 + half * aspect, 50 + half, 0},
               1e-2f);
    // Half the depth halves the offsets from the view's centre, and z becomes -1200 + 600 = -600.
    expectNear(cam->screenToWorldPoint({0, 0, 600}), {100 - half * aspect / 2, 50 - half / 2, -600},
               1e-2f);

    // The fixed aspect takes the place of the screen's 16:9, so the right edge lies only half away
    // from the centre, the same as the top edge.
    cam->fixedAspect = 1.0f;
    cam->transform().localRotation = 90.0f;  // the right edge of the screen now points up
    expectNear(cam->screenToWorldPoint({1280, 360, 1200}), {100, 50 + half, 0}, 1e-2f);

    const Vec3 points[] = {{0, 0, 0}, {333, -20, 15}, {-250, 400, 800}};
    for (const Vec3& p : points) {
        // The z of a screen point is its depth in front of the camera, not a world z: a point at z
        // 15 has depth 1215. That depth is what lets the way back recover the point.
        const Vec3 screen = cam->worldToScreenPoint(p);
        EXPECT_NEAR(screen.z, p.z + 1200.0f, 1e-3f);
        expectNear(cam->screenToWorldPoint(screen), p, 1e-2f);
    }
}

TEST_F(RenderingTest, TheMainCameraIsTheFirstTaggedOneElseTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* plain = eng.createObject("Plain")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), plain);
    auto* taggedOff = eng.createObject("Off")->addComponent<Camera>();
    taggedOff->gameObject()->tag = "MainCamera";
    // A disabled camera must be passed over although it carries the tag and was created before the
    // other tagged one.
    taggedOff->setEnabled(false);
    auto* tagged = eng.createObject("Main")->addComponent<Camera>();
    tagged->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), tagged);
    // Deactivating the object rules its camera out just as disabling the component does. No usable
    // tagged camera is left, so the untagged one is chosen again.
    tagged->gameObject()->setActive(false);
    EXPECT_EQ(Camera::main(), plain);
}

TEST_F(RenderingTest, ATrailKeepsItsRecentPositionsWithTheirAges) {
    engine::GameObject* o = eng.createObject("Runner");
    auto* trail = o->addComponent<engine::TrailRenderer>();
    trail->time = 0.09f;  // points live five frames and a bit
    trail->minVertexDistance = 1.0f;
    for (int i = 0; i < 10; ++i) {
        // Steps of 2 exceed the minimum distance of 1, so each frame adds a point.
        o->transform().localPosition = {static_cast<float>(i) * 2.0f, 0.0f, 0.0f};
        eng.frame();
    }
    const auto& pts = trail->points();
    // Points 8, 10, 12, 14, 16 and 18 remain. The oldest is 5/60 = 0.083 s old, while the one at 6
    // would be 0.1 s, past the limit of 0.09.
    ASSERT_EQ(pts.size(), 6u);
    EXPECT_EQ(pts.back().position, (Vec3{18, 0, 0}));
    EXPECT_EQ(pts.back().age, 0.0f);
    EXPECT_EQ(pts.front().position, (Vec3{8, 0, 0}));
    EXPECT_NEAR(pts.front().age, 5.0f / 60.0f, 1e-5f);

    o->transform().localPosition = {18.5f, 0.0f, 0.0f};  // closer than minVertexDistance
    eng.frame();
    EXPECT_EQ(trail->points().back().position, (Vec3{18, 0, 0}));

    trail->emitting = false;
    // The newest point was already one frame old, so seven more bring it to 8/60 = 0.133 s.
    eng.runFrames(7);
    EXPECT_TRUE(trail->points().empty()) << "the old points age away";

    trail->emitting = true;
    eng.runFrames(2);
    EXPECT_FALSE(trail->points().empty());
    trail->setEnabled(false);
    EXPECT_TRUE(trail->points().empty()) << "hidden, it starts afresh";
}

TEST_F(RenderingTest, AParticleSystemEmitsBurstsAndARateAndLetsItsParticlesDie) {
    engine::GameObject* o = eng.createObject("Sparks");
    o->transform().localPosition = {10, 20, 0};
    // Inactive while it is set up, so that the component does not awake and play before its fields
    // have their values.
    o->setActive(false);
    auto* ps = o->addComponent<engine::ParticleSystem>();
    ps->looping = false;
    ps->duration = 1.0f;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 60.0f;
    ps->burstCount = 5;
    ps->rateOverTime = 30.0f;
    ps->maxParticles = 100;
    o->setActive(true);  // plays on awake, with its burst
    ASSERT_TRUE(ps->isPlaying());
    ASSERT_EQ(ps->particleCount(), 5);
    for (const auto& p : ps->particles()) {
        EXPECT_EQ(p.position, (Vec3{10, 20, 0}));
        EXPECT_NEAR(std::hypot(p.velocity.x, p.velocity.y), 60.0f, 1e-3f);
    }
    ps->simulate(0.25f);
    EXPECT_EQ(ps->particleCount(), 5 + 7) << "30 per second for 0.25 s, the half owed";
    ps->simulate(0.25f);
    // By 0.5 s the rate has produced 15 particles, and the 5 of the burst have reached their
    // lifetime.
    EXPECT_EQ(ps->particleCount(), 15) << "the burst has died; a rate of 30 keeps 15 alive";
    for (const auto& p : ps->particles())
        EXPECT_NEAR(Vec3::distance(p.position, {10, 20, 0}), p.age * 60.0f, 1e-2f);
    // This brings the simulated time to the duration of 1 s. Particles born late in the cycle
    // still have up to 0.5 s to live, so the system plays on.
    ps->simulate(0.5f);
    EXPECT_FALSE(ps->isEmitting()) << "one cycle without looping";
    EXPECT_TRUE(ps->isPlaying()) << "until its last particle is gone";
    ps->simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ps->emissionEnabled = false;
    ps->play();
    ps->simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 0) << "emission off emits nothing";
    ps->emissionEnabled = true;
    ps->maxParticles = 3;
    // The limit cuts a direct request too: 10 are asked for, 3 are made.
    ps->emit(10);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 3) << "stopping lets the particles fly on";
    ps->stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderingTest, RenderSettingsResetWithTheProcessState) {
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogDensity = 0.5f;
    // The settings are static and outlive an engine, so without this reset a change would carry
    // over into whatever runs next in the process.
    engine::resetStatics();
    EXPECT_FALSE(engine::RenderSettings::fog);
    EXPECT_EQ(engine::RenderSettings::fogDensity, 0.01f);
}

TEST(PlatformComponents, EveryEngineComponentIsRegisteredByName) {
    engine::ComponentRegistry registry;
    engine::registerPlatformComponents(registry);
    const char* names[] = {"Animator", "SpriteRenderer",  "TrailRenderer", "ParticleSystem",
                           "Camera",   "AudioController", "TextLabel"};
    for (const char* name : names) {
        auto c = registry.create(name);
        ASSERT_NE(c, nullptr) << name;
        // Goes the other way, from the created component back to its name, so two names swapped at
        // registration would show up unless both directions were swapped.
        EXPECT_EQ(registry.nameOf(*c), name);
    }
}
