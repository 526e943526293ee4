// The effect spawner: what each spawn operation makes, with its counts and ranges, and what the
// level start instantiates.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "game/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/media/Rendering.h"
#include "platform/scene/SceneLoader.h"
#include "presentation/BloodDrop.h"
#include "presentation/Pikselpartikkel.h"
#include "presentation/Spawner.h"
#include "presentation/Trailpartikkel.h"
#include "progression/CamTarget.h"
#include "progression/Level.h"
#include "progression/NinjaLevel.h"
#include "progression/ProgressionComponents.h"
#include "progression/Scorekeeping.h"
#include "runners/NinjaKembo.h"
#include "runners/Sword.h"

using engine::Ref;
using engine::Rgba;
using engine::Vec2;
using engine::Vec3;

namespace {

// Runs the static spawn operations against a live engine and checks the objects that appear: their
// number, place, colour, speed and lifetime. Most tests share a fixture holding one engine and one
// spawner, whose template fields decide what each operation copies. Fields set at spawning are
// read straight away, while anything that ends by itself is followed by running frames until its
// time has passed. The two level start tests build an engine of their own for each run, because
// there the spawner must find its fields filled in and a level in place when it wakes. Colours,
// the current level and the intro flag are static, so those tests set them before the spawner
// starts.
bool within(float v, float lo, float hi) {
    // Both ends count as inside, so a range with equal ends accepts exactly that value. Integer
    // lifetimes are converted to float on the way in, which is exact for numbers this small.
    return v >= lo && v <= hi;
}

// Gtest builds a new fixture object for each test, so no particle outlives its test. The engine is
// a member and is therefore constructed before SetUp creates the first object.
class SpawnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        effects_test::registerTypes();
        // The templates are filled in on an object that is already active, which is enough for the
        // static operations. Work done on waking needs them earlier, which is why the level start
        // test builds its spawner inactive.
        spawner = engine::createObject("Spawner")->addComponent<Spawner>();
        spawner->pixelPrefab = {"Pixel"};
        spawner->bloodPrefab = {"Blood"};
        spawner->trailPrefab = {"Trail"};
        spawner->smokePrefab = {"Smoke"};
        spawner->explosionPrefab = {"Explosion"};
        spawner->yellowBurst = {"YellowBurst"};
        spawner->redBurst = {"RedBurst"};
        spawner->whiteBurst = {"WhiteBurst"};
        spawner->ninjaKemboPrefab = {"Runner"};
    }

    // The particles made by spawn, which must make count of them.
    static std::vector<Pikselpartikkel*> made(const std::function<void()>& spawn) {
        // The new particles are told apart by position alone: whatever follows the first `before`
        // entries is new. This needs the search to list objects in the order made, and spawn to
        // remove none. If 30 particles already exist and spawn makes 7, entries 30 to 36 are
        // returned, still in order, so callers may use the index to check colour cycling.
        const std::size_t before = engine::findObjectsOfType<Pikselpartikkel>().size();
        spawn();
        std::vector<Pikselpartikkel*> all = engine::findObjectsOfType<Pikselpartikkel>();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

    engine::Engine engine_;
    Spawner* spawner = nullptr;
};

TEST_F(SpawnerTest, BurstTakesItsTemplateByExactColourAndGoesAfterTwoSeconds) {
    struct Case {
        Rgba color;
        const char* burst;
    };
    // Red and white need all four channels to match. Red at half alpha therefore takes the yellow
    // template, as does any colour here that is neither opaque red nor opaque white.
    const Case cases[] = {
        {{1, 0, 0, 1}, "RedBurst"},
        {{1, 0, 0, 0.5f}, "YellowBurst"},
        {{1, 1, 1, 1}, "WhiteBurst"},
        {{1, 1, 0, 1}, "YellowBurst"},
    };
    std::vector<Ref<engine::GameObject>> bursts;
    for (const Case& c : cases) {
        engine::GameObject* o = Spawner::burst({10, 20, 5}, c.color);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->name, c.burst);
        EXPECT_EQ(o->transform().position(), Vec3(10, 20, 5));
        // Held as Ref because the objects are destroyed during the frames below. A Ref then tests
        // false, where a raw pointer would dangle.
        bursts.emplace_back(o);
    }
    while (engine_.time().time < 1.95f) engine_.frame();
    // Each loop stops at the first frame at or past its time. Checking near 1.95 s and again near
    // 2.05 s brackets the two seconds without relying on the exact frame of the removal.
    for (const auto& b : bursts) EXPECT_TRUE(b);
    while (engine_.time().time < 2.05f) engine_.frame();
    for (const auto& b : bursts) EXPECT_FALSE(b);

    // Opaque red with its own template empty gives null. It does not fall back to the yellow
    // template, which is still set.
    spawner->redBurst = {};
    EXPECT_EQ(Spawner::burst({}, {1, 0, 0, 1}), nullptr);  // no template: skipped
}

TEST_F(SpawnerTest, PixelLivesTenThousandStepsUnlessToldOtherwise) {
    struct Case {
        const char* what;
        std::function<Pikselpartikkel*()> spawn;
        int maxLifetime;
        Vec2 acceleration;  // the template's is (0, -1)
    };
    const Rgba c{0.1f, 0.2f, 0.3f, 0.4f};
    // No frame runs between spawning and checking, so the values seen are those the spawn left on
    // the particle, before any step has changed them.
    const Case cases[] = {
        {"no life",
         [&] {
             return Spawner::piksel({}, c, {1, 2});
         },
         10000,
         {0, -1}},
        {"life 7",
         [&] {
             return Spawner::piksel({}, c, {1, 2}, 7);
         },
         7,
         {0, -1}},
        {"negative life",
         [&] {
             // Without an acceleration argument a negative life counts as none given, so -3
             // becomes 10000.
             return Spawner::piksel({}, c, {1, 2}, -3);
         },
         10000,
         {0, -1}},
        {"life and acceleration",
         [&] {
             return Spawner::piksel({}, c, {1, 2}, 5, {0, -2});
         },
         5,
         {0, -2}},
        {"negative life ignores the acceleration",
         [&] {
             // With an acceleration argument a negative life is stored as it is: -1 stays -1
             // instead of becoming 10000, and the (0, -2) passed in is dropped for the template's
             // (0, -1).
             return Spawner::piksel({}, c, {1, 2}, -1, {0, -2});
         },
         -1,
         {0, -1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Pikselpartikkel* p = k.spawn();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->maxLifetime, k.maxLifetime);
        EXPECT_EQ(p->acceleration, k.acceleration);
        EXPECT_EQ(p->initColor, c);
        EXPECT_EQ(p->initSpeed, Vec2(1, 2));
        EXPECT_EQ(p->transform().localScale, Vec3(0, 0, 0));  // invisible until its first step
    }
}

TEST_F(SpawnerTest, PikselpartiklerFormsMakeTheirCountsWithinTheirRanges) {
    // This is static and outlives the test. The three colour channels differ, so a swapped pair
    // would show, and each is an exact binary fraction, so the comparisons with == below hold.
    Spawner::boxColor = {0.5f, 0.25f, 0.125f, 1.0f};
    const std::vector<Rgba> list = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const Vec2 lo{-3, 2}, hi{4, 9};
    struct Case {
        const char* what;
        std::function<void()> spawn;
        int count;
        // Gets the particle and its place in the order made, which the colour list cases need. The
        // speed bounds are common to all forms and are checked in the loop instead.
        std::function<void(const Pikselpartikkel&, int)> check;
    };
    auto atPoint = [](const Pikselpartikkel& p) {
        EXPECT_EQ(p.transform().position(), Vec3(50, 60, 0));
    };
    const Case cases[] = {
        {"box",
         [&] {
             Spawner::pikselpartikler({0, 0}, {100, 10}, 30, list, lo, hi);
         },
         30,
         [&](const Pikselpartikkel& p, int i) {
             const Vec3 at = p.transform().position();
             EXPECT_TRUE(within(at.x, 0, 100) && within(at.y, 0, 10) && at.z == 0);
             // Colours are dealt out in turn, not drawn at random: particle 0 is red, 1 green, 2
             // blue, and particle 3 is red again because 3 % 3 is 0.
             EXPECT_EQ(p.initColor, list[static_cast<std::size_t>(i) % 3]);
             EXPECT_EQ(p.maxLifetime, 10000);
         }},
        {"point, colours cycled",
         [&] {
             Spawner::pikselpartikler({50, 60}, 7, list, lo, hi);
         },
         7,
         [&](const Pikselpartikkel& p, int i) {
             atPoint(p);
             EXPECT_EQ(p.initColor, list[static_cast<std::size_t>(i) % 3]);
         }},
        {"colour range",
         [&] {
             Spawner::pikselpartikler({50, 60}, 20, Vec3{1, 0, 0}, Vec3{1, 1, 0.5f}, lo, hi);
         },
         20,
         [&](const Pikselpartikkel& p, int) {
             atPoint(p);
             // Both ends of the red range are 1, so the drawn value must be exactly 1. The bounds
             // are Vec3 and carry no alpha, and the particle comes out opaque.
             EXPECT_EQ(p.initColor.r, 1.0f);
             EXPECT_TRUE(within(p.initColor.g, 0, 1) && within(p.initColor.b, 0, 0.5f));
             EXPECT_EQ(p.initColor.a, 1.0f);
         }},
        {"ground kind TheKloss: the box colour",
         [&] {
             Spawner::pikselpartikler({50, 60}, 10, std::string("TheKloss"), lo, hi);
         },
         10,
         [&](const Pikselpartikkel& p, int) {
             atPoint(p);
             // Only red, green and blue come from boxColor. Alpha is held to a range of 0.5 to 1
             // rather than to the box's own value.
             EXPECT_EQ(p.initColor.r, 0.5f);
             EXPECT_EQ(p.initColor.g, 0.25f);
             EXPECT_EQ(p.initColor.b, 0.125f);
             EXPECT_TRUE(within(p.initColor.a, 0.5f, 1));
         }},
        {"no kind: white",
         [&] {
             Spawner::pikselpartikler({50, 60}, 10, std::string(), lo, hi);
         },
         10,
         [&](const Pikselpartikkel& p, int) {
             EXPECT_EQ(p.initColor.r + p.initColor.g + p.initColor.b, 3.0f);
             EXPECT_TRUE(within(p.initColor.a, 0.5f, 1));
         }},
        {"one colour, life",
         [&] {
             Spawner::pikselpartikler({50, 60}, 5, Rgba{0, 0, 0, 1}, lo, hi, 14);
         },
         5,
         [&](const Pikselpartikkel& p, int) {
             atPoint(p);
             EXPECT_EQ(p.maxLifetime, 14);
         }},
        {"one colour, life, acceleration",
         [&] {
             // A zero acceleration is a real value here and replaces the template's (0, -1), so it
             // must not be taken for an argument left out.
             Spawner::pikselpartikler({50, 60}, 5, Rgba{0, 0, 0, 1}, lo, hi, 14, {0, 0});
         },
         5,
         [&](const Pikselpartikkel& p, int) {
             EXPECT_EQ(p.maxLifetime, 14);
             EXPECT_EQ(p.acceleration, Vec2(0, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Pikselpartikkel*> ps = made(c.spawn);
        // Stops the test on a wrong count, since the loop below indexes ps up to c.count and would
        // read past the end if fewer were made.
        ASSERT_EQ(static_cast<int>(ps.size()), c.count);
        for (int i = 0; i < c.count; ++i) {
            const Pikselpartikkel& p = *ps[static_cast<std::size_t>(i)];
            EXPECT_TRUE(within(p.initSpeed.x, lo.x, hi.x) && within(p.initSpeed.y, lo.y, hi.y));
            c.check(p, i);
        }
    }
}

TEST_F(SpawnerTest, NoParticlesForNoCountAndAnErrorForNoColours) {
    EXPECT_TRUE(made([] { Spawner::pikselpartikler({}, 0, std::string("wood"), {}, {}); }).empty());
    EXPECT_TRUE(made([] { Spawner::pikselpartikler({}, -4, Rgba{}, {}, {}, 3); }).empty());
    // Cleared so that the count at the end covers just the two calls with an empty colour list.
    engine::log().clear();
    // The count is positive, so the empty list is the sole reason for making nothing. The point
    // form and the box form each log the message once, which gives the two expected.
    EXPECT_TRUE(made([] { Spawner::pikselpartikler({}, 5, std::vector<Rgba>{}, {}, {}); }).empty());
    EXPECT_TRUE(
        made([] { Spawner::pikselpartikler({}, {}, 5, std::vector<Rgba>{}, {}, {}); }).empty());
    EXPECT_EQ(engine::log().count("Spawner.pikselpartikler: no colours given, nothing spawned"),
              2u);
}

TEST_F(SpawnerTest, DustPuffsStayInTheirRanges) {
    const Vec2 at{100, 200};
    // The values are drawn at random, so one puff could fall inside a wrong range by luck. Two
    // hundred rounds make a range that is too wide likely to show.
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        const Pikselpartikkel* j = Spawner::jumpDustParticle(at);
        ASSERT_NE(j, nullptr);
        const Vec3 jp = j->transform().position();
        // Relative to the point (100, 200), the puff starts up to 12 to either side and 5 to 20
        // above it.
        EXPECT_TRUE(within(jp.x, 88, 112) && within(jp.y, 205, 220) && jp.z == 0);
        EXPECT_TRUE(within(j->initSpeed.x, -1, 1) && within(j->initSpeed.y, 3, 6));
        EXPECT_TRUE(within(j->maxLifetime, 10, 15));
        EXPECT_EQ(j->acceleration, Vec2(0, -0.3f));
        EXPECT_EQ(j->minScale, 1.2f);
        EXPECT_EQ(j->maxScale, 2.0f);
        EXPECT_EQ(j->initColor.r, j->initColor.g);  // black or white
        EXPECT_TRUE(j->initColor.r == 0.0f || j->initColor.r == 1.0f);
        EXPECT_TRUE(within(j->initColor.a, 0.05f, 0.15f));

        const Pikselpartikkel* r = Spawner::runDustParticle(at, 12.0f, false);
        ASSERT_NE(r, nullptr);
        // The lower bound -2.4 is -0.2 times the 12 passed in. The upper bound is 0, so with a
        // positive value the puff does not move towards positive x.
        EXPECT_TRUE(within(r->initSpeed.x, -2.4f, 0) && within(r->initSpeed.y, 3, 8));
        EXPECT_TRUE(within(r->maxLifetime, 7, 9));
        EXPECT_EQ(r->minScale, 0.2f);
        EXPECT_EQ(r->maxScale, 0.3f);
        EXPECT_EQ(r->acceleration, Vec2(0, -1));  // the template's
        EXPECT_TRUE(r->initColor.r == 0.0f || r->initColor.r == 1.0f);
        EXPECT_TRUE(within(r->initColor.a, 0.3f, 0.8f));

        const Pikselpartikkel* t = Spawner::runDustParticle(at, 12.0f, true);
        // With the last argument true the colour is fixed instead of black or white, so it can be
        // compared exactly.
        EXPECT_EQ(t->initColor.r, 0.77254903f);
        EXPECT_EQ(t->initColor.g, 0.22745098f);
        EXPECT_EQ(t->initColor.b, 0.79607844f);
    }
}

TEST_F(SpawnerTest, BloodDropsStartTenAboveThePoint) {
    // The two vectors are opposite corners of the launch speed: x from -5 to 5, y from 6 to 15.
    // All 50 drops share one starting place, with y at 40 + 10 = 50, and differ by speed.
    Spawner::blood({30, 40}, 50, {-5, 6}, {5, 15});
    const std::vector<BloodDrop*> drops = engine::findObjectsOfType<BloodDrop>();
    ASSERT_EQ(drops.size(), 50u);
    for (const BloodDrop* d : drops) {
        EXPECT_EQ(d->transform().position(), Vec3(30, 50, 0));
        EXPECT_TRUE(within(d->initSpeed.x, -5, 5) && within(d->initSpeed.y, 6, 15));
        EXPECT_TRUE(d->bigdrop);
    }
}

TEST_F(SpawnerTest, TrailSpritesTakeAnEightBitColourAndTheirScale) {
    Trailpartikkel* t = Spawner::trailpartikkel({1, 2, 3}, {0.5f, 0.25f, 1, 1}, 12, 0.1f);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(t->transform().localScale, Vec3(0.1f, 0.1f, 0.0f));
    // Channels are rounded to the nearest step of 255: 0.5 gives 127.5 and becomes 128, 0.25 gives
    // 63.75 and becomes 64. Cutting off the fraction would give 127 and 63.
    EXPECT_EQ(t->initColor, (engine::Color32{128, 64, 255, 255}));
    EXPECT_EQ(t->maxLifetime, 12);
    EXPECT_TRUE(t->initialized);
    // With the scale left out, 0.5 is used for x and y. The z scale is 0 in both calls.
    EXPECT_EQ(Spawner::trailpartikkel({}, {}, 12)->transform().localScale, Vec3(0.5f, 0.5f, 0));
}

TEST_F(SpawnerTest, ExplosionsAndSmokeComeFromTheirTemplates) {
    engine::GameObject* smoke = Spawner::smokepartikkel({5, 6, 0});
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->name, "Smoke");
    // A Ref, so that the check after the frames can tell that the object has gone.
    Ref<engine::GameObject> boom = Spawner::explosion({7, 8, 0});
    ASSERT_TRUE(boom);
    EXPECT_EQ(boom->transform().position(), Vec3(7, 8, 0));
    while (engine_.time().time < 2.1f) engine_.frame();
    EXPECT_FALSE(boom);  // it destroys itself
}

TEST_F(SpawnerTest, ThrowsSwordsWithASpeedBetweenItsBounds) {
    // The fixture leaves this template empty, so the test must set it before the first throw.
    spawner->swordPrefab = {"Sword"};
    std::vector<Sword*> swords;
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* o =
            Spawner::sword({static_cast<float>(i) * 100.0f, 500, 0}, {-10, 15}, {-5, 25});
        ASSERT_NE(o, nullptr);
        swords.push_back(o->getComponent<Sword>());
    }
    effects_test::runFixedSteps(engine_, 1);  // the first step hands over the launch speed
    for (const Sword* s : swords) {
        EXPECT_TRUE(s->launched());
        // The second argument is the lower corner and the third the upper, so x lies between -10
        // and -5 and y between 15 and 25. The speed is read after a step because the sword has not
        // launched before that.
        EXPECT_TRUE(within(s->speed.x, -10, -5) && within(s->speed.y, 15, 25));
    }
}

TEST_F(SpawnerTest, WithoutASpawnerNothingIsSpawned) {
    engine::destroy(spawner->gameObject());
    // A frame is run after the destroy call so that the removal has gone through before the
    // operations are tried.
    engine_.frame();
    EXPECT_EQ(Spawner::Instance(), nullptr);
    // Operations that return a particle give null and blood just returns, so callers can spawn
    // effects in a scene that has no spawner.
    EXPECT_EQ(Spawner::piksel({}, {}, {}), nullptr);
    EXPECT_EQ(Spawner::jumpDustParticle({}), nullptr);
    Spawner::blood({}, 5, {}, {});
    EXPECT_TRUE(engine::findObjectsOfType<BloodDrop>().empty());
}

TEST(SpawnerLevelStart, CanvasesOutsideTheTutorialTheFlashAndTwoRunners) {
    struct Case {
        const char* what;
        bool tutorial;
        int levelNumber;
        bool disableWhiteblink;
        int runnersPlaced;
        int canvases;  // stand-ins: the yellow burst template
        bool completion;
    };
    // The canvas list built below has nine entries, one of them the completion canvas. Level 3
    // makes the other eight, level 8 makes all nine, and the tutorial makes none even as level 8.
    const Case cases[] = {
        {"a level", false, 3, false, 0, 8, false},
        {"the last level of a world", false, 8, false, 2, 8, true},
        {"the tutorial", true, 8, false, 1, 0, false},
        {"no white flash", false, 1, true, 2, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine e;
        effects_test::registerTypes();
        registerProgressionComponents(engine::componentRegistry());  // tells which level starts
        Level level(c.levelNumber, 1, "LA" + std::to_string(c.levelNumber));
        Scorekeeping::currentLevel = &level;
        engine::createObject("Level")->addComponent<NinjaLevel>()->tutorialLevel = c.tutorial;
        for (int i = 0; i < c.runnersPlaced; ++i)
            engine::createObject("Runner")->addComponent<NinjaKembo>();
        // Built inactive, as the scene loader sets fields before the object wakes.
        engine::GameObject* holder = engine::createObject("Spawner");
        holder->setActive(false);
        auto* s = holder->addComponent<Spawner>();
        s->ninjaKemboPrefab = {"Runner"};
        s->tutorialground = {0.1f, 0.2f, 0.3f, 1};
        s->box = {0.4f, 0.5f, 0.6f, 1};
        // The completion canvas sits among the others, and the list's order is the order made.
        s->canvases.assign(8, {"YellowBurst"});
        // Inserted at index 5, so five ordinary canvases come before it and three after. Made out
        // of turn, it would give a different count in canvasesBeforeCompletion.
        s->canvases.insert(s->canvases.begin() + 5, {"WhiteBurst"});
        s->lastLevelCanvases = {{"WhiteBurst"}};
        // The flash uses a template that neither canvas count looks for, so it cannot disturb
        // them. It is found by the name whiteblink, not by its template's name.
        s->WhiteblinkPrefab = {"RedBurst"};
        s->disableWhiteblink = c.disableWhiteblink;
        holder->setActive(true);
        e.frame();

        int canvases = 0, completion = 0, canvasesBeforeCompletion = -1;
        for (const auto& o : e.objects()) {
            if (!o->alive()) continue;
            canvases += o->name == "YellowBurst";
            completion += o->name == "WhiteBurst";
            // The running total at this moment is the number of ordinary canvases made earlier,
            // since the objects are walked in order. It stays -1 when no completion canvas turns
            // up.
            if (o->name == "WhiteBurst") canvasesBeforeCompletion = canvases;
        }
        EXPECT_EQ(canvases, c.canvases);
        EXPECT_EQ(completion == 1, c.completion);
        if (c.completion) {
            EXPECT_EQ(canvasesBeforeCompletion, 5);
        }
        EXPECT_EQ(e.find("whiteblink") != nullptr, !c.disableWhiteblink);
        // The spawner tops up to two: with 0, 1 or 2 runners already placed it has to make 2, 1 or
        // none.
        EXPECT_EQ(engine::findObjectsOfType<NinjaKembo>().size(), 2u);
        EXPECT_EQ(Spawner::tutorialgroundColor, s->tutorialground);
        EXPECT_EQ(Spawner::boxColor, s->box);
        // The level is a local declared after the engine, so it is destroyed first. Clearing the
        // static pointer here keeps the engine's teardown from seeing a dead level.
        Scorekeeping::currentLevel = nullptr;
    }
}

// A retry without the intro, the spawner making both runners: the camera target must find the
// white flash to put out and the runners to follow whether it comes before or after the spawner.
TEST(SpawnerLevelStart, TheCameraTargetFindsWhatTheSpawnerMakesInEitherFileOrder) {
    const char* level = R"({"name": "Level", "components": [
        {"type": "NinjaLevel", "startX": -5150, "endX": 1000}]})";
    const char* camera = R"({"name": "Main Camera", "position": [-4000, 300, -1200],
        "components": [{"type": "FunCam", "camTarget": "CamTarget"}]})";
    const char* target = R"({"name": "CamTarget", "components": [{"type": "CamTarget"}]})";
    const char* spawner = R"({"name": "Spawner", "components": [{"type": "Spawner",
        "pixelPrefab": "Pixel", "ninjaKemboPrefab": "Runner", "WhiteblinkPrefab": "WhiteBurst"}]})";
    // The defaults are chosen to fail: if no live flash is found, blinkActive stays true, and if
    // the camera target is missing, paired stays false.
    struct Seen {
        bool blinkActive = true;
        bool paired = false;
        Vec3 targetAt;
        float runnersMidX = 0.0f;
    };
    auto play = [&](bool targetFirst) {
        engine::Engine e;
        registerGameComponents();
        Scorekeeping::startWithIntro = false;
        // Stands for the camera place kept from the last attempt. It is set anew on each call,
        // since the statics carry over from one engine to the next.
        NinjaLevel::lastCam = {-4500.0f, 250.0f, -1200.0f};
        const std::string objects = std::string(level) + "," + camera + "," +
                                    (targetFirst ? std::string(target) + "," + spawner
                                                 : std::string(spawner) + "," + target);
        engine::BuiltObjects built;
        std::string error;
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and this lambda
        // returns a Seen.
        EXPECT_TRUE(
            engine::buildSceneJson(nlohmann::json::parse(R"({"objects": [)" + objects + "]}"),
                                   "order.json", e.dataDir(), built, error))
            << error;
        e.activateBuiltScene("Order", std::move(built), engine::LoadSceneMode::Single);
        e.runFrames(30);

        Seen seen;
        for (const auto& o : e.objects())
            if (o->alive() && o->name == "whiteblink") seen.blinkActive = o->activeSelf();
        const auto* t = engine::findObjectOfType<CamTarget>();
        if (!t) return seen;
        const auto runners = engine::findObjectsOfType<NinjaKembo>();
        // The null checks come before the kemboNumber reads and guard them. The order counts too:
        // ninja1 must be runner 0 and ninja2 runner 1.
        seen.paired = runners.size() == 2 && t->ninja1 && t->ninja2 &&
                      t->ninja1->kemboNumber == 0 && t->ninja2->kemboNumber == 1;
        seen.targetAt = t->transform().position();
        if (seen.paired)
            seen.runnersMidX =
                (t->ninja1->transform().position().x + t->ninja2->transform().position().x) * 0.5f;
        return seen;
    };
    for (bool targetFirst : {true, false}) {
        SCOPED_TRACE(targetFirst ? "camera target first" : "spawner first");
        const Seen seen = play(targetFirst);
        EXPECT_FALSE(seen.blinkActive);
        EXPECT_TRUE(seen.paired);
        // Between the runners, not where the last attempt left the camera.
        EXPECT_NEAR(seen.targetAt.x, seen.runnersMidX, 1.0f);
    }
    const Seen a = play(true);
    const Seen b = play(false);
    // Compared exactly, not within a tolerance: swapping the two objects in the file must not
    // shift the target at all.
    EXPECT_EQ(a.targetAt, b.targetAt);
}

}  // namespace
