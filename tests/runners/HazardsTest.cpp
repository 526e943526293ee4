// What hurts or helps a runner: zones, obstacles, blades on the track and death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RunnerScene.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/media/AudioController.h"
#include "platform/media/Rendering.h"
#include "presentation/BloodDrop.h"
#include "progression/LevelComponents.h"
#include "progression/NinjaLevel.h"
#include "progression/PrefsManager.h"
#include "progression/RecordIndicator.h"
#include "progression/Scorekeeping.h"
#include "runners/Ninjastjerne.h"
#include "runners/Sword.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using runners_test::RunnerScene;

int countOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// The sprite seen on screen sits under smoothNinjaParent, not on the runner's own object. Both
// must exist, so this is for runners whose scene is set up.
std::string bodySprite(const NinjaKembo& r) {
    return r.smoothNinjaParent->getComponentInChildren<engine::SpriteRenderer>()->sprite;
}

float bodyAlpha(const NinjaKembo& r) {
    return r.smoothNinjaParent->getComponentInChildren<engine::SpriteRenderer>()->color.a;
}

// Goes through the stored preference, as the runner's death code has no switch of its own in these
// tests. Call it before the hit or crash.
void setBlood(bool on) {
    PrefsManager::setBoolPrefValue(PrefsManager::BLOOD_PREF_KEY, on);
}

// The level frame, the scorekeeper and the music, for tests that end an attempt.
NinjaLevel* levelFrame(bool tutorial, float startX = -5150.0f, float endX = -1150.0f) {
    registerLevelComponents(engine::componentRegistry());
    engine::createObject("Audio")->addComponent<engine::AudioController>();
    auto* keeper = engine::createObject("Scorekeeping")->addComponent<Scorekeeping>();
    keeper->worldNumber = 1;
    // Outside the tutorial this is level 1 of world 1, so results land under record14_1_1.
    keeper->levelNumber = tutorial ? 0 : 1;
    keeper->isTutorial = tutorial;
    auto* level = engine::createObject("Level")->addComponent<NinjaLevel>();
    // The defaults make the run 4000 units long, so one percent is 40 units. They begin at -5150,
    // where the first runner starts.
    level->startX = startX;
    level->endX = endX;
    level->tutorialLevel = tutorial;
    return level;
}

// Both runners start 300 apart on flat ground. The first runner's front crash point enters this
// zone when the runner stands at x -5042; the zone's own position is `behind` units back from
// there, so the blast is `behind` from the first runner and 312 - `behind` from the second,
// which has not made that step yet.
ZoneComponent* zoneEnteredAtX5042(RunnerScene& s, float behind, std::vector<std::string> kinds) {
    // Moves the zone's shape forward by as much as its position was moved back. Its near edge is
    // thus at -5030 for any value of behind: with 150, the position is -5192 and the edge 162
    // further on. Only the distance of the blast changes between cases.
    const float d = behind + 12.0f;
    return s.zone({-5042.0f - behind, 0.0f}, {{d, 10}, {d + 40, 10}, {d + 40, 100}, {d, 100}},
                  std::move(kinds));
}

TEST(NinjaKemboHazards, ExplosiveKillsEveryRunnerWithin200OfIt) {
    const struct {
        const char* kind;
        float behind;
        // The second runner is 312 - behind away from the blast: 199 for 113, which kills it, and
        // 201 for 111, which does not. These two rows pin the limit at 200 from both sides.
        bool secondDies;
    } cases[] = {{"tnt", 150, true},
                 {"tnt", 113, true},
                 {"tnt", 111, false},
                 {"tnt", 20, false},
                 {"mine", 150, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.behind);
        // A new scene for each case, gone before the next one is made, so no dead runner or used
        // zone is carried over.
        auto s = std::make_unique<RunnerScene>();
        s->platform({-6000, 0}, {-1000, 0});
        ZoneComponent* tnt = zoneEnteredAtX5042(*s, c.behind, {c.kind});
        s->start();
        // Nine steps of 12 from -5150 lead to -5042. The blast point was worked out for that
        // place, so another step count would make the distances wrong.
        ASSERT_EQ(s->stepsUntil([&] { return s->first->dead; }), 9);
        NinjaKembo& first = *s->first;
        NinjaKembo& second = *s->second;
        EXPECT_EQ(first.transform().position().x, -5042.0f);
        EXPECT_EQ(second.dead, c.secondDies);
        // A used explosive is not destroyed but moved far below the track.
        EXPECT_EQ(tnt->transform().position().y, -10000.0f);
        EXPECT_EQ(first.screenshake, 100.0f);
        EXPECT_EQ(countOf(RunnerScene::played(), "eksplosjon2"), 1);

        // Thrown up and away from the blast, which lies behind the first and ahead of the second.
        EXPECT_FALSE(first.platform);
        EXPECT_GE(first.speed.y, 12.0f);
        EXPECT_LE(first.speed.y, 24.0f);
        EXPECT_EQ(first.transform().localScale.x, -1.0f);
        // The push weakens by 0.1 for each unit of distance, and is checked as a range: with the
        // blast 150 behind, the speed lies between 1 and 3, with it 20 behind, between 14 and 16.
        EXPECT_GE(first.speed.x, 16.0f - 0.1f * c.behind);
        EXPECT_LE(first.speed.x, 18.0f - 0.1f * c.behind);
        if (c.secondDies) {
            EXPECT_FALSE(second.platform);
            // The same push with the sign turned, for a blast ahead. With behind at 150 the
            // distance is 162, and the limit is 16.2 - 16 = 0.2.
            EXPECT_LE(second.speed.x, 0.1f * (312.0f - c.behind) - 16.0f);
            EXPECT_EQ(second.transform().localScale.x, 1.0f);
        } else {
            EXPECT_TRUE(second.platform);
            EXPECT_TRUE(second.isBrotherDead());
        }
    }
}

// Ground from -6000 to 2000. Two ghosts overlap at -5080, one for each runner; a wall, a TNT and
// a mine follow; a second, long ghost zone lies where the first runner's ghost runs out.
TEST(NinjaKemboHazards, GhostPassesWallsAndExplosivesAndRenewsOnlyInItsLastFourSteps) {
    RunnerScene s;
    s.platform({-6000, 0}, {2000, 0});
    ZoneComponent* ghostForSecond = s.zone({-5080, 50}, 20, {"ghost"});
    // Lies exactly on the other ghost, and the first runner takes this one, which was made last.
    // Swapping the two lines would make the names wrong.
    ZoneComponent* ghostForFirst = s.zone({-5080, 50}, 20, {"ghost"});
    s.obstacle({-4000, 0}, {-4000, 300});
    ZoneComponent* tnt = s.zone({-3500, 30}, 25, {"tnt"});
    ZoneComponent* mine = s.zone({-3300, 30}, 25, {"mine"});
    // Reaches from -2700 to -1400, so the first runner is inside it long before the old ghost runs
    // out. That tells a late renewal from one made on entry.
    ZoneComponent* renewal =
        s.zone({-2050, 0}, {{-650, 10}, {650, 10}, {650, 100}, {-650, 100}}, {"ghost"});
    s.start();
    NinjaKembo& first = *s.first;
    NinjaKembo& second = *s.second;

    ASSERT_GT(s.stepsUntil([&] { return first.ghostStepsLeft() > 0; }), 0);
    EXPECT_EQ(first.ghostStepsLeft(), NinjaKembo::kGhostSteps);
    // A ghost that has been taken is moved to y -1000. The tests use this to see which zone was
    // used.
    EXPECT_EQ(ghostForFirst->transform().position().y, -1000.0f);
    EXPECT_EQ(ghostForSecond->transform().position().y, 50.0f) << "one ghost each";
    EXPECT_TRUE(first.noObstacleCollisions);
    EXPECT_EQ(first.ghostSuffix(), "_g");
    EXPECT_EQ(s.counters().firstNinjaGhosts, 1);
    EXPECT_EQ(bodySprite(first), "Characters/NinjaGhost/body");
    ASSERT_GT(s.stepsUntil([&] { return second.ghostStepsLeft() > 0; }), 0);
    EXPECT_EQ(ghostForSecond->transform().position().y, -1000.0f);

    // Through the wall and over both explosives.
    ASSERT_GT(s.stepsUntil([&] { return second.transform().position().x > -3200.0f; }), 0);
    EXPECT_FALSE(first.dead);
    EXPECT_FALSE(second.dead);
    EXPECT_EQ(tnt->transform().position().y, 30.0f);
    EXPECT_EQ(mine->transform().position().y, 30.0f);

    // Inside the long zone from ~100 steps left; the new ghost comes when 4 are left.
    int before = 0;
    // The check for the renewal comes before the count is noted, so `before` keeps the count from
    // the step just ahead of it. That is 5: the renewing step first counts down to 4 and then sets
    // the full number again.
    const int took = s.stepsUntil([&] {
        if (renewal->transform().position().y == -1000.0f) return true;
        before = first.ghostStepsLeft();
        return false;
    });
    ASSERT_GT(took, 0);
    EXPECT_EQ(before, NinjaKembo::kGhostRenewSteps + 1);
    EXPECT_EQ(first.ghostStepsLeft(), NinjaKembo::kGhostSteps);
    EXPECT_FALSE(first.dead);
    EXPECT_FALSE(second.dead);
}

TEST(NinjaKemboHazards, GhostFlickersThroughItsLastSixtyStepsAndEndsOnce) {
    RunnerScene s;
    s.platform({-6000, 0}, {2000, 0});
    s.zone({-5080, 50}, 20, {"ghost"});
    s.start();
    NinjaKembo& r = *s.first;
    ASSERT_GT(s.stepsUntil([&] { return r.ghostStepsLeft() > 0; }), 0);
    // Drops the sounds made so far, the pickup among them, so the count further down covers the
    // ticks alone.
    RunnerScene::played();

    // Steps left after a step: the transparency of that step (from the count before it) and the
    // sheet shown at the end of the frame.
    const struct {
        int left;
        float alpha;
        bool ghostSheet;
    } cases[] = {{200, 1.0f, true}, {59, 1.0f, true}, {58, 0.8f, true}, {57, 0.8f, false},
                 {56, 0.3f, true},  {6, 0.8f, false}, {5, 0.3f, true},  {4, 0.8f, false},
                 {1, 0.8f, false},  {0, 0.8f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        ASSERT_GT(s.stepsUntil([&] { return r.ghostStepsLeft() == c.left; }), 0);
        EXPECT_FLOAT_EQ(bodyAlpha(r), c.alpha);
        EXPECT_EQ(bodySprite(r),
                  c.ghostSheet ? "Characters/NinjaGhost/body" : "Characters/Ninja/body");
        EXPECT_TRUE(r.noObstacleCollisions);
    }
    // The ghost sound ticks at 49, 37, 25, 13 and 1 steps left.
    EXPECT_EQ(countOf(RunnerScene::played(), "ghost"), 5);

    // One step beyond 0: now the suffix goes, walls count again and the body is solid. Until here
    // noObstacleCollisions had to stay true, even in steps that showed the normal sheet.
    s.steps(1);
    EXPECT_EQ(r.ghostSuffix(), "");
    EXPECT_FALSE(r.noObstacleCollisions);
    EXPECT_FLOAT_EQ(bodyAlpha(r), 1.0f);
    EXPECT_EQ(bodySprite(r), "Characters/Ninja/body");
}

TEST(NinjaKemboHazards, GhostLookLeavesSpritesAloneWhenASheetIsMissing) {
    RunnerScene s;
    s.platform({-6000, 0}, {2000, 0});
    s.zone({-5080, 50}, 20, {"ghost"});
    s.start();
    // Must be changed before the ghost is taken, as the sheet is looked up by this name when the
    // look changes.
    s.first->ghostSheetName = "Nope";
    engine::log().clear();
    ASSERT_GT(s.stepsUntil([&] { return s.first->ghostStepsLeft() > 0; }), 0);
    // Ten more steps as a ghost, each a chance to warn again.
    s.steps(10);
    EXPECT_EQ(bodySprite(*s.first), "Characters/Ninja/body");
    int warnings = 0;
    // rfind with position 0 matches only at the start of the line, so text that follows the
    // sheet's name does not matter.
    for (const engine::LogLine& l : engine::log().lines())
        if (l.text.rfind("sprite sheet Characters/Nope not found", 0) == 0) ++warnings;
    EXPECT_EQ(warnings, 1) << "reported once, not every frame";
}

TEST(NinjaKemboHazards, SpringboardLaunchesOnlyARidingRunner) {
    for (bool riding : {true, false}) {
        SCOPED_TRACE(riding);
        auto s = std::make_unique<RunnerScene>();
        s->platform({-6000, 0}, {-1000, 0});
        // Tall, so that a runner jumping over it passes through it too.
        s->zone({-5080, 0}, {{0, 0}, {40, 0}, {40, 400}, {0, 400}}, {"sprett"});
        s->start();
        NinjaKembo& r = *s->first;
        // Jumping before the first step puts the runner in the air by the time it reaches the
        // board, which must then leave it alone.
        if (!riding) r.jump(false, false);
        RunnerScene::played();
        // The front crash point is inside from the fifth step on, at x -5090.
        s->steps(5);
        const auto sounds = RunnerScene::played();
        EXPECT_EQ(countOf(sounds, "sproing"), riding ? 1 : 0);
        if (riding) {
            EXPECT_FALSE(r.platform);
            EXPECT_EQ(r.transform().position(), (Vec3{-5090, 85, 0}));
            // The running speed of 12 is kept and the board adds 25 upwards.
            EXPECT_EQ(r.speed, (Vec2{12, 25}));
            EXPECT_TRUE(r.animator->isInState("jumpUpLoop"));
            EXPECT_EQ(countOf(sounds, "doublejump"), 1);
        }
        // The board is 40 wide and a step covers 12, so the runner does not clear it at once. A
        // board that fired on each step inside would sound again here.
        s->steps(3);
        EXPECT_EQ(countOf(RunnerScene::played(), "sproing"), 0) << "once";
    }
}

// A wall at -5000 in front of the first runner.
TEST(NinjaKemboHazards, CrashIntoAnObstacle) {
    const struct {
        const char* what;
        float speed;
        bool blood, tutorial;
        const char* anim;
        // Speed alone decides the knock back: below 3 the runner drops where it is, otherwise it
        // is thrown. The sword and the red burst need the blood setting on and no tutorial, which
        // is why the slow crash has them and the other two do not.
        bool knockedBack, swordAndRedBurst;
    } cases[] = {
        {"fast", 12, true, false, "crashUp", true, true},
        {"slow", 2, true, false, "crashGround", false, true},
        {"blood off", 12, false, false, "crashUp", true, false},
        {"tutorial", 12, true, true, "crashUp", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = std::make_unique<RunnerScene>();
        s->effects();
        levelFrame(c.tutorial);
        setBlood(c.blood);
        s->platform({-6000, 0}, {-1000, 0});
        s->obstacle({-5000, 0}, {-5000, 300}, {"wood"});
        s->start();
        NinjaKembo& r = *s->first;
        // Both runners get the speed, so the gap between them stays as it was at the start.
        for (NinjaKembo* k : {s->first, s->second}) k->platformSpeed = c.speed;
        RunnerScene::played();
        engine::log().clear();
        ASSERT_GT(s->stepsUntil([&] { return r.dead; }), 0);

        EXPECT_TRUE(r.animator->isInState(c.anim));
        EXPECT_EQ(engine::log().contains("crashGround2"), c.speed < 3);
        EXPECT_EQ(r.screenshake, 40.0f);
        const auto sounds = RunnerScene::played();
        EXPECT_EQ(countOf(sounds, "DDPUNCH"), 1);
        // The death music belongs to a lost attempt. A tutorial death plays the punch but not
        // this.
        EXPECT_EQ(countOf(sounds, "World1Die"), c.tutorial ? 0 : 1);
        EXPECT_EQ(RunnerScene::count<Sword>(), c.swordAndRedBurst ? 1 : 0);
        EXPECT_EQ(RunnerScene::countNamed("RedBurst"), c.swordAndRedBurst ? 1 : 0);
        EXPECT_FALSE(r.trail->gameObject()->activeSelf());
        if (c.knockedBack) {
            // Reflected to -12 by the wall, then knocked up and back.
            EXPECT_FALSE(r.platform);
            // 90 percent of the reflected speed is kept, -10.8 for a run at 12, together with a
            // fixed 10 upwards.
            EXPECT_EQ(r.speed, (Vec2{-12.0f * 0.9f, 10.0f}));
        } else {
            EXPECT_TRUE(r.platform);
            EXPECT_EQ(r.platformSpeed, 0.0f);
            // The slow runner keeps its platform and stops there. Its own speed is not turned
            // round but cut to 80 percent, 1.6 for a run at 2.
            EXPECT_FLOAT_EQ(r.speed.x, 2.0f * 0.8f);
        }
    }
}

TEST(NinjaKemboHazards, IceObstacleBreaksUnlessItIsAlsoGround) {
    const struct {
        std::vector<std::string> kinds;
        // The wall breaks when icebreaker is its one kind. Another kind beside it keeps it
        // standing, whether listed before or after. The runner dies in all four cases.
        bool breaks;
        bool missingKinds;
    } cases[] = {{{"icebreaker"}, true, false},
                 {{"icebreaker", "wood"}, false, false},
                 {{"ice", "icebreaker"}, false, false},
                 {{}, false, true}};
    for (const auto& c : cases) {
        // The empty list is caught first, as back() on an empty vector is undefined.
        SCOPED_TRACE(c.kinds.empty() ? "no kinds" : c.kinds.back());
        auto s = std::make_unique<RunnerScene>();
        s->platform({-6000, 0}, {-1000, 0});
        engine::GameObject* iceBlock = engine::createObject("IceBlock");
        iceBlock->transform().setPosition({-5000, 0, 0});
        // The obstacle is tied to the block, so a break that moves the block to -10000 takes the
        // wall with it. Both are checked below.
        ObstacleComponent* wall = s->obstacle({-5000, 0}, {-5000, 300}, c.kinds, iceBlock);
        s->start();
        engine::log().clear();
        ASSERT_GT(s->stepsUntil([&] { return s->first->dead; }), 0);
        EXPECT_EQ(iceBlock->transform().position(),
                  (c.breaks ? Vec3{-10000, 0, 0} : Vec3{-5000, 0, 0}));
        EXPECT_EQ(wall->transform().position().x, c.breaks ? -10000.0f : -5000.0f);
        // An obstacle without kinds is reported in the log but still kills like an ordinary wall.
        EXPECT_EQ(engine::log().contains("missing obstacle.kinds"), c.missingKinds);
    }
}

// The first runner stands still at -5150 on the ground; the blade lies at an offset from it.
TEST(NinjaKemboHazards, BladesOnTheTrackHitWithinTheirReach) {
    const struct {
        const char* what;
        bool sword;
        Vec2 at;
        // A star is measured from the runner alone, with a reach of under 25 across and under 50
        // up or down. A sword needs a height difference under 10 and must be over the body as
        // well: at 20 with the body at 10 it is 10 from the body and hits, at -20 it is 30 from
        // the body and misses.
        float bodyX;  // the visible body, from the runner
        bool hit;
    } cases[] = {
        {"star, inside", false, {24.9f, 49.9f}, 0, true},
        {"star, below", false, {-24.9f, -49.9f}, 0, true},
        {"star, too far across", false, {25, 0}, 0, false},
        {"star, too high", false, {0, 50}, 0, false},
        {"sword, 9.9 above", true, {0, 9.9f}, 0, true},
        {"sword, 9.9 below", true, {0, -9.9f}, 0, true},
        {"sword, 10 above", true, {0, 10}, 0, false},
        {"sword, 10 below", true, {0, -10}, 0, false},
        {"sword, over runner and body", true, {20, 0}, 10, true},
        {"sword, over the runner only", true, {-20, 0}, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = std::make_unique<RunnerScene>();
        s->effects();
        engine::createObject("Audio")->addComponent<engine::AudioController>();
        setBlood(false);  // blades spill blood whatever the setting
        s->platform({-6000, 0}, {-1000, 0});
        s->start();
        NinjaKembo& r = *s->first;
        const Vec2 p = r.transform().position().xy();
        // Placed by hand, so that the offset between runner and visible body is exactly the one in
        // the table.
        r.smoothNinjaParent->transform().setPosition({p.x + c.bodyX, p.y + 60, 0});
        RunnerScene::played();
        bool hit = false;
        if (c.sword) {
            // The blade is created high above the runner. What counts is the point passed to the
            // hit call, not where the blade's object is.
            Sword* sword = engine::instantiate("Sword", {0, 500, 0})->getComponent<Sword>();
            hit = r.swordHit(p + c.at, sword);
            // A hit sets the sword's touch point; a miss must leave it at zero.
            EXPECT_EQ(sword->platformTouchPoint, (c.hit ? Vec2{0, -10} : Vec2{0, 0}));
        } else {
            auto* star =
                engine::instantiate("Ninjastjerne", {0, 500, 0})->getComponent<Ninjastjerne>();
            hit = r.starHit(p + c.at, star);
            // A star that hit is switched off, while one that missed stays enabled.
            EXPECT_EQ(star->enabled(), !c.hit);
        }
        EXPECT_EQ(hit, c.hit);
        EXPECT_EQ(r.dead, c.hit);
        const auto sounds = RunnerScene::played();
        EXPECT_EQ(countOf(sounds, "au2"), c.hit ? 1 : 0);
        EXPECT_EQ(countOf(sounds, "splat"), c.hit && c.sword ? 1 : 0);
        EXPECT_EQ(RunnerScene::count<BloodDrop>(), c.hit ? 50 : 0);
        // The one sword counted is the test's own. A runner killed by a crash would have thrown
        // another.
        EXPECT_EQ(RunnerScene::count<Sword>(), c.sword ? 1 : 0) << "a blade throws no sword";
        if (c.hit) {
            EXPECT_TRUE(r.animator->isInState("swordhitUp"));
            EXPECT_EQ(r.screenshake, 20.0f);
            EXPECT_EQ(r.platformSpeed, 0.0f);
        }
    }
}

TEST(NinjaKemboHazards, BladeHitsADeadRunnerWithoutKillingItAgain) {
    RunnerScene s;
    s.effects();
    levelFrame(false);
    s.platform({-6000, 0}, {-1000, 0});
    s.start();
    NinjaKembo& r = *s.first;
    r.die(false, "crashUp");
    // Taken after the first death, so the game over it logged is already in the number and a
    // second one would raise it.
    const std::size_t ends = Scorekeeping::logLines().size();
    RunnerScene::played();
    const Vec2 p = r.transform().position().xy();
    auto* star = engine::instantiate("Ninjastjerne", {0, 500, 0})->getComponent<Ninjastjerne>();
    // The hit still counts for the blade although the runner is dead. It shows in the other pose,
    // swordhitDown where a living runner gets swordhitUp, and spills blood, but the attempt is not
    // ended again.
    EXPECT_TRUE(r.starHit(p, star));
    EXPECT_TRUE(r.animator->isInState("swordhitDown"));
    EXPECT_EQ(r.screenshake, 20.0f);
    EXPECT_EQ(RunnerScene::count<BloodDrop>(), 50);
    EXPECT_EQ(countOf(RunnerScene::played(), "World1Die"), 0);
    EXPECT_EQ(Scorekeeping::logLines().size(), ends) << "no second game over";
}

TEST(NinjaKemboDeath, TutorialDeathReloadsAfterThreeSecondsAndStoresNothing) {
    RunnerScene s;
    s.effects();
    levelFrame(true);
    s.platform({-6000, 0}, {-1000, 0});
    s.obstacle({-5000, 0}, {-5000, 300});
    s.start();
    ASSERT_GT(s.stepsUntil([&] { return s.first->dead; }), 0);
    const double diedAt = s.engine.gameClock();
    EXPECT_TRUE(Scorekeeping::gameover);
    EXPECT_EQ(RunnerScene::count<Sword>(), 0);
    EXPECT_EQ(countOf(RunnerScene::played(), "World1Die"), 0);

    // The reload asks for the tutorial scene.
    auto reloadAsked = [&] {
        // Looks at what was asked for, by name, so the test does not depend on what the load then
        // brings up.
        for (const auto& r : s.engine.sceneRequests())
            if (r.scene == "LA0") return true;
        return false;
    };
    while (!reloadAsked() && s.engine.gameClock() < diedAt + 5.0) s.engine.frame();
    // The request can only come on a frame, so it may be up to 1/60 s off the three seconds. The
    // tiny extra allows for rounding in the clock.
    EXPECT_NEAR(s.engine.gameClock() - diedAt, 3.0, 1.0 / 60.0 + 1e-9);
    // Other keys may be written by a tutorial. No key may start with record14_, whatever level
    // number follows it.
    for (const auto& [key, value] : engine::prefs().values())
        EXPECT_NE(key.rfind("record14_", 0), 0u) << key;
}

TEST(NinjaKemboDeath, RecordMarkerMovesOnceAndOnlyTheFirstDeathAnnouncesIt) {
    RunnerScene s;
    s.effects();
    levelFrame(false, -5150, -1150);
    engine::GameObject* marker = engine::createObject("RecordIndicator");
    marker->transform().setPosition({0, 150, 3});
    auto* ri = marker->addComponent<RecordIndicator>();
    s.platform({-6000, 0}, {-1000, 0});
    s.obstacle({-4930, 0}, {-4930, 300});
    s.start();
    s.steps(1);
    // Set by hand, so that the announcement, which clears it, can be seen.
    ri->taken = true;
    ASSERT_GT(s.stepsUntil([&] { return s.first->dead; }), 0);
    EXPECT_TRUE(Scorekeeping::record);
    const int record = Scorekeeping::getRecordInt();
    // At 0 percent the marker would stand at the start of the track, and the attempt would not
    // show how a percent becomes a place.
    ASSERT_GT(record, 0);
    EXPECT_FALSE(ri->taken) << "recordNew() while the brother lives";
    // The record turned back into a place on the track: a record of 5 would be 5 * 40 = 200 units
    // from the start, at -4950. Height and depth of the marker must stay as they were.
    const float markerX = -5150.0f + static_cast<float>(record) * 4000.0f / 100.0f;
    EXPECT_EQ(marker->transform().position(), (Vec3{markerX, 150, 3}));

    ri->taken = true;
    s.second->die(true, "crashUp");
    EXPECT_TRUE(ri->taken) << "the second death does not announce the record";
    int gameOvers = 0;
    for (const std::string& line : Scorekeeping::logLines())
        if (line.rfind("analytics gameOver", 0) == 0) ++gameOvers;
    EXPECT_EQ(gameOvers, 1);
    // The second death must not have stored anything over the first one's record.
    EXPECT_EQ(engine::prefs().getInt("record14_1_1", -1), record);
}

TEST(NinjaKemboDeath, SurvivorSkidsToAHaltAndWatchesTheSword) {
    RunnerScene s;
    s.effects();
    s.platform({-6000, 0}, {-1000, 0});
    s.obstacle({-5000, 0}, {-5000, 300});
    s.start();
    NinjaKembo& survivor = *s.second;
    ASSERT_GT(s.stepsUntil([&] { return s.first->dead; }), 0);
    std::vector<Sword*> swords = engine::findObjectsOfType<Sword>();
    ASSERT_EQ(swords.size(), 1u);
    Sword& sword = *swords[0];
    // The sword is caught in the step it appears, before it has flown, so the throw below can be
    // chosen here and the flight is the same in each run.
    ASSERT_FALSE(sword.launched());
    sword.init({-10, 25});  // a throw over the survivor's head

    EXPECT_TRUE(survivor.animator->isInState("skid"));
    EXPECT_EQ(survivor.platformSpeedChangeFactor, 0.8f);
    const float diedAtX = survivor.transform().position().x;
    ASSERT_GT(s.stepsUntil([&] { return survivor.platformSpeed < 0.1f; }), 0);
    // Each step keeps 80 percent of the speed, so the slide is at most 9.6 + 7.68 + ... = 12 * 0.8
    // / 0.2 = 48 units.
    EXPECT_LT(survivor.transform().position().x - diedAtX, 12.0f * 0.8f / 0.2f);
    survivor.jump(false, false);
    EXPECT_FALSE(RunnerScene::tookOff(survivor));

    // The head turns after the sword as it flies over, and stays turned back once it lands.
    const float haltedX = survivor.transform().position().x;
    std::vector<float> looks;
    // Notes the head's position at each step until the sword has a platform, which means it has
    // landed. The cast is there because the lambda must return a plain bool.
    ASSERT_GT(s.stepsUntil([&] {
        EXPECT_TRUE(survivor.animator->isInState("followSword"));
        looks.push_back(survivor.animator->currentStateInfo(0).normalizedTime);
        return static_cast<bool>(sword.platform);
    }),
              0);
    s.steps(1);
    // One look would count as sorted too, so at least two are needed for the order below to mean
    // anything.
    ASSERT_GE(looks.size(), 2u);
    EXPECT_GT(looks.front(), 0.0f);
    EXPECT_LT(looks.front(), 0.5f) << "the sword starts ahead";
    // The animation's time stands for the angle of the head: under 0.5 looks ahead, 1 looks fully
    // back. Values that never fall mean the head turns one way without jerking back.
    EXPECT_TRUE(std::is_sorted(looks.begin(), looks.end()));
    EXPECT_EQ(survivor.animator->currentStateInfo(0).normalizedTime, 1.0f);
    EXPECT_LT(sword.transform().position().x, haltedX - 100.0f) << "it lies behind";
    EXPECT_FALSE(survivor.dead);
    // The halt was called at a speed under 0.1, and the rest of the slide adds at most 0.1 * 0.8 /
    // 0.2 = 0.4, hence the half unit allowed.
    EXPECT_NEAR(survivor.transform().position().x, haltedX, 0.5f);
}

}  // namespace
