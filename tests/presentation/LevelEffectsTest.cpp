// The level's visual effects: the frame-rate guard fed slow frames, the capped follower, the
// radial wipe's kept scale, the circle filler's course, the water and the world colour.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/interface/Graphics.h"
#include "platform/media/Bloom.h"
#include "platform/media/Mesh.h"
#include "platform/media/Rendering.h"
#include "presentation/BloomFlickerScript.h"
#include "presentation/CircleFiller.h"
#include "presentation/Followers.h"
#include "presentation/FramerateSuperHero.h"
#include "presentation/Radial1.h"
#include "presentation/RenderSettingsComponent.h"
#include "presentation/TriangularWater.h"
#include "presentation/WorldColor.h"

using engine::Rgba;
using engine::Vec3;

namespace {

// A camera with its bloom, a guard and one effect object for each of its lists.
struct GuardScene {
    // The clock mode decides how frames are fed: the slow test passes its own frame time, the
    // other runs even frames. Each list gets its own object, so the active flags show exactly
    // which levels have been shed.
    explicit GuardScene(engine::ClockMode clock) : engine_(clock) {
        engine::GameObject* cam = engine::createObject("Main Camera");
        cam->addComponent<engine::Camera>();
        bloom = cam->addComponent<engine::BloomEffect>();
        guard = engine::createObject("Guard")->addComponent<FramerateSuperHero>();
        for (int i = 0; i < 3; ++i) effects[i] = engine::createObject("Effect");
        guard->deactivate1 = {effects[0]};
        guard->deactivate2 = {effects[1]};
        guard->deactivate3 = {effects[2]};
    }
    engine::Engine engine_;
    engine::BloomEffect* bloom;
    FramerateSuperHero* guard;
    engine::GameObject* effects[3];
};

// Forty frames of five steps give 200 steps, well beyond the 101 needed for the last level, so the
// test also shows that nothing changes after level 3.
TEST(FramerateSuperHero, ShedsLevelByLevelOnSlowFramesAndNeverInItsQuietSteps) {
    engine::log().clear();
    GuardScene s(engine::ClockMode::RealTime);
    std::vector<std::uint64_t> changedAt;  // the step at each level change
    for (int frame = 0; frame < 40; ++frame) {
        const int before = s.guard->deactivateLevel;
        s.engine_.frame(0.1);  // 10 frames a second: five steps each, all of them late
        // The guard's counter restarts at a level change, so the total step count minus the
        // counter gives the step of the change. At the end of the seventh frame that is 35 - 4 =
        // 31.
        if (s.guard->deactivateLevel != before)
            changedAt.push_back(s.engine_.time().fixedStepCount -
                                static_cast<std::uint64_t>(s.guard->fixedUpdateCount));
        if (s.guard->fixedUpdateCount <= FramerateSuperHero::kQuietSteps) {
            EXPECT_EQ(s.guard->alertsOnLevel, 0) << "frame " << frame;
        }
        // Levels add up: level 1 turns off the bloom and the first list, level 2 also the second,
        // level 3 also the third.
        const int level = s.guard->deactivateLevel;
        EXPECT_EQ(s.bloom->enabled(), level < 1);
        EXPECT_EQ(s.effects[0]->activeSelf(), level < 1);
        EXPECT_EQ(s.effects[1]->activeSelf(), level < 2);
        EXPECT_EQ(s.effects[2]->activeSelf(), level < 3);
    }
    EXPECT_EQ(s.guard->fps, 10);
    // The first level falls on step 31 because steps 6, 11, 16, 21, 26 and 31 are the late ones
    // counted. The restart there makes step 36 the fifth quiet one, so the next six are 41 to 66.
    EXPECT_EQ(s.guard->deactivateLevel, 3);
    // Only each frame's first step measures time: after five quiet steps, six slow frames.
    EXPECT_EQ(changedAt, (std::vector<std::uint64_t>{31, 66, 101}));  // level 3 is final
    EXPECT_EQ(engine::log().count("FastBloom disabled"), 1u);
    EXPECT_EQ(s.guard->label(), "10(L3)");
}

TEST(FramerateSuperHero, FullSpeedNeverShedsAndAMissingBloomIsSaid) {
    engine::log().clear();
    GuardScene s(engine::ClockMode::FixedFrames);
    s.engine_.runFrames(1200);
    EXPECT_EQ(s.guard->deactivateLevel, 0);
    EXPECT_EQ(s.guard->alertsOnLevel, 0);
    EXPECT_TRUE(s.bloom->enabled());

    // The bloom sits on the camera object and goes with it, so s.bloom must not be read from here
    // on.
    s.engine_.destroyImmediate(engine::Camera::main()->gameObject());
    s.guard->FPSlimit = 1000;  // every step is now too slow
    // After a change the next level needs 11 more steps, five quiet and six late. Even if the
    // first came after only six, the second would need 17, so 13 or 14 steps end at level 1.
    s.engine_.runFrames(16);   // 13 or 14 steps: one level's 11 and a few
    EXPECT_EQ(s.guard->deactivateLevel, 1);
    EXPECT_TRUE(engine::log().contains("No camera"));
}

// The swings alternate, first to maxBloom, then to minBloom. The maximum is the smaller number
// because a lower bloom threshold lets more of the picture glow.
TEST(BloomFlickerScript, SwingsToMaxAndBackThenToMinAndBack) {
    engine::Engine e;  // frames of 1/60 s
    engine::GameObject* cam = engine::createObject("Main Camera");
    cam->addComponent<engine::Camera>();
    auto* bloom = cam->addComponent<engine::BloomEffect>();
    bloom->setEnabled(false);
    auto* flicker = engine::createObject("Glow")->addComponent<BloomFlickerScript>();
    flicker->standardBloom = 0.6f;
    flicker->maxBloom = 0.2f;
    flicker->minBloom = 0.9f;
    // Equal limits leave the random pause only one length, which makes the frame numbers below
    // predictable.
    flicker->minFlickerInterval = flicker->maxFlickerInterval = 1.0f;
    e.frame();
    EXPECT_TRUE(bloom->enabled());  // switched on by the flicker
    struct Moment {
        int frame;  // from the start
        float threshold;
    };
    // A pause of 1 s, 0.5 s out, 0.5 s back; the next pause starts with the swing back.
    const Moment moments[] = {{50, 0.6f},  {91, 0.2f},  {121, 0.6f}, {150, 0.6f},
                              {181, 0.9f}, {211, 0.6f}, {271, 0.2f}, {301, 0.6f}};
    // One frame has already run, so the first stretch is 49 frames, not 50. The pause ends at
    // frame 61, the peak is at 91 and the return at 121; the second pause counts from 91, which
    // puts the next low at 181.
    int at = 1;
    for (const Moment& m : moments) {
        e.runFrames(m.frame - at);
        at = m.frame;
        EXPECT_NEAR(bloom->threshold, m.threshold, 0.02f) << "frame " << m.frame;
    }

    // A flash that may not switch the bloom on leaves a bloom that is off alone.
    bloom->setEnabled(false);
    bloom->threshold = 0.5f;
    auto* flash = engine::createObject("Flash")->addComponent<BloomFlickerScript>();
    flash->switchOn = false;
    flash->maxBloom = 0.1f;
    // The first flicker has to go before more frames run, or it would go on writing the threshold
    // this part expects to stay at 0.5.
    e.destroyImmediate(flicker->gameObject());
    e.runFrames(120);
    EXPECT_FALSE(bloom->enabled());
    EXPECT_EQ(bloom->threshold, 0.5f);
}

// The follower tracks the lower of the target's height and the ceiling. The target at 5000 tests
// the cap, the one at 20 the plain following.
TEST(FollowYCoord, CapsTheTargetHeightAndApproachesByFivePercent) {
    engine::Engine e;
    engine::GameObject* target = engine::createObject("Target");
    auto* follower = engine::createObject("Follower")->addComponent<FollowYCoord>();
    follower->target = target;
    struct Case {
        float targetY;
        float ceiling;  // the height followed
    };
    for (const Case c : {Case{5000.0f, 68.000008f}, Case{20.0f, 20.0f}}) {
        target->transform().setPosition({0, c.targetY, 0});
        follower->transform().setPosition({3, 0, 7});
        float y = 0.0f;
        for (int i = 0; i < 400; ++i) {
            e.frame();
            // The drift is added before the 5 percent approach, and the order matters for the
            // resting height. At rest y = 0.95(y + 0.12) + 0.05c, so y = c + 2.28. With the
            // ceiling as goal, the first frame gives 0.114 + 3.4 = 3.514.
            y = engine::lerp(y + 0.12f, c.ceiling, 0.05f);
            ASSERT_FLOAT_EQ(follower->transform().position().y, y) << c.targetY << " frame " << i;
        }
        const Vec3 p = follower->transform().position();
        EXPECT_EQ(p.x, 3.0f);
        EXPECT_EQ(p.z, 7.0f);
        // The drift of 0.12 a frame settles it 2.28 above what it follows.
        EXPECT_NEAR(p.y, c.ceiling + 0.12f * 0.95f / 0.05f, 1e-3f);
    }
    // The ceiling is the next float above 68, not 68 itself; floats there are 2^-17 apart, about
    // 0.0000076.
    EXPECT_EQ(FollowYCoord::kCeiling, std::nextafter(68.0f, 100.0f));
}

// A start scale of -1 means the object keeps the scale it was placed with, here 2.5. The other
// value, 0.4, replaces it as soon as the animation starts.
TEST(Radial1, MinusOneKeepsThePlacedScaleAnOtherStartScaleSetsIt) {
    engine::Engine e;
    struct Case {
        float startScale;
        float shown;  // the scale before the scale tween's delay ends
    };
    for (const Case c : {Case{-1.0f, 2.5f}, Case{0.4f, 0.4f}}) {
        engine::GameObject* o = engine::createObject("Radial");
        o->transform().localScale = {2.5f, 2.5f, 1.0f};
        auto* image = o->addComponent<engine::Image>();
        auto* radial = o->addComponent<Radial1>();
        radial->startScale = c.startScale;
        radial->startdelay = 0.5f;
        radial->rotateBy = 90.0f;
        radial->targetscale = 3.0f;
        e.frame();
        radial->startAnimation();
        EXPECT_EQ(image->fillAmount, 0.0f);
        // The rotation starts rotateBy behind, at -90, and turns to 0 while the image fills from
        // empty.
        EXPECT_EQ(o->transform().localRotation, -90.0f);
        e.runFrames(30);  // half a second: before the scale tween (1.35 s)
        EXPECT_EQ(o->transform().localScale.x, c.shown);
        EXPECT_EQ(o->transform().localScale.y, c.shown);
        // With these 180 frames 3.5 seconds have passed since the start, by which time the fill,
        // scale and rotation have all reached their ends.
        e.runFrames(180);
        EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
        EXPECT_FLOAT_EQ(o->transform().localScale.x, 3.0f);
        EXPECT_NEAR(o->transform().localRotation, 0.0f, 1e-4f);
        e.destroyImmediate(o);
    }
}

// Filling shrinks the circle from scale 10 to 1.1 while its tint goes from minColor to maxColor,
// then the black image takes its place. Leaving runs the same course backwards and ends with both
// images off.
TEST(CircleFiller, LerpsScaleAndTintFromStartToEndBothWays) {
    engine::Engine e;  // frames of 1/60 s
    engine::GameObject* root = engine::createObject("Filler");
    auto* filler = root->addComponent<CircleFiller>();
    auto* circle =
        engine::createObject("Circle", &root->transform())->addComponent<engine::Image>();
    auto* black = engine::createObject("Black", &root->transform())->addComponent<engine::Image>();
    filler->circle = circle;
    filler->black = black;
    filler->fillTime = 0.5f;
    filler->minColor = {0, 0, 0, 0};
    filler->maxColor = {0.2f, 0.4f, 0.6f, 1.0f};
    e.frame();
    EXPECT_EQ(circle->transform().localScale.x, 0.0f);
    EXPECT_FALSE(circle->enabled());
    EXPECT_FALSE(black->enabled());
    EXPECT_EQ(black->color, filler->maxColor);

    filler->init({1, 2, 0});
    EXPECT_TRUE(circle->enabled());
    EXPECT_EQ(circle->transform().position(), (Vec3{1, 2, 0}));
    struct Step {
        int frames;  // frames from the start
        float scale;
        Rgba tint;
    };
    // At 0.5 seconds a fill lasts 30 frames. The first one already moves it by 1/30, to about
    // 9.703; the fifteenth is halfway, at 5.55.
    const Step filling[] = {{1, engine::lerp(10.0f, 1.1f, 1.0f / 30.0f),
                             engine::lerp(filler->minColor, filler->maxColor, 1.0f / 30.0f)},
                            {15, (10.0f + 1.1f) / 2.0f, {0.1f, 0.2f, 0.3f, 0.5f}}};
    int done = 0;
    for (const Step& s : filling) {
        e.runFrames(s.frames - done);
        done = s.frames;
        EXPECT_NEAR(circle->transform().localScale.x, s.scale, 1e-4f) << s.frames;
        EXPECT_NEAR(circle->color.g, s.tint.g, 1e-4f) << s.frames;
        EXPECT_NEAR(circle->color.a, s.tint.a, 1e-4f) << s.frames;
        EXPECT_FALSE(filler->filled);
    }
    // This makes 31 frames, one more than the fill needs, so rounding in the summed frame times
    // cannot leave it just short of the end.
    e.runFrames(16);
    EXPECT_TRUE(filler->filled);
    EXPECT_TRUE(black->enabled());
    EXPECT_FALSE(circle->enabled());
    EXPECT_NEAR(circle->transform().localScale.x, 1.1f, 1e-5f);

    filler->exit({0, 0, 0});
    EXPECT_FALSE(black->enabled());
    e.runFrames(15);
    EXPECT_NEAR(circle->transform().localScale.x, 5.55f, 1e-4f);
    EXPECT_NEAR(circle->color.a, 0.5f, 1e-4f);
    e.runFrames(16);
    EXPECT_FALSE(circle->enabled());
    EXPECT_NEAR(circle->transform().localScale.x, 10.0f, 1e-5f);
    EXPECT_EQ(circle->color, filler->minColor);
}

// The object without a mesh filter has to report it once, not in each of the ten frames, while the
// other one ripples.
TEST(TriangularWater, RipplesItsMeshAndSaysSoWithoutOne) {
    engine::log().clear();
    engine::Engine e;
    engine::createObject("Dry")->addComponent<TriangularWater>();
    engine::GameObject* o = engine::createObject("Water");
    auto* filter = o->addComponent<engine::MeshFilter>();
    filter->mesh.addGrid({0, 0, 0}, {4, 2}, 4, 2, Rgba{});
    auto* water = o->addComponent<TriangularWater>();
    water->amp1 = 0.5f;
    water->waveLength1 = 1.7f;
    e.runFrames(10);
    EXPECT_EQ(engine::log().count("No mesh filter"), 1u);
    // The time is read after the frames have run, because the heights in the mesh belong to the
    // last of them.
    const auto t = static_cast<float>(e.gameClock());
    bool moved = false;
    for (const Vec3& v : filter->mesh.vertices) {
        const float dx = v.x - 2.0f, dz = v.z - 2.0f;
        // The wave spreads from (2, 2) in x and z. Only the distance within one wavelength counts:
        // at 0.85, half of 1.7, the phase is pi. Time adds a tenth of a turn per second.
        const float d = std::fmod(std::sqrt(dx * dx + dz * dz), 1.7f);
        const float y = 0.5f * std::sin(d / 1.7f * 6.2831855f + 0.1f * t * 3.1415927f * 2.0f);
        EXPECT_NEAR(v.y, y, 1e-5f);
        // Heights that all stayed 0 could hide behind a matching formula, so at least one vertex
        // must have moved.
        moved = moved || v.y != 0.0f;
    }
    EXPECT_TRUE(moved);
}

TEST(RenderSettingsComponent, AppliesItsSceneSettingsAndLeavesDefaultsBehind) {
    using engine::RenderSettings;
    engine::Engine e;
    engine::GameObject* o = engine::createObject("Settings");
    auto* settings = o->addComponent<RenderSettingsComponent>();  // wakes with the defaults
    settings->fog = true;
    settings->fogMode = "Linear";
    settings->linearFogEnd = 900.0f;
    settings->ambientLight = {0.1f, 0.1f, 0.3f, 1.0f};
    settings->apply();  // as an edit would
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, engine::FogMode::Linear);
    EXPECT_EQ(RenderSettings::fogEndDistance, 900.0f);
    EXPECT_EQ(RenderSettings::ambientLight, settings->ambientLight);
    // The next scene, without settings of its own, is not drawn in this one's fog.
    e.destroyImmediate(o);
    // The render settings are static and would outlive the object, so destroying it has to put the
    // defaults back.
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, engine::FogMode::ExponentialSquared);
    EXPECT_EQ(RenderSettings::ambientLight, (Rgba{0.2f, 0.2f, 0.2f, 1.0f}));
}

// Worlds count from 1, so world 2 takes the second colour. World 0 means none is played and 3 is
// beyond the list; in both cases the image keeps its placed colour.
TEST(WorldColor, TintsByTheWorldPlayedAndLeavesItWithoutOne) {
    engine::Engine e;
    const auto kept = WorldColor::currentWorld;
    const Rgba placed{0.3f, 0.3f, 0.3f, 1.0f};
    const std::vector<Rgba> colours = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    struct Case {
        int world;
        Rgba expected;
    };
    for (const Case c : {Case{2, colours[1]}, Case{0, placed}, Case{3, placed}}) {
        // The world number is copied into the function, so it does not depend on the loop
        // variable.
        WorldColor::currentWorld = [world = c.world] { return world; };
        engine::GameObject* o = engine::createObject("Tinted");
        auto* image = o->addComponent<engine::Image>();
        image->color = placed;
        o->addComponent<WorldColor>()->worldColors = colours;
        e.frame();
        EXPECT_EQ(image->color, c.expected) << c.world;
    }
    // The hook is static: without this later tests would still be told that world 3 is played.
    WorldColor::currentWorld = kept;
}

}  // namespace
