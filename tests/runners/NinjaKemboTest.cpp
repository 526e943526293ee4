/*
 * Checks how the runners start, jump, land, die and react to zones by stepping a RunnerScene a
 * known number of fixed steps. Tests build platforms and zones first, then call start(), which
 * places the two runners, and then alternate steps with direct jump() calls. Results are read from
 * the runner's own state, the level's counters, the Scorekeeping flags and the list of played
 * sounds. Table tests build a new scene for each case, so that counters and positions do not carry
 * over. Where a rule is counted back from a landing, a probe scene measures the number of steps
 * first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RunnerScene.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "progression/CamTarget.h"
#include "progression/Scorekeeping.h"
#include "runners/NinjaKembo.h"

namespace {

using engine::Vec2;
using runners_test::RunnerScene;

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(NinjaKemboStart, LeaderIsDecidedBeforeEitherRunnerMoves) {
    // Both stand right of the start places: comparing with a brother that already moved would
    // make both the leader.
    const struct {
        // With a at 10 and b at 0, a leads and goes to -5150; if b compared only then, its 0 would
        // look further ahead. Equal positions give the lead to b, so there is exactly one leader
        // in that case too.
        float xA, xB;
        bool aLeads;
    } cases[] = {{10, 0, true}, {0, 10, false}, {-9000, 5000, false}, {5, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xA << " vs " << c.xB);
        auto s = std::make_unique<RunnerScene>();
        PlatformComponent* ground = s->platform({-6000, 0}, {-3000, 0});
        s->start(c.xA, c.xB);
        NinjaKembo* lead = c.aLeads ? s->a : s->b;
        NinjaKembo* rear = c.aLeads ? s->b : s->a;
        EXPECT_EQ(lead->kemboNumber, 0);
        EXPECT_EQ(rear->kemboNumber, 1);
        EXPECT_EQ(lead->transform().position(), (engine::Vec3{-5150, 0, 0}));
        EXPECT_EQ(rear->transform().position(), (engine::Vec3{-5450, 0, 0}));
        for (NinjaKembo* r : {lead, rear}) {
            EXPECT_EQ(r->platform.get(), ground);
            EXPECT_EQ(r->platformSpeed, 12.0f);
            EXPECT_TRUE(r->initialized);
            EXPECT_TRUE(r->animator->isInState("run"));
            EXPECT_EQ(r->animator->speed, 0.0f);  // frozen until the intro lets go
        }
    }
}

TEST(NinjaKemboStart, HeldByTheIntroUntilReleased) {
    RunnerScene s;
    s.platform({-6000, 0}, {-3000, 0});
    s.start();
    s.first->intropause = true;
    s.steps(5);
    EXPECT_EQ(s.first->transform().position().x, -5150.0f);
    s.first->intropause = false;
    s.steps(5);
    // A released runner covers 12 per step, so five steps take it from -5150 to -5090.
    EXPECT_EQ(s.first->transform().position().x, -5150.0f + 5 * 12.0f);
}

TEST(NinjaKemboJump, TapDuringTheIntroOnlySkipsIt) {
    RunnerScene s;
    s.platform({-6000, 0}, {-3000, 0});
    auto* cam = engine::createObject("CamTarget")->addComponent<CamTarget>();
    s.start();
    for (NinjaKembo* r : {s.first, s.second}) r->intropause = true;
    cam->intro = true;
    // Either runner's tap skips the intro for both. That tap is used up by the skip: it is neither
    // counted nor kept, and only the next one jumps.
    s.second->jump(false, false);
    EXPECT_TRUE(cam->skippingIntro);
    EXPECT_FALSE(s.first->intropause);
    EXPECT_FALSE(s.second->intropause);
    EXPECT_FALSE(RunnerScene::tookOff(*s.second));
    EXPECT_EQ(s.counters().secondNinjaJumps, 0);
    s.second->jump(false, false);
    EXPECT_TRUE(RunnerScene::tookOff(*s.second));
}

// Ground (-6000..-5000 at y 0), then a deep gap. The first runner runs off after some steps.
TEST(NinjaKemboJump, GroundJumpWindowAfterRunningOffAnEdge) {
    // A step count of 1 means a tap directly after the step that lost the platform. Up to 3 the
    // runner may still make a ground jump; from 4 on the tap is too late.
    const struct {
        int stepsAfter;
        bool jumps;
    } cases[] = {{1, true}, {2, true}, {3, true}, {4, false}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stepsAfter);
        auto s = std::make_unique<RunnerScene>();
        s->platform({-6000, 0}, {-5000, 0});
        s->start();
        NinjaKembo& r = *s->first;
        ASSERT_GT(s->stepsUntil([&] { return !r.platform; }), 0);
        EXPECT_TRUE(r.animator->isInState("jumpDown"));
        // One less than the case's number, because the step that left the edge already counts as
        // the first.
        s->steps(c.stepsAfter - 1);
        r.jump(false, false);
        EXPECT_EQ(RunnerScene::tookOff(r), c.jumps);
        EXPECT_EQ(s->counters().firstNinjaJumps, c.jumps ? 1 : 0);
    }
}

// Upper ground ends at -5000; the lower one, 300 below, catches the runner.
TEST(NinjaKemboJump, TapShortlyBeforeLandingJumpsOnLanding) {
    // Steps from leaving the edge to landing, measured here so that the cases can be counted back
    // from the landing without relying on a fixed number.
    int fall = 0;
    {
        RunnerScene probe;
        probe.platform({-6000, 0}, {-5000, 0});
        PlatformComponent* lower = probe.platform({-5000, -300}, {-2000, -300});
        probe.start();
        NinjaKembo& r = *probe.first;
        ASSERT_GT(probe.stepsUntil([&] { return !r.platform; }), 0);
        fall = probe.stepsUntil([&] { return r.platform.get() == lower; });
        // The earliest tap comes 6 steps before landing. With a fall of at least 9 that is 3 steps
        // after the one that left the edge, just past the ground jump window, so the tap can only
        // be buffered.
        ASSERT_GT(fall, 8);
    }
    // A tap is remembered for up to 4 steps. One made 5 steps before the landing has expired when
    // the ground arrives.
    const struct {
        int stepsBefore;
        bool jumps;
    } cases[] = {{1, true}, {2, true}, {4, true}, {5, false}, {6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stepsBefore);
        auto s = std::make_unique<RunnerScene>();
        s->platform({-6000, 0}, {-5000, 0});
        PlatformComponent* lower = s->platform({-5000, -300}, {-2000, -300});
        s->start();
        NinjaKembo& r = *s->first;
        ASSERT_GT(s->stepsUntil([&] { return !r.platform; }), 0);
        s->steps(fall - c.stepsBefore);
        r.jump(false, false);
        EXPECT_FALSE(RunnerScene::tookOff(r));  // only kept for the landing
        s->steps(c.stepsBefore);
        EXPECT_EQ(RunnerScene::tookOff(r), c.jumps);
        // A kept tap fires within the landing step itself, so the runner is already off the lower
        // platform when the step ends. Without a jump it stands there.
        EXPECT_EQ(r.platform.get() == lower, !c.jumps);
        EXPECT_EQ(s->counters().firstNinjaJumps, c.jumps ? 1 : 0);
    }
}

TEST(NinjaKemboJump, DoubleJumpNeedsAirTimeAboveTwelveAndNoLandingAhead) {
    // A plain jump from flat ground lasts `flight` steps.
    int flight = 0;
    {
        RunnerScene probe;
        probe.platform({-6000, 0}, {-3000, 0});
        probe.start();
        NinjaKembo& r = *probe.first;
        r.jump(false, false);
        // The number of steps until the runner has a platform again, used to place the last cases
        // relative to the landing.
        flight = probe.stepsUntil([&] { return bool(r.platform); });
        ASSERT_GT(flight, 20);
    }
    // Going by the case names, air time is 10 more than the steps since take-off, so a double jump
    // is first possible at 13, after 3 steps. Close to the ground it is refused again: 7 steps
    // before landing still works, 3 steps before does not.
    const struct {
        const char* what;
        int stepsAfterTakeOff;
        bool doubles;
    } cases[] = {
        {"air time 11", 1, false},
        {"air time 12", 2, false},
        {"air time 13", 3, true},
        {"rising", 8, true},
        {"falling, landing 7 steps ahead", flight - 7, true},
        {"landing 3 steps ahead", flight - 3, false},
        {"landing next step", flight - 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = std::make_unique<RunnerScene>();
        s->platform({-6000, 0}, {-3000, 0});
        s->start();
        NinjaKembo& r = *s->first;
        r.jump(false, false);
        s->steps(c.stepsAfterTakeOff);
        const float vx = r.speed.x;
        r.jump(false, false);
        // tookOff is true only right after a jump. One step into the first jump it is already
        // false again, so here it answers for the second tap alone.
        EXPECT_EQ(RunnerScene::tookOff(r), c.doubles);
        EXPECT_EQ(s->counters().firstNinjaDoubleJumps, c.doubles ? 1 : 0);
        // A double jump raises both counters, which makes the total 2. A refused tap leaves it at
        // 1.
        EXPECT_EQ(s->counters().firstNinjaJumps, c.doubles ? 2 : 1);
        if (c.doubles) {
            // The double jump renews the upward speed only; the horizontal speed stays as it was.
            EXPECT_EQ(r.speed.x, vx);
            EXPECT_TRUE(r.animator->isInState("Salto"));
            EXPECT_TRUE(contains(RunnerScene::played(), "doublejump"));
            // One per jump.
            s->steps(3);
            // The air time would allow another by now, so it is the earlier double jump that
            // blocks this one.
            r.jump(false, false);
            EXPECT_EQ(s->counters().firstNinjaDoubleJumps, 1);
        }
    }
}

TEST(NinjaKemboJump, NoDoubleJumpAfterRunningOffAnEdgeNorFromAHeldFinger) {
    RunnerScene s;
    s.platform({-6000, 0}, {-5000, 0});
    s.start();
    NinjaKembo& r = *s.first;
    ASSERT_GT(s.stepsUntil([&] { return !r.platform; }), 0);
    // Far beyond the 3 steps in which a ground jump still works, and with no ground ahead. Only a
    // double jump could answer the tap, and that needs a real jump before it.
    s.steps(15);
    r.jump(false, false);
    EXPECT_FALSE(RunnerScene::tookOff(r));

    RunnerScene t;
    t.platform({-6000, 0}, {-3000, 0});
    t.start();
    NinjaKembo& h = *t.first;
    h.jump(false, false);
    t.steps(8);
    // The first argument marks a held finger. At 8 steps after take-off a fresh tap would double
    // jump, so the refusal comes from that argument alone.
    h.jump(true, false);
    EXPECT_FALSE(RunnerScene::tookOff(h));
    EXPECT_EQ(t.counters().firstNinjaDoubleJumps, 0);
}

TEST(NinjaKemboJump, CountsEachRunnerOnItsOwnSide) {
    RunnerScene s;
    s.platform({-6000, 0}, {-3000, 0});
    s.start();
    s.second->jump(false, false);
    s.first->jump(false, false);
    s.first->jump(false, true);  // airborne: buffered, and never counted anyway
    EXPECT_EQ(s.counters().firstNinjaJumps, 1);
    EXPECT_EQ(s.counters().secondNinjaJumps, 1);
    // The first runner's jump sets the right flag and the second runner's the left one, like the
    // halves of the screen.
    EXPECT_TRUE(Scorekeeping::firstRightJump);
    EXPECT_TRUE(Scorekeeping::firstLeftJump);
    const auto sounds = RunnerScene::played();
    // Two sounds for three calls: the buffered one stays silent.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "jump"), 2);
}

// Ground, then ice 100 lower linked to a plain platform B, then C further down.
TEST(NinjaKemboJump, IceRefusesGroundJumpsUntilANonIceLanding) {
    RunnerScene s;
    s.platform({-6000, 0}, {-5000, 0});
    PlatformComponent* ice = s.platform({-5000, -100}, {-4800, -100}, {"ice"});
    PlatformComponent* linked = s.platform({-4800, -100}, {-4500, -100});
    // The link lets the runner ride from the ice straight on to this platform without landing on
    // it. The ban on jumping is lifted by a landing, so it carries over.
    ice->right = linked;
    PlatformComponent* below = s.platform({-4500, -300}, {0, -300});
    s.start();
    NinjaKembo& r = *s.first;

    ASSERT_GT(s.stepsUntil([&] { return r.platform.get() == ice; }), 0);
    EXPECT_TRUE(r.animator->isInState("skid"));
    r.jump(false, false);
    EXPECT_FALSE(RunnerScene::tookOff(r)) << "on the ice";

    ASSERT_GT(s.stepsUntil([&] { return r.platform.get() == linked; }), 0);
    r.jump(false, false);
    EXPECT_FALSE(RunnerScene::tookOff(r)) << "ridden on to a linked platform";

    ASSERT_GT(s.stepsUntil([&] { return !r.platform; }), 0);
    // On other ground a tap this soon after the edge would still jump; after ice the ban outlasts
    // the platform.
    r.jump(false, false);
    EXPECT_FALSE(RunnerScene::tookOff(r)) << "just off the edge";

    ASSERT_GT(s.stepsUntil([&] { return r.platform.get() == below; }), 0);
    r.jump(false, false);
    EXPECT_TRUE(RunnerScene::tookOff(r)) << "landed on plain ground";
    // Only the last tap counts. The three refused ones leave no trace in the counter.
    EXPECT_EQ(s.counters().firstNinjaJumps, 1);
}

TEST(NinjaKemboLanding, MushroomMirrorsTheLandingSpeed) {
    const struct {
        // The bounce is the landing speed turned round: -37 - 3 = -40 comes back as 40. The sound
        // changes between a bounce of 35 and one of 36.
        float speedBeforeStep;  // the step's falling gravity adds -3
        float bounce;
        const char* sound;
    } cases[] = {{-37, 40, "sprettsopp2"},
                 {-33, 36, "sprettsopp2"},
                 {-32, 35, "sprettsopp1"},
                 {-17, 20, "sprettsopp1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bounce);
        auto s = std::make_unique<RunnerScene>();
        s->platform({-6000, 0}, {-3000, 0});
        s->platform({900, 0}, {1100, 0}, {"sprett"});
        s->start();
        NinjaKembo& r = *s->first;
        r.platform = nullptr;
        // Just 5 above the mushroom and in the middle of it. Even the slowest case falls 20 in the
        // step, so each one meets the surface in that single step.
        r.transform().setPosition({1000, 5, 0});
        r.speed = {12, c.speedBeforeStep};
        s->steps(1);
        EXPECT_FALSE(r.platform);
        EXPECT_EQ(r.speed, (Vec2{12, c.bounce}));
        EXPECT_EQ(r.transform().position().y, 0.0f);  // bounced off the surface
        // The shake grows with the bounce and is negative: a bounce of 40 gives -12.
        EXPECT_EQ(r.screenshake, c.bounce * -0.3f);
        EXPECT_TRUE(r.animator->isInState("jumpUpLoop"));
        const auto sounds = RunnerScene::played();
        EXPECT_TRUE(contains(sounds, c.sound));
        // Exactly one of the two sounds may play, so the louder landing must not add the other
        // one.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sprettsopp1") +
                      std::count(sounds.begin(), sounds.end(), "sprettsopp2"),
                  1);
        EXPECT_TRUE(s->counters().landedOnASprett);
    }
}

TEST(NinjaKemboLanding, PlatformKindsReachTheAchievementCounters) {
    const struct {
        const char* kind;
        // A pointer to the counter's member, so that one loop can check a different flag for each
        // kind of platform.
        bool LevelAchievements::*flag;
    } cases[] = {{"underground", &LevelAchievements::wasUnderground},
                 {"TheKloss", &LevelAchievements::landedOnABox}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto s = std::make_unique<RunnerScene>();
        s->platform({-6000, 0}, {-5000, 0});
        PlatformComponent* lower = s->platform({-5000, -300}, {-2000, -300}, {c.kind});
        s->start();
        NinjaKembo& r = *s->first;
        ASSERT_GT(s->stepsUntil([&] { return r.platform.get() == lower; }), 0);
        EXPECT_TRUE(s->counters().*c.flag);
        // These kinds only set their flag. The runner keeps its normal speed and its run
        // animation, unlike on ice, where it skids.
        EXPECT_EQ(r.platformSpeed, 12.0f);
        EXPECT_TRUE(r.animator->isInState("run"));
    }
}

TEST(NinjaKemboDeath, FallingOutOfTheLevelEndsTheAttempt) {
    RunnerScene s;
    s.platform({-6000, 0}, {-3000, 0});
    s.start();
    NinjaKembo& r = *s.first;
    r.platform = nullptr;
    // Put far below the ground and without a platform, so that it is falling alone that carries it
    // past kFallDeathY.
    r.transform().setPosition({-5150, -1150, 0});
    ASSERT_GT(s.stepsUntil([&] { return r.dead; }), 0);
    EXPECT_LT(r.transform().position().y, NinjaKembo::kFallDeathY);
    EXPECT_EQ(r.speed, (Vec2{0, 0}));
    EXPECT_TRUE(r.animator->isInState("swordhitUp"));
    EXPECT_TRUE(Scorekeeping::gameover);
    // The other runner is told of the death, which is what takes away its jump below.
    EXPECT_TRUE(s.second->isBrotherDead());

    // The survivor can no longer jump and skids to a halt.
    NinjaKembo& survivor = *s.second;
    survivor.jump(false, false);
    EXPECT_FALSE(RunnerScene::tookOff(survivor));
    ASSERT_TRUE(survivor.platform);
    EXPECT_EQ(survivor.platformSpeedChangeFactor, 0.8f);
    EXPECT_TRUE(survivor.animator->isInState("skid"));
}

// The level ends while the runner is in the air, 3 steps after take-off. It has to hang there for
// all 10 steps, so gravity must stop along with the running speed.
TEST(NinjaKemboLevel, CompletedRunnerStopsForGood) {
    RunnerScene s;
    s.platform({-6000, 0}, {-3000, 0});
    s.start();
    NinjaKembo& r = *s.first;
    r.jump(false, false);
    s.steps(3);
    r.levelCompleted();
    const engine::Vec3 at = r.transform().position();
    s.steps(10);
    EXPECT_EQ(r.transform().position(), at);
    EXPECT_EQ(r.speed, (Vec2{0, 0}));
    EXPECT_EQ(r.platformSpeed, 0.0f);
}

TEST(NinjaKemboLevel, PositionsAreKeptForTheNextLoad) {
    RunnerScene s;
    s.platform({-6000, 0}, {-3000, 0});
    s.start();
    s.steps(4);
    // Compared after some steps, so the kept values have to follow the runners and not just hold
    // their start places. lastpos0 belongs to the leader, lastpos1 to the runner behind.
    EXPECT_EQ(NinjaKembo::lastpos0, s.first->transform().position());
    EXPECT_EQ(NinjaKembo::lastpos1, s.second->transform().position());
}

TEST(NinjaKemboZones, StarIsPickedAndLeavesTheLevel) {
    RunnerScene s;
    s.platform({-6000, 0}, {-3000, 0});
    ZoneComponent* star = s.zone({-5000, 50}, 20, {"star"});
    s.start();
    ASSERT_GT(s.stepsUntil([] { return Scorekeeping::stars > 0; }), 0);
    EXPECT_EQ(Scorekeeping::stars, 1);
    EXPECT_EQ(s.counters().firstNinjaStars, 1);
    // A picked star is moved far down out of reach. This is what keeps the second runner from
    // picking it again.
    EXPECT_EQ(star->transform().position().y, -10000.0f);
    // The second runner is 300 behind, which is 25 steps at 12 per step, so 40 steps take it well
    // past the star's place.
    s.steps(40);  // the second runner passes the same place
    EXPECT_EQ(Scorekeeping::stars, 1);
}

TEST(NinjaKemboZones, ExplosiveKillsBothRunnersWithinReach) {
    RunnerScene s;
    s.platform({-6000, 0}, {-3000, 0});
    s.zone({-5100, 50}, 20, {"tnt"});
    s.start();
    // Six steps bring the leader from -5150 to -5078, past the explosive's centre at -5100. In
    // this layout it is the only one killed; the runner behind just learns of the death.
    s.steps(6);
    EXPECT_TRUE(s.first->dead);
    EXPECT_FALSE(s.first->platform);
    // The second runner is 300 behind, out of the blast's reach.
    EXPECT_FALSE(s.second->dead);
    EXPECT_TRUE(s.second->isBrotherDead());
}

TEST(NinjaKemboLook, FollowSwordPoseTurnsWithTheSwordAndKeepsItsSide) {
    // A time of 0.5 is the middle of the pose, 0 looks fully ahead and 1 fully back. In the air
    // the sword's place decides: 40 behind gives 0.7 and stores the left side. Once the sword has
    // landed only the stored side counts, so it gives 1 or 0 wherever the sword lies, and the side
    // is left unchanged.
    const struct {
        float x, swordX;
        bool landed, idleLeftBefore;
        float t;
        bool idleLeftAfter;
    } cases[] = {
        {0, 0, false, false, 0.5f, false},    // straight above
        {0, -40, false, false, 0.7f, true},   // behind the runner: looks back
        {0, 200, false, false, 0.0f, false},  // far ahead
        {0, 200, true, true, 1.0f, true},     // lies ahead, but it last looked back
        {0, 200, true, false, 0.0f, false},  {0, -200, true, false, 1.0f, false},
    };
    for (const auto& c : cases) {
        // A copy, because followSwordTime writes the remembered side back through this argument.
        bool idle = c.idleLeftBefore;
        EXPECT_FLOAT_EQ(NinjaKembo::followSwordTime(c.x, c.swordX, c.landed, idle), c.t);
        EXPECT_EQ(idle, c.idleLeftAfter);
    }
}

}  // namespace
