// Repeaters and the endless track: scenery kept in its band, pieces freed behind the rear
// runner and moved ahead with their random selection, the track found where the pieces went.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "TrackScenario.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "sim/EndlessComponent.h"
#include "sim/EndlessController.h"
#include "sim/RepeaterComponent.h"
#include "sim/SegmentIndex.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Settings = RepeaterComponent::RepeatSettings;

TEST(Repeater, BandsAndStrictBounds) {
    struct Case {
        const char* name;
        Settings settings;
        Vec3 start;
        Vec3 expected;
    } cases[] = {
        {"off", Settings::Off, {-500, -500, 7}, {-500, -500, 7}},
        {"x below", Settings::ifXLessThanValue, {-11, 5, 7}, {300, 5, 7}},
        {"x on the lower bound stays", Settings::xBothWays, {-10, 5, 7}, {-10, 5, 7}},
        {"x above", Settings::ifXMoreThanValue, {901, 5, 7}, {-5, 5, 7}},
        {"x above, not tested below", Settings::ifXMoreThanValue, {-900, 5, 7}, {-900, 5, 7}},
        {"y below", Settings::ifYLessThanValue, {5, -21, 7}, {5, 40, 7}},
        {"y above", Settings::yBothWays, {5, 201, 7}, {5, -15, 7}},
        {"y on the upper bound stays", Settings::yBothWays, {5, 200, 7}, {5, 200, 7}},
        // Both lower bounds at once, corrected in the same frame.
        {"XandY below both", Settings::XandY, {-50, -50, 7}, {300, 40, 7}},
        // Each test sees the move of the one before it: below sends x above the upper bound.
        {"x below, then above", Settings::xBothWays, {-11, 0, 7}, {-5, 0, 7}},
        {"settings 8 without a camera", Settings::ifXNLessThanCam, {-500, 0, 7}, {-500, 0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        auto* r = engine::createObject("Cloud")->addComponent<RepeaterComponent>();
        r->repeatSettings = c.settings;
        r->ifXLessThan = -10;
        r->ifLessXShouldBe = c.name == std::string("x below, then above") ? 950 : 300;
        r->ifXMoreThan = 900;
        r->ifMoreXShouldBe = -5;
        r->ifYLessThan = -20;
        r->ifLessYShouldBe = 40;
        r->ifYMoreThan = 200;
        r->ifMoreYShouldBe = -15;
        r->transform().localPosition = c.start;
        e.frame();
        EXPECT_EQ(r->transform().position(), c.expected);
    }
}

TEST(Repeater, CameraLeapfrogOncePerFrame) {
    engine::Engine e;
    engine::GameObject* cam = engine::createObject("Camera");
    auto* r = engine::createObject("Hill")->addComponent<RepeaterComponent>();
    r->repeatSettings = Settings::ifXNLessThanCam;
    r->ifXLessThanCam = 50;
    r->ifXLessThanCamThenAdd = 120;
    r->cam = cam;
    struct Step {
        float camX;
        float expectedX;
    } steps[] = {{0, 0}, {50, 0}, {51, 120}, {51, 120}, {1000, 240}, {1000, 360}};
    for (const Step& s : steps) {
        cam->transform().localPosition.x = s.camX;
        e.frame();
        EXPECT_EQ(r->transform().position().x, s.expectedX) << "camera at " << s.camX;
    }
}

// A track of pieces: each a parent with a ground platform and a wall, `width` long, laid out
// from x = 0 with gaps of 100; the rear runner is a body placed by the test.
struct Endless {
    std::vector<EndlessComponent*> pieces;
    std::vector<PlatformComponent*> grounds;
    PhysicsComponent* runner = nullptr;
    EndlessController* controller = nullptr;
};

Endless buildEndless(int count, float width = 400) {
    Endless t;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* o = engine::createObject("Piece" + std::to_string(i));
        o->transform().localPosition = {static_cast<float>(i) * (width + 100), 100, 3};
        auto* piece = o->addComponent<EndlessComponent>();
        piece->width = width;
        t.grounds.push_back(scenario::addEdge<PlatformComponent>(
            "Ground", {0, 0}, {{0, 0}, {width, 0}}, &o->transform()));
        scenario::addEdge<ObstacleComponent>("Wall", {width - 50, 0}, {{0, 0}, {0, 60}},
                                             &o->transform());
        t.pieces.push_back(piece);
    }
    scenario::addRegistry();
    t.runner = scenario::addBody({-1000, 500}, {0, 0}, "Runner");
    t.runner->collisionSettings = PhysicsComponent::CollisionSettings::NoCollisions;
    auto* c = engine::createObject("Controller")->addComponent<EndlessController>();
    c->lastComponent = t.pieces.back();
    c->lastNinja = t.runner;
    t.controller = c;
    return t;
}

void placeRunner(Endless& t, float x) {
    t.runner->transform().setPosition({x, 500, 0});
}

TEST(EndlessController, KeepsTwoFreePiecesInReserve) {
    struct Case {
        const char* name;
        int pieces;
        int leftBehind;  // the first ones in the list
        int recycled;
    } cases[] = {
        {"four pieces, three left behind", 4, 3, 1},
        {"five pieces, all left behind", 5, 5, 3},
        {"five pieces, two left behind", 5, 2, 0},
        {"two pieces, both left behind", 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        Endless t = buildEndless(c.pieces);
        e.frame();  // starts
        ASSERT_EQ(t.controller->endlessComponents.size(), static_cast<std::size_t>(c.pieces));
        EXPECT_EQ(EndlessController::repositions, 0);
        // Just beyond the right end of the last piece left behind, plus 500.
        const EndlessComponent& last = *t.pieces[static_cast<std::size_t>(c.leftBehind - 1)];
        placeRunner(t, last.transform().position().x + last.width + 500.5f);
        t.controller->recycle();
        EXPECT_EQ(EndlessController::repositions, c.recycled);
        int freeNow = 0;
        for (const EndlessComponent* p : t.pieces) freeNow += p->free;
        EXPECT_EQ(freeNow, c.leftBehind - c.recycled);
        if (c.recycled > 0) {
            EXPECT_FALSE(t.controller->lastComponent->free);
        }
    }
}

TEST(EndlessController, PlacesPiecesRightOfTheLastOne) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        engine::Engine e;
        engine::random().seed(seed);
        Endless t = buildEndless(6);
        e.frame();
        placeRunner(t, 10000);  // every piece left behind: four moved, one after another
        const EndlessComponent* previous = t.pieces.back();
        Vec3 end = previous->transform().position() + Vec3{previous->width, 0, 0};
        t.controller->recycle();
        ASSERT_EQ(EndlessController::repositions, 4);
        // The pieces moved, in the order they were moved, each after the one before.
        std::vector<const EndlessComponent*> moved;
        for (const EndlessComponent* p : t.pieces)
            if (!p->free && p != t.pieces.back()) moved.push_back(p);
        ASSERT_EQ(moved.size(), 4u);
        std::sort(moved.begin(), moved.end(), [](auto* a, auto* b) {
            return a->transform().position().x < b->transform().position().x;
        });
        for (const EndlessComponent* p : moved) {
            const Vec3 q = p->transform().position();
            EXPECT_GE(q.x - end.x, 100.0f);
            EXPECT_LE(q.x - end.x, 200.0f);
            EXPECT_GE(q.y, 90.0f);
            EXPECT_LE(q.y, 190.0f);
            EXPECT_EQ(q.z, 3.0f);
            end = q + Vec3{p->width, 0, 0};
        }
        EXPECT_EQ(t.controller->lastComponent.get(), moved.back());
        EXPECT_TRUE(t.pieces.back()->free) << "the list's last piece is never drawn";
    }
}

// The ground of a moved piece is found at its new place in the same step, by the index as by
// the walk, after a body has already queried in that step.
TEST(EndlessController, MovedPiecesAreFoundWhereTheyWent) {
    engine::Engine e;
    Endless t = buildEndless(5);
    e.frame();
    Vec2 d;
    PlatformComponent* p = nullptr;
    float at = 0;
    FunGridManager::platformCollision({0, 150}, {0, 50}, d, p, at);  // the index is read now
    placeRunner(t, 10000);
    t.controller->recycle();
    int checked = 0;
    for (std::size_t i = 0; i + 1 < t.pieces.size(); ++i) {
        const Vec3 q = t.pieces[i]->transform().position();
        if (q.x < 2400) continue;  // not moved
        const Vec2 from{q.x + 200, q.y + 30}, to{q.x + 200, q.y - 30};
        Vec2 wd, id;
        PlatformComponent *wp = nullptr, *ip = nullptr;
        float wt = 0, it = 0;
        ASSERT_TRUE(FunGridManager::platformCollisionWalk(from, to, wd, wp, wt));
        ASSERT_TRUE(FunGridManager::platformCollision(from, to, id, ip, it));
        EXPECT_EQ(ip, wp);
        EXPECT_EQ(ip, t.grounds[i]);
        EXPECT_EQ(id, wd);
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

// Which elements a draw shows: the toggles K = 1..4 for a > K, the TNT for a > 3, the ghost
// back for a <= 1.
using Pattern = std::tuple<bool, bool, bool, bool, bool, bool>;

Pattern patternFor(int a) {
    return {a > 1, a > 2, a > 3, a > 4, a > 3, a <= 1};
}

TEST(EndlessComponent, SelectionWidensWithRepositions) {
    for (int repositions : {0, 6}) {
        SCOPED_TRACE(repositions);
        engine::Engine e;
        engine::GameObject* o = engine::createObject("Piece");
        auto* piece = o->addComponent<EndlessComponent>();
        std::vector<engine::GameObject*> parts;
        for (const char* name : {"T1", "T2", "T3", "T4", "Tnt", "Ghost"}) {
            engine::GameObject* part = engine::createObject(name, &o->transform());
            part->transform().localPosition = {40, 25, 2};
            parts.push_back(part);
        }
        piece->toggle1 = parts[0];
        piece->toggle2 = parts[1];
        piece->toggle3 = parts[2];
        piece->toggle4 = parts[3];
        piece->tnt = parts[4];
        piece->ghost = parts[5];
        e.frame();  // start: remembers the shown y and makes a first draw
        EXPECT_EQ(piece->toggle1Y, 25.0f);
        EXPECT_EQ(piece->ghostY, 25.0f);
        EndlessController::repositions = repositions;
        std::set<Pattern> seen;
        for (int i = 0; i < 600; ++i) {
            parts[5]->transform().localPosition.y = -1100;  // taken by a runner
            piece->reposition();
            auto shown = [&](int k) {
                const Vec3 p = parts[static_cast<std::size_t>(k)]->transform().localPosition;
                EXPECT_EQ(p.x, 40.0f);
                EXPECT_EQ(p.z, 2.0f);
                return p.y == 25.0f;
            };
            seen.insert({shown(0), shown(1), shown(2), shown(3), shown(4), shown(5)});
            EXPECT_FALSE(piece->free);
        }
        std::set<Pattern> possible;
        for (int a = 0; a <= repositions + 4; ++a) possible.insert(patternFor(a));
        EXPECT_EQ(seen, possible);
        const bool fourthCanShow = seen.count(patternFor(5)) > 0;
        EXPECT_EQ(fourthCanShow, repositions >= 1);
    }
}

}  // namespace

namespace {

// A small track marching far beyond the grid it was indexed on gets a new grid, rather than
// piling into the border cells.
TEST(EndlessController, ASmallTrackKeepsItsIndexGridAlongWithIt) {
    engine::Engine e;
    Endless t = buildEndless(6);
    e.frame();
    FunGridManager::syncIndex();
    for (float x = 0; x < 60000; x += 500) {
        placeRunner(t, x);
        t.controller->recycle();
        FunGridManager::syncIndex();
    }
    EXPECT_GT(EndlessController::repositions, 40);
    const IndexStats s = FunGridManager::platformIndexStats();
    EXPECT_LE(s.outside * 2, s.segments) << s.outside << " of " << s.segments << " outside";
}

}  // namespace
