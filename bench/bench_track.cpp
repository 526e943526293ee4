// Registry queries on generated tracks: the grid index, the walk, Box2D's ray cast and other
// broad phases, zones, and what moving or rebuilding the index costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>

#include "../tests/sim/TrackScenario.h"
#include "AllocationCounter.h"
#include "BenchMain.h"
#include "platform/core/Engine.h"
#include "sim/SegmentIndex.h"

#ifdef TAMBERLO_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

using engine::Vec2;
using scenario::Motion;

// Times closest-hit and zone queries on generated scenes, through the game's registry and through
// stand-alone alternatives that read the same geometry. A benchmark first asks level() or
// zoneLevel() for its scene, and the query benchmarks then pass a lambda to cycle(), which runs it
// over a fixed list of inputs and fills in the counters. The engine, the scene key and the
// registry's index are shared by the whole run. A benchmark that changes the index or moves an
// object therefore affects the later ones, unless they rebuild or it puts things back.
constexpr int kMotions = 10000;

// One scene at a time (one engine), rebuilt only when a benchmark asks for another one.
std::unique_ptr<engine::Engine> activeEngine;
// Starts at 0, which matches no benchmark argument, so the first request builds a scene.
int activeScene = 0;  // > 0: a track of that many segments; < 0: that many zones

void replaceScene(int scene) {
    // The old engine must go first: assigning the new one directly would construct it while the
    // old one is still alive.
    activeEngine.reset();
    activeEngine = std::make_unique<engine::Engine>();
    activeScene = scene;
}

// A generated level: platforms and obstacles on the same lines.
struct Level {
    // Points are relative to each polyline's position, so code that wants world coordinates adds
    // the two.
    std::vector<scenario::Polyline> lines;
    std::vector<Motion> motions;
    // Raw pointers into the active scene: they dangle once replaceScene() runs, until level()
    // fills them again.
    std::vector<PlatformComponent*> platforms;
};

// The key is checked on each call, so a zone benchmark in between (negative key) forces a rebuild
// even for the size built last. The reference is to a static that the next rebuild overwrites.
Level& level(int segments) {
    static Level l;
    if (activeScene != segments) {
        replaceScene(segments);
        scenario::TrackPlan plan;
        plan.segments = segments;
        plan.lanes = 4;
        // With a fixed seed, one segment count gives the same track each time, so times can be
        // compared and BM_Box2DRayCast can keep its world across scene changes.
        plan.seed = 42;
        l.lines = scenario::generateTrack(plan);
        // BM_MoveOnePolyline pairs platforms[i] with lines[i], so the two lists must stay in the
        // same order.
        l.platforms = scenario::instantiate<PlatformComponent>(l.lines, "Platform");
        scenario::instantiate<ObstacleComponent>(l.lines, "Obstacle");
        scenario::addRegistry();
        l.motions = scenario::generateMotions(l.lines, kMotions, 7);
        FunGridManager::rebuildIndex();
    }
    return l;
}

// Google Benchmark passes one value per repetition; the smallest comes from the run least
// disturbed by other work. The list must not be empty, since the result is dereferenced unchecked.
double minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

// One query per iteration, cycling through `items`; `query` says whether it hit. Reports the hit
// rate and the allocations per query.
template <class Item, class Query>
void cycle(benchmark::State& state, const std::vector<Item>& items, Query query) {
    std::size_t i = 0;
    long hits = 0, queries = 0;
    // Read after the setup, so that only allocations made from here on are counted.
    const long before = benchalloc::count.load();
    for (auto _ : state) {
        hits += query(items[i]);
        // Wraps with a comparison, which keeps a division out of the timed loop. The list needs at
        // least one item, as items[0] is read first.
        i = i + 1 == items.size() ? 0 : i + 1;
        ++queries;
    }
    // At least 1, so that a run without iterations does not divide by zero.
    const double n = static_cast<double>(std::max(queries, 1L));
    // The right side of an assignment is evaluated first, so the counter entry created here is not
    // in the count.
    state.counters["allocs/query"] = static_cast<double>(benchalloc::count.load() - before) / n;
    state.counters["hit%"] = 100.0 * static_cast<double>(hits) / n;
}

void BM_PlatformIndex(benchmark::State& state) {
    Level& l = level(static_cast<int>(state.range(0)));
    // The index outlives a benchmark, so the cell size of an earlier run would stay in force
    // without this rebuild.
    FunGridManager::rebuildIndex(static_cast<float>(state.range(1)));
    cycle(state, l.motions, [](const Motion& m) {
        Vec2 d;
        PlatformComponent* p;
        float t;
        const bool hit = FunGridManager::platformCollision(m.from, m.to, d, p, t);
        // Keeps the result observable, so that the compiler cannot drop the work that produces it.
        benchmark::DoNotOptimize(d);
        return hit;
    });
    const IndexStats st = FunGridManager::platformIndexStats();
    state.counters["cell"] = st.cellSize;
    state.counters["cells"] = static_cast<double>(st.columns) * static_cast<double>(st.rows);
    state.counters["entries"] = static_cast<double>(st.entries);
}
// Auto cell size (0) at the three sizes, then a sweep of fixed sizes at 10k and 100k.
BENCHMARK(BM_PlatformIndex)
    ->ComputeStatistics("min", minimum)
    ->ArgsProduct({{1000, 10000, 100000}, {0}})
    ->ArgsProduct({{10000, 100000}, {32, 48, 64, 96}});

// Queries a SegmentIndex of its own without going through FunGridManager; the gap to
// BM_PlatformIndex is what the registry adds.
void BM_DirectIndex(benchmark::State& state) {
    Level& l = level(static_cast<int>(state.range(0)));
    // Static so that the lambda below can use it without a capture. It is rebuilt on each entry,
    // before a query could meet edges of a replaced scene.
    static SegmentIndex index;
    std::vector<EdgeComponent*> edges(l.platforms.begin(), l.platforms.end());
    index.build(edges);
    cycle(state, l.motions, [](const Motion& m) {
        Vec2 d;
        float t;
        const bool hit = index.nearest(m.from, m.to, d, t, nullptr) != nullptr;
        benchmark::DoNotOptimize(d);
        return hit;
    });
}
BENCHMARK(BM_DirectIndex)->ComputeStatistics("min", minimum)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_ObstacleIndex(benchmark::State& state) {
    Level& l = level(static_cast<int>(state.range(0)));
    // Back to the default cell size, whatever the sweep in BM_PlatformIndex left behind.
    FunGridManager::rebuildIndex();
    cycle(state, l.motions, [](const Motion& m) {
        Vec2 d, r;
        ObstacleComponent* o;
        float t;
        const bool hit = FunGridManager::obstacleCollision(m.from, m.to, d, o, t, r);
        benchmark::DoNotOptimize(r);
        return hit;
    });
}
BENCHMARK(BM_ObstacleIndex)->ComputeStatistics("min", minimum)->Arg(1000)->Arg(10000)->Arg(100000);

// Same motions and call shape as BM_PlatformIndex, with the walk in place of the index, so the two
// times compare directly.
void BM_PlatformWalk(benchmark::State& state) {
    Level& l = level(static_cast<int>(state.range(0)));
    cycle(state, l.motions, [](const Motion& m) {
        Vec2 d;
        PlatformComponent* p;
        float t;
        const bool hit = FunGridManager::platformCollisionWalk(m.from, m.to, d, p, t);
        benchmark::DoNotOptimize(d);
        return hit;
    });
}
BENCHMARK(BM_PlatformWalk)
    ->ComputeStatistics("min", minimum)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

#ifdef TAMBERLO_HAVE_BOX2D
// Box2D 2.4's closest-hit ray cast over the same segments as two-sided edges in its AABB tree.
struct ClosestHit : b2RayCastCallback {
    bool hit = false;
    b2Vec2 point{0, 0};
    // Fixtures arrive in no set order, but each return value shortens the ray, so the last call
    // holds the nearest hit and may overwrite the point. After a hit at 0.8, one at 0.3 is still
    // reported; after 0.3, one at 0.8 is not.
    float ReportFixture(b2Fixture*, const b2Vec2& p, const b2Vec2&, float fraction) override {
        hit = true;
        point = p;
        return fraction;  // clip the ray: only nearer hits are reported after this one
    }
};

void BM_Box2DRayCast(benchmark::State& state) {
    Level& l = level(static_cast<int>(state.range(0)));
    // Holds copies of the coordinates and no pointers into the engine, so it stays valid when the
    // scene is replaced and has its own key, builtFor.
    static std::unique_ptr<b2World> world;
    static long builtFor = 0;
    if (builtFor != state.range(0)) {
        world = std::make_unique<b2World>(b2Vec2(0, 0));
        // A default body is static and sits at the origin, so the world coordinates below serve as
        // its local ones.
        b2BodyDef def;
        b2Body* body = world->CreateBody(&def);
        for (const auto& p : l.lines)
            for (std::size_t s = 0; s + 1 < p.points.size(); ++s) {
                const Vec2 a = p.points[s] + p.position, b = p.points[s + 1] + p.position;
                b2EdgeShape edge;
                edge.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
                body->CreateFixture(&edge, 0.0f);
            }
        builtFor = state.range(0);
    }
    cycle(state, l.motions, [](const Motion& m) {
        ClosestHit cb;
        world->RayCast(&cb, b2Vec2(m.from.x, m.from.y), b2Vec2(m.to.x, m.to.y));
        benchmark::DoNotOptimize(cb.point);
        return cb.hit;
    });
}
BENCHMARK(BM_Box2DRayCast)->ComputeStatistics("min", minimum)->Arg(1000)->Arg(10000)->Arg(100000);
#endif

// The alternative the brief names for left-to-right tracks: segments sorted by their left x,
// a binary search, then every segment whose x range can still reach the query. Same exact test,
// no ordering or tie rules: a lower bound on what it would cost.
void BM_SortedIntervals(benchmark::State& state) {
    Level& l = level(static_cast<int>(state.range(0)));
    struct Seg {
        float minX, maxX, minY, maxY;
        Vec2 a, b;
    };
    std::vector<Seg> segs;
    // The largest x extent of a single segment, which bounds how far left of a query the search
    // must begin.
    float widest = 0;
    for (const auto& p : l.lines)
        for (std::size_t s = 0; s + 1 < p.points.size(); ++s) {
            const Vec2 a = p.points[s] + p.position, b = p.points[s + 1] + p.position;
            segs.push_back({std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                            std::max(a.y, b.y), a, b});
            widest = std::max(widest, segs.back().maxX - segs.back().minX);
        }
    // The binary search below needs this order, and so does the loop's stop at the first segment
    // that starts beyond the query.
    std::sort(segs.begin(), segs.end(), [](const Seg& x, const Seg& y) { return x.minX < y.minX; });
    cycle(state, l.motions, [&](const Motion& m) {
        const float qMinX = std::min(m.from.x, m.to.x), qMaxX = std::max(m.from.x, m.to.x);
        const float qMinY = std::min(m.from.y, m.to.y), qMaxY = std::max(m.from.y, m.to.y);
        // A segment starting left of qMinX - widest ends before the query begins. With widest 100
        // and qMinX 500 the scan starts at 400: a segment that starts at 399 reaches 499 at most.
        auto it = std::lower_bound(segs.begin(), segs.end(), qMinX - widest,
                                   [](const Seg& s, float x) { return s.minX < x; });
        bool found = false;
        float best = 0;
        for (; it != segs.end() && it->minX <= qMaxX; ++it) {
            // The left bound is only a coarse one, so the boxes are compared before the costlier
            // exact test.
            if (it->maxX < qMinX || it->maxY < qMinY || it->minY > qMaxY) continue;
            const Vec2 d1 = m.to - m.from, d2 = it->b - it->a;
            const float den = d1.x * d2.y - d1.y * d2.x;
            // Zero when the two are parallel or one has no length; dividing would give infinities
            // or NaN.
            if (den == 0) continue;
            // u is the position along the segment, s the one along the motion, both 0 to 1 on a
            // hit. Motion (0,0) to (0,10) against (-5,4) to (5,4): den is -100, u is 0.5 and s is
            // 0.4, a hit at y = 4.
            const float u = (d1.x * (m.from.y - it->a.y) - d1.y * (m.from.x - it->a.x)) / den;
            const float s = ((m.from.y - it->a.y) * d2.x - (m.from.x - it->a.x) * d2.y) / den;
            if (s >= 0 && s <= 1 && u >= 0 && u <= 1 && (!found || s < best)) {
                found = true;
                best = s;
            }
        }
        benchmark::DoNotOptimize(best);
        return found;
    });
}
BENCHMARK(BM_SortedIntervals)
    ->ComputeStatistics("min", minimum)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000);

// A plain uniform grid over world-space segments, as fixed geometry: what the index costs
// before it handles moving objects, destroyed ones and the walk's ordering.
void BM_PlainGrid(benchmark::State& state) {
    Level& l = level(static_cast<int>(state.range(0)));
    struct Seg {
        Vec2 a, b;
    };
    const float cell = 50.0f;
    // Start values beyond the track's coordinates, so the first point replaces all four.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const auto& p : l.lines)
        for (Vec2 v : p.points) {
            minX = std::min(minX, v.x + p.position.x);
            maxX = std::max(maxX, v.x + p.position.x);
            minY = std::min(minY, v.y + p.position.y);
            maxY = std::max(maxY, v.y + p.position.y);
        }
    // The extra cell holds the far edge: a width of 120 gives 2 + 1 = 3 columns, and x = minX +
    // 120 falls in column 2.
    const int nx = static_cast<int>((maxX - minX) / cell) + 1,
              ny = static_cast<int>((maxY - minY) / cell) + 1;
    // Clamped because a motion may leave the track's bounds; it then looks in the border cells and
    // never indexes outside the arrays.
    auto cx = [&](float x) { return std::clamp(static_cast<int>((x - minX) / cell), 0, nx - 1); };
    auto cy = [&](float y) { return std::clamp(static_cast<int>((y - minY) / cell), 0, ny - 1); };
    // One entry more than there are cells, so that start[c + 1] also exists for the last cell.
    std::vector<std::uint32_t> start(static_cast<std::size_t>(nx * ny) + 1, 0);
    std::vector<Seg> all;
    for (const auto& p : l.lines)
        for (std::size_t s = 0; s + 1 < p.points.size(); ++s)
            all.push_back({p.points[s] + p.position, p.points[s + 1] + p.position});
    // Counted first, then filled: one array of cells in order (CSR).
    for (const Seg& g : all)
        for (int y = cy(std::min(g.a.y, g.b.y)); y <= cy(std::max(g.a.y, g.b.y)); ++y)
            for (int x = cx(std::min(g.a.x, g.b.x)); x <= cx(std::max(g.a.x, g.b.x)); ++x)
                ++start[static_cast<std::size_t>(y * nx + x) + 1];
    // Turns counts into offsets: cells holding 2, 0 and 3 segments are stored as 0, 2, 0, 3 and
    // become 0, 2, 2, 5, so cell 2 owns entries 2 to 4.
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    // Larger than the number of segments, as a segment is copied into each cell its bounding box
    // touches.
    std::vector<Seg> cells(start.back());
    // A separate write position per cell: advancing start itself would destroy the offsets the
    // queries read.
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (const Seg& g : all)
        for (int y = cy(std::min(g.a.y, g.b.y)); y <= cy(std::max(g.a.y, g.b.y)); ++y)
            for (int x = cx(std::min(g.a.x, g.b.x)); x <= cx(std::max(g.a.x, g.b.x)); ++x)
                cells[fill[static_cast<std::size_t>(y * nx + x)]++] = g;
    // Visits each cell of the motion's box without stopping at the first hit, because a nearer one
    // may be in a later cell. A segment met again in another cell changes nothing, since only a
    // smaller s replaces the best.
    cycle(state, l.motions, [&](const Motion& m) {
        bool found = false;
        float best = 0;
        Vec2 point;
        for (int y = cy(std::min(m.from.y, m.to.y)); y <= cy(std::max(m.from.y, m.to.y)); ++y)
            for (int x = cx(std::min(m.from.x, m.to.x)); x <= cx(std::max(m.from.x, m.to.x)); ++x) {
                const std::size_t c = static_cast<std::size_t>(y * nx + x);
                for (std::uint32_t k = start[c]; k < start[c + 1]; ++k) {
                    const Seg& g = cells[k];
                    const Vec2 d1 = m.to - m.from, d2 = g.b - g.a;
                    const float den = d1.x * d2.y - d1.y * d2.x;
                    if (den == 0) continue;
                    const float u = (d1.x * (m.from.y - g.a.y) - d1.y * (m.from.x - g.a.x)) / den;
                    if (u > 1) continue;
                    const float s = ((m.from.y - g.a.y) * d2.x - (m.from.x - g.a.x) * d2.y) / den;
                    if (s >= 0 && s <= 1 && u >= 0 && (!found || s < best)) {
                        found = true;
                        best = s;
                        point = m.from + d1 * s;
                    }
                }
            }
        benchmark::DoNotOptimize(point);
        return found;
    });
}
BENCHMARK(BM_PlainGrid)->ComputeStatistics("min", minimum)->Arg(1000)->Arg(10000)->Arg(100000);

// Moving one polyline re-bins only its own segments (here 27 of them, far enough to change cells).
void BM_MoveOnePolyline(benchmark::State& state) {
    Level& l = level(static_cast<int>(state.range(0)));
    FunGridManager::rebuildIndex();
    PlatformComponent* p = l.platforms[l.platforms.size() / 2];
    const Vec2 home = l.lines[l.platforms.size() / 2].position;
    // Alternates between two places, so that each iteration is a real move and not a repeat of the
    // same position.
    bool away = false;
    for (auto _ : state) {
        p->updatePosition(away ? home : home + Vec2{300, 45});
        away = !away;
    }
    // The level is cached for later benchmarks, which expect this platform where its line says.
    p->updatePosition(home);
    state.counters["segments"] = static_cast<double>(p->polyLine->lengths.size());
}
BENCHMARK(BM_MoveOnePolyline)->ComputeStatistics("min", minimum)->Arg(10000)->Arg(100000);

// A moving parent re-files the track it carries: one carrier of `range` platforms on the
// generated level, moved by its speed each iteration and queried once near its children.
void BM_MoveParentWithChildren(benchmark::State& state) {
    level(static_cast<int>(state.range(0)));
    engine::GameObject* carrier = engine::createObject("Carrier");
    auto* mover = carrier->addComponent<FunGridComponent>();
    const int children = static_cast<int>(state.range(1));
    for (int k = 0; k < children; ++k)
        scenario::addEdge<PlatformComponent>("CarriedPlatform",
                                             {static_cast<float>(k) * 120.0f, 20.0f},
                                             {{0, 0}, {40, 5}, {100, 0}}, &carrier->transform());
    FunGridManager::rebuildIndex();
    bool back = false;
    for (auto _ : state) {
        mover->speed = back ? Vec2{-60.0f, -7.0f} : Vec2{60.0f, 7.0f};
        back = !back;
        mover->updatePosition();
        Vec2 d;
        PlatformComponent* p;
        float t;
        const engine::Vec3 at = carrier->transform().position();
        benchmark::DoNotOptimize(FunGridManager::platformCollision(
            {at.x + 50.0f, at.y + 60.0f}, {at.x + 50.0f, at.y - 20.0f}, d, p, t));
    }
    engine::destroy(carrier);
    activeScene = 0;  // the carrier's platforms are not part of the shared level
}
BENCHMARK(BM_MoveParentWithChildren)
    ->ComputeStatistics("min", minimum)
    ->ArgsProduct({{10000}, {3, 30}});

// A small track whose one platform leaves its grid by far, back and forth: the index builds a
// new grid for it rather than keep most of its track outside.
void BM_SmallTrackLeavesItsGrid(benchmark::State& state) {
    replaceScene(-1000000);  // a scene of its own
    PlatformComponent* moving = nullptr;
    for (int k = 0; k < 4; ++k)
        moving = scenario::addPlatform({static_cast<float>(k) * 200.0f, 0.0f},
                                       {{0, 0}, {60, 10}, {150, 0}});
    scenario::addRegistry();
    FunGridManager::rebuildIndex();
    bool away = false;
    for (auto _ : state) {
        moving->updatePosition(away ? Vec2{600.0f, 0.0f} : Vec2{600.0f, 50000.0f});
        away = !away;
        Vec2 d;
        PlatformComponent* p;
        float t;
        benchmark::DoNotOptimize(
            FunGridManager::platformCollision({50.0f, 40.0f}, {50.0f, -20.0f}, d, p, t));
    }
    replaceScene(0);
}
BENCHMARK(BM_SmallTrackLeavesItsGrid)->ComputeStatistics("min", minimum);

void BM_FullRebuild(benchmark::State& state) {
    // Called only to make the scene active; the returned level is not needed.
    level(static_cast<int>(state.range(0)));
    for (auto _ : state) FunGridManager::rebuildIndex();
}
BENCHMARK(BM_FullRebuild)
    ->ComputeStatistics("min", minimum)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// Zones ------------------------------------------------------------------------------------------

struct ZoneLevel {
    std::vector<Vec2> points;
};

// Zones are keyed by the negated count, so 1000 zones are never mistaken for a track of 1000
// segments.
ZoneLevel& zoneLevel(int count) {
    static ZoneLevel z;
    if (activeScene != -count) {
        replaceScene(-count);
        // Zones along the lanes of a level as long as a 10k-segment track.
        const auto zones = scenario::generateZones(count, 250000.0f, 4, 400, 3);
        scenario::instantiate<ZoneComponent>(zones, "Zone");
        scenario::addRegistry();
        scenario::Rng rng(9);
        // The static keeps the points of the previous count, and push_back would add to them.
        z.points.clear();
        for (int i = 0; i < 10000; ++i) {
            const auto& zone = zones[static_cast<std::size_t>(rng.range(0, count))];
            // Within 80 of a zone's position on each axis, so the queries fall around zones and
            // not on empty stretches.
            z.points.push_back(zone.position + Vec2{rng.uniform(-80, 80), rng.uniform(-80, 80)});
        }
        FunGridManager::rebuildIndex();
    }
    return z;
}

// The flag is a compile-time constant, so both variants share one body and neither pays for the
// choice at run time.
template <bool Indexed>
void BM_InZone(benchmark::State& state) {
    ZoneLevel& z = zoneLevel(static_cast<int>(state.range(0)));
    cycle(state, z.points, [](Vec2 p) {
        ZoneComponent* zone;
        const bool hit =
            Indexed ? FunGridManager::inZone(p, zone) : FunGridManager::inZoneWalk(p, zone);
        benchmark::DoNotOptimize(zone);
        return hit;
    });
}
// Named explicitly so that the report shows which lookup ran instead of a template argument.
BENCHMARK(BM_InZone<true>)
    ->ComputeStatistics("min", minimum)
    ->Name("BM_InZoneIndex")
    ->Arg(100)
    ->Arg(1000);
BENCHMARK(BM_InZone<false>)
    ->ComputeStatistics("min", minimum)
    ->Name("BM_InZoneWalk")
    ->Arg(100)
    ->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
    // The hook drops the last engine; left to static destruction it would go at exit, in an order
    // the language does not fix against other files' statics.
    return runBenchmarks(argc, argv, [] { activeEngine.reset(); });
}
