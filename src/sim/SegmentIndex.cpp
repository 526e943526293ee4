#include "sim/SegmentIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "sim/EdgeComponent.h"
#include "sim/NearestHit.h"

using engine::Vec2;

namespace {

using Box = TrackBox;

Box segmentBox(Vec2 a, Vec2 b) {
    return padBox({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
}

// Cells twice the median segment: a step's motion (up to a segment's length) stays within 2x2
// cells, and a cell rarely holds more entries than a block has lanes (bench_track).
constexpr float kCellExtents = 2.0f;
constexpr float kEmptyMin = std::numeric_limits<float>::infinity();
constexpr float kEmptyMax = -std::numeric_limits<float>::infinity();

}  // namespace

void SegmentIndex::clear() {
    *this = SegmentIndex();
}

unsigned SegmentIndex::overlapMask(std::uint32_t block, const BoxBlock& q) const {
    const BoxBlock& k = blocks_[block & ~kMoreThanLanes];
    // A NaN fails every compare.
    const auto m =
        (k.minX <= q.maxX) & (k.maxX >= q.minX) & (k.minY <= q.maxY) & (k.maxY >= q.minY);
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(m)));
#else
    unsigned mask = 0;
    for (unsigned lane = 0; lane < kLanes; ++lane) mask |= (m[lane] & 1u) << lane;
    return mask;
#endif
}

void SegmentIndex::setLane(std::size_t cell, std::uint32_t lane, const Entry* entry) {
    BoxBlock& k = blocks_[cells_[cell].block & ~kMoreThanLanes];
    const Box b = entry ? binBox(edges_[entry->edge], entry->a, entry->b)
                        : Box{kEmptyMin, kEmptyMin, kEmptyMax, kEmptyMax};
    k.minX[lane] = b.minX;
    k.minY[lane] = b.minY;
    k.maxX[lane] = b.maxX;
    k.maxY[lane] = b.maxY;
}

void SegmentIndex::build(const std::vector<EdgeComponent*>& edges, float cellSize) {
    clear();
    edges_.resize(edges.size());
    hot_.resize(edges.size());
    std::uint32_t segments = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        Edge& e = edges_[i];
        EdgeComponent* c = edges[i];
        e.ref = engine::Ref<EdgeComponent>(c);
        e.firstSeg = segments;
        if (c && c->alive()) {
            c->ensurePolyLine();
            e.line = &*c->polyLine;
            hot_[i] = {c->offset(), c->life().get(), &c->transform(), c, e.line, segments};
            e.segCount = static_cast<std::uint32_t>(e.line->lengths.size());
            e.binnedAt = c->offset();
            e.revision = e.line->revision();
        }
        segments += e.segCount;
    }
    segments_ = segments;
    prefix_.assign(segments, Along{});
    segCells_.assign(segments, CellBox{});
    segOutside_.assign(segments, 0);
    for (std::uint32_t i = 0; i < edges_.size(); ++i) refreshShape(i);

    chooseGrid(cellSize);
    const std::size_t cells = grid_.cellCount();
    // Count first, so that every cell's run is laid out once, in cell order.
    capacity_.assign(cells, 0);
    for (std::uint32_t i = 0; i < edges_.size(); ++i) {
        Edge& e = edges_[i];
        if (!e.line) continue;
        for (std::uint32_t s = 0; s < e.segCount; ++s)
            grid_.forEach(place(e, s, e.line->points[s], e.line->points[s + 1]),
                          [&](std::size_t cell) { ++capacity_[cell]; });
    }
    cells_.assign(cells, Cell{});
    counts_.assign(cells, 0);
    std::uint32_t entry = 0;
    std::uint32_t blocks = 1;
    for (std::size_t i = 0; i < cells; ++i) {
        cells_[i].entry = entry;
        entry += capacity_[i];
        if (capacity_[i]) cells_[i].block = blocks++;
    }
    blocks_.assign(blocks, BoxBlock{Lanes{} + kEmptyMin, Lanes{} + kEmptyMin, Lanes{} + kEmptyMax,
                                    Lanes{} + kEmptyMax});
    pool_.resize(entry);
    for (std::uint32_t i = 0; i < edges_.size(); ++i) {
        Edge& e = edges_[i];
        if (!e.line) continue;
        for (std::uint32_t s = 0; s < e.segCount; ++s) {
            const Entry en{e.line->points[s], e.line->points[s + 1], i, s};
            grid_.forEach(segCells_[e.firstSeg + s], [&](std::size_t cell) { insert(cell, en); });
        }
        e.binned = true;
    }
    // A query box over more cells than there are segments is cheaper as a walk.
    walkCells_ = std::max<long>(256, static_cast<long>(segments_));
    built_ = true;
}

void SegmentIndex::chooseGrid(float cellSize) {
    std::vector<Box> boxes;
    boxes.reserve(segments_);
    for (const Edge& e : edges_) {
        if (!e.line) continue;
        for (std::uint32_t s = 0; s < e.segCount; ++s)
            boxes.push_back(
                segmentBox(e.line->points[s] + e.binnedAt, e.line->points[s + 1] + e.binnedAt));
    }
    chooseGeometry(boxes, cellSize, kCellExtents, grid_);
    // Small against a segment; a platform creeping a unit a step is re-binned every few steps
    // rather than every step.
    moverSlack_ = grid_.cellSize() * (1.0f / 16.0f);
}

bool SegmentIndex::outside(const Edge& e, const Box& b) const {
    // The segment itself, not the slack around it: the grid is chosen to hold the segments.
    return grid_.outside(b.minX + e.slack, b.minY + e.slack, b.maxX - e.slack, b.maxY - e.slack);
}

// Inline, with place(): a box returned from a call stalls on reading it back, and a moving
// platform bins every segment again (bench_track, BM_MoveOnePolyline).
inline Box SegmentIndex::binBox(const Edge& e, Vec2 a, Vec2 b) const {
    const Box box = segmentBox(a + e.binnedAt, b + e.binnedAt);
    return {box.minX - e.slack, box.minY - e.slack, box.maxX + e.slack, box.maxY + e.slack};
}

inline CellBox SegmentIndex::place(const Edge& e, std::uint32_t seg, Vec2 a, Vec2 b) {
    const Box box = binBox(e, a, b);
    const CellBox cb = grid_.cover(box);
    segCells_[e.firstSeg + seg] = cb;
    const bool out = outside(e, box);
    segOutside_[e.firstSeg + seg] = out;
    outside_ += out;
    floorValid_ = false;
    return cb;
}

void SegmentIndex::refreshShape(std::uint32_t slot) {
    Edge& e = edges_[slot];
    if (!e.line) return;
    float cumulative = 0.0f;
    for (std::uint32_t s = 0; s < e.segCount; ++s) {
        prefix_[e.firstSeg + s] = {cumulative, e.line->unitNormal(static_cast<int>(s))};
        cumulative += e.line->lengths[s];
    }
    e.revision = e.line->revision();
}

void SegmentIndex::insert(std::size_t cell, const Entry& entry) {
    Cell& c = cells_[cell];
    std::uint32_t& count = counts_[cell];
    if (count == capacity_[cell]) {
        // The run moves to the end of the pool with room to grow; compact() reclaims the hole.
        const std::uint32_t capacity = std::max<std::uint32_t>(4, capacity_[cell] * 2);
        const auto begin = static_cast<std::uint32_t>(pool_.size());
        pool_.resize(pool_.size() + capacity);
        std::copy_n(pool_.begin() + c.entry, count, pool_.begin() + begin);
        holes_ += capacity_[cell];
        c.entry = begin;
        capacity_[cell] = capacity;
    }
    if ((c.block & ~kMoreThanLanes) == 0) {
        c.block = static_cast<std::uint32_t>(blocks_.size());
        blocks_.push_back(blocks_[0]);
    }
    pool_[c.entry + count] = entry;
    if (count < kLanes) setLane(cell, count, &entry);
    ++count;
    if (count > kLanes) c.block |= kMoreThanLanes;
    ++entries_;
}

void SegmentIndex::erase(std::size_t cell, std::uint32_t edge, std::uint32_t seg) {
    Cell& c = cells_[cell];
    std::uint32_t& count = counts_[cell];
    Entry* run = pool_.data() + c.entry;
    for (std::uint32_t k = 0; k < count; ++k) {
        if (run[k].edge != edge || run[k].seg != seg) continue;
        // The run's last entry fills the gap.
        const std::uint32_t last = --count;
        run[k] = run[last];
        if (k < kLanes) setLane(cell, k, k < last ? &run[k] : nullptr);
        if (last < kLanes && last != k) setLane(cell, last, nullptr);
        if (count <= kLanes) c.block &= ~kMoreThanLanes;
        --entries_;
        return;
    }
}

void SegmentIndex::compact() {
    if (holes_ < 4096 || holes_ * 2 < pool_.size()) return;
    Table<Entry> pool;
    pool.reserve(entries_ + entries_ / 4);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        Cell& c = cells_[i];
        const auto begin = static_cast<std::uint32_t>(pool.size());
        pool.insert(pool.end(), pool_.begin() + c.entry, pool_.begin() + c.entry + counts_[i]);
        c.entry = begin;
        capacity_[i] = counts_[i];
    }
    pool_ = std::move(pool);
    holes_ = 0;
}

void SegmentIndex::bin(std::uint32_t slot) {
    Edge& e = edges_[slot];
    if (!e.line || e.binned) return;
    for (std::uint32_t s = 0; s < e.segCount; ++s) {
        const Vec2 a = e.line->points[s], b = e.line->points[s + 1];
        grid_.forEach(place(e, s, a, b), [&](std::size_t cell) {
            insert(cell, Entry{a, b, slot, s});
        });
    }
    e.binned = true;
}

void SegmentIndex::unbin(std::uint32_t slot) {
    Edge& e = edges_[slot];
    if (!e.binned) return;
    for (std::uint32_t s = 0; s < e.segCount; ++s) {
        grid_.forEach(segCells_[e.firstSeg + s], [&](std::size_t cell) { erase(cell, slot, s); });
        outside_ -= segOutside_[e.firstSeg + s];
        segOutside_[e.firstSeg + s] = 0;
    }
    e.binned = false;
    floorValid_ = false;
}

void SegmentIndex::edgeMoved(int slot) {
    if (!built_ || slot < 0 || static_cast<std::size_t>(slot) >= edges_.size()) return;
    const auto s = static_cast<std::uint32_t>(slot);
    Edge& e = edges_[s];
    EdgeComponent* c = e.ref.get();
    if (!c || !c->polyLine || &*c->polyLine != e.line ||
        c->polyLine->lengths.size() != e.segCount) {
        if (!c && e.binned) unbin(s);
        if (c) built_ = false;  // a new shape with another segment count: sync() rebuilds
        return;
    }
    const Vec2 o = c->offset();
    const bool sameShape = e.line->revision() == e.revision;
    hot_[s].offset = o;
    // Within the slack the boxes still hold every segment (a NaN position is never within).
    const bool withinSlack =
        std::fabs(o.x - e.binnedAt.x) <= e.slack && std::fabs(o.y - e.binnedAt.y) <= e.slack;
    if (sameShape && e.binned && withinSlack) return;
    unbin(s);
    if (!sameShape) refreshShape(s);
    // Boxes are exact until an edge is seen to move: most of a level never does, and tight
    // boxes let fewer segments through to the exact test.
    if (!(o == e.binnedAt)) e.slack = moverSlack_;
    e.binnedAt = o;
    bin(s);
    compact();
}

void SegmentIndex::sync() {
    if (!built_) {
        // Dropped by edgeMoved after a polyline was replaced: start again from the same edges.
        build(builtFrom(edges_), grid_.cellSize());
        return;
    }
    // One pass over the objects, which are all over memory: fetch a few edges ahead.
    constexpr std::size_t kAhead = 8;
    for (std::uint32_t i = 0; i < edges_.size(); ++i) {
        if (i + kAhead < edges_.size()) {
            const Hot& ahead = hot_[i + kAhead];
            __builtin_prefetch(ahead.life);
            __builtin_prefetch(ahead.transform);
            __builtin_prefetch(ahead.component);
        }
        const Hot& h = hot_[i];
        const Edge& e = edges_[i];
        if (h.life && h.life->alive && e.line && h.component->polyLine &&
            &*h.component->polyLine == e.line && e.line->revision() == e.revision) {
            const engine::Vec3 p = h.transform->position();
            if (Vec2{p.x, p.y} == h.offset) continue;  // where it was binned
        }
        edgeMoved(static_cast<int>(i));
        if (!built_) return sync();
    }
    // A new grid, chosen from the track as it stands now.
    if (tooManyOutside(outside_, segments_)) build(builtFrom(edges_));
}

float SegmentIndex::floor() const {
    if (!built_) return -std::numeric_limits<float>::infinity();
    if (segments_ == 0) return std::numeric_limits<float>::infinity();
    if (floorValid_) return floor_;
    // The grid holds every segment but those clamped into its border cells; an edge may have
    // moved up to its slack from where it was binned.
    float low = grid_.bottom();
    for (const Edge& e : edges_) {
        if (!e.binned || !e.line) continue;
        for (std::uint32_t s = 0; s < e.segCount; ++s) {
            if (!segOutside_[e.firstSeg + s]) continue;
            const float y = std::min(e.line->points[s].y, e.line->points[s + 1].y) + e.binnedAt.y;
            low = std::isfinite(y) ? std::min(low, y) : -std::numeric_limits<float>::infinity();
        }
    }
    floor_ = low - moverSlack_;
    floorValid_ = true;
    return floor_;
}

IndexStats SegmentIndex::stats() const {
    IndexStats s;
    s.edges = static_cast<int>(edges_.size());
    s.segments = static_cast<int>(segments_);
    s.columns = grid_.columns();
    s.rows = grid_.rows();
    s.cellSize = grid_.cellSize();
    s.entries = entries_;
    s.outside = outside_;
    return s;
}

EdgeComponent* SegmentIndex::walkAll(Vec2 from, Vec2 to, Vec2& point, float& t,
                                     Vec2* reflection) const {
    return walkNearest(
        edges_, [](const Edge& e) { return e.ref.get(); }, from, to, point, t, reflection);
}

template <bool Checked>
struct SegmentIndex::Search {
    struct Candidate {
        std::uint32_t edge;
        bool live;
        bool found;
        Vec2 o, lf, lt;
        Box local;  // the padded query box in the edge's frame (checked searches)
        float best;
        Vec2 hit, vertex;
        std::uint32_t seg;
    };
    static constexpr int kMaxCandidates = 8;

    Search(const SegmentIndex& index, Vec2 f, Vec2 t, const Box& query)
        : ix(index), from(f), to(t), q(query) {}
    ~Search() {}

    const SegmentIndex& ix;
    Vec2 from, to;
    const Box& q;
    // The first `count` are in use. A union leaves them unwritten until then (their vectors
    // would otherwise be zeroed, eight candidates' worth, on every query).
    union {
        Candidate cand[kMaxCandidates];
    };
    int count = 0;
    Candidate* c = nullptr;

    // False when the query meets more edges than it keeps: the caller walks instead.
    bool visit(const Entry& en) {
        if (!c || c->edge != en.edge) {
            c = nullptr;
            for (int i = 0; i < count; ++i)
                if (cand[i].edge == en.edge) c = &cand[i];
            if (!c && !enter(en.edge)) return false;
        }
        if constexpr (Checked) {
            if (!c->live) return true;
            const Box& lb = c->local;
            if (std::max(en.a.x, en.b.x) < lb.minX || std::min(en.a.x, en.b.x) > lb.maxX ||
                std::max(en.a.y, en.b.y) < lb.minY || std::min(en.a.y, en.b.y) > lb.maxY)
                return true;
        }
        Vec2 hit;
        if (!PolyLine2D::intersectionPoint(c->lf, c->lt, en.a, en.b, hit)) return true;
        const float d = (hit - c->lf).sqrMagnitude();
        if (!c->found || d < c->best || (d == c->best && en.seg < c->seg)) {
            if (!c->found) __builtin_prefetch(&ix.prefix_[ix.hot_[en.edge].firstSeg + en.seg]);
            c->found = true;
            c->best = d;
            c->hit = hit;
            c->vertex = en.a;
            c->seg = en.seg;
        }
        return true;
    }

    bool enter(std::uint32_t edge) {
        if (count == kMaxCandidates) return false;
        c = &cand[count++];
        c->edge = edge;
        c->found = false;
        const Hot& h = ix.hot_[edge];
        Vec2 o = h.offset;
        c->live = true;
        if constexpr (Checked) {
            c->live = h.life && h.life->alive;
            const engine::Vec3 p = c->live ? h.transform->position() : engine::Vec3{};
            o = {p.x, p.y};
        } else {
            // Read in moved(), when the reads of every candidate can be in flight together.
            __builtin_prefetch(h.life);
            __builtin_prefetch(&h.transform->localPosition);
        }
        c->o = o;
        c->lf = from - o;
        c->lt = to - o;
        if constexpr (Checked) c->local = {q.minX - o.x, q.minY - o.y, q.maxX - o.x, q.maxY - o.y};
        return true;
    }

    // The walk reads each object as it is now: every edge with a segment near the query is
    // checked for having been destroyed (its crossings are dropped) or moved without the index
    // being told (its segments were judged in the wrong place).
    bool moved() {
        for (int i = 0; i < count; ++i) {
            Candidate& k = cand[i];
            const Hot& h = ix.hot_[k.edge];
            k.live = h.life && h.life->alive;
            if (!k.live) continue;
            const engine::Vec3 p = h.transform->position();
            if (!(Vec2{p.x, p.y} == k.o)) return true;
        }
        return false;
    }

    // Edges in list order, each against the nearest so far, as the walk compares them.
    EdgeComponent* result(Vec2& point, float& t, Vec2* reflection) const {
        const Candidate* chosen = nullptr;
        float best = 0.0f;
        for (int i = 0; i < count; ++i) {
            const Candidate& k = cand[i];
            if (!k.live || !k.found) continue;
            const Vec2 world = k.hit + k.o;
            const float d = (world - from).sqrMagnitude();
            if (!chosen || d < best || (d == best && k.edge < chosen->edge)) {
                chosen = &k;
                best = d;
            }
        }
        if (!chosen) return nullptr;
        const Hot& e = ix.hot_[chosen->edge];
        point = chosen->hit + chosen->o;
        const Along& along = ix.prefix_[e.firstSeg + chosen->seg];
        t = along.t + (chosen->hit - chosen->vertex).magnitude();
        if (reflection) *reflection = PolyLine2D::reflect(chosen->lt - chosen->lf, along.normal);
        return e.component;
    }
};

EdgeComponent* SegmentIndex::nearest(Vec2 from, Vec2 to, Vec2& point, float& t, Vec2* reflection) {
    point = {0.0f, 0.0f};
    t = 0.0f;
    if (reflection) *reflection = {0.0f, 0.0f};
    if (!built_ || segments_ == 0) return nullptr;

    Box q{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
          std::max(from.y, to.y)};
    const float magnitude = std::max(std::max(-q.minX, q.maxX), std::max(-q.minY, q.maxY));
    // With finite ends every distance below is finite (or inf), so the walk's "strictly nearer,
    // else the earlier one" is the same as a minimum over (distance, order) taken in any order.
    if (!(magnitude < std::numeric_limits<float>::infinity()))
        return walkAll(from, to, point, t, reflection);
    const float pad = boxPad(magnitude);
    const Box padded{q.minX - pad, q.minY - pad, q.maxX + pad, q.maxY + pad};
    const CellBox cb = grid_.cover(padded.minX, padded.minY, padded.maxX, padded.maxY);
    if (static_cast<long>(cb.x1 - cb.x0 + 1) * static_cast<long>(cb.y1 - cb.y0 + 1) > walkCells_)
        return walkAll(from, to, point, t, reflection);

    if (cb.x1 <= cb.x0 + 1 && cb.y1 <= cb.y0 + 1) {
        // Most queries: at most 2x2 cells, a block each, tested whole, with no branch per
        // segment. A query box within one column or row reads its neighbour's slot as itself
        // (the same cache line) and the empty block in its place: most boxes are smaller than
        // a cell, so this halves the blocks and entries read.
        const bool wide = cb.x1 > cb.x0, tall = cb.y1 > cb.y0;
        const std::size_t first = cellAt(cb.x0, cb.y0);
        const std::size_t up = tall ? static_cast<std::size_t>(grid_.columns()) : 0;
        const std::size_t at[4] = {first, first + wide, first + up, first + up + wide};
        const bool reached[4] = {true, wide, tall, wide && tall};
        const Cell* cells = cells_.data();
        Cell cell[4];
        for (int k = 0; k < 4; ++k) {
            cell[k] = cells[at[k]];
            if (!reached[k]) cell[k] = Cell{};
        }
        if (!((cell[0].block | cell[1].block | cell[2].block | cell[3].block) & kMoreThanLanes)) {
            // Every lane of the four blocks that passed, as bit 4 * cell + lane.
            const BoxBlock query{Lanes{} + padded.minX, Lanes{} + padded.minY,
                                 Lanes{} + padded.maxX, Lanes{} + padded.maxY};
            const Entry* pool = pool_.data();
            unsigned mask = 0;
            for (int k = 0; k < 4; ++k) {
                __builtin_prefetch(pool + cell[k].entry);
                mask |= overlapMask(cell[k].block, query) << (4 * k);
            }
            Search<false> search(*this, from, to, padded);
            for (; mask; mask &= mask - 1) {
                const auto bit = static_cast<unsigned>(__builtin_ctz(mask));
                if (!search.visit(pool[cell[bit / 4].entry + bit % 4]))
                    return walkAll(from, to, point, t, reflection);
            }
            if (search.moved()) return scan<true>(from, to, padded, cb, point, t, reflection);
            return search.result(point, t, reflection);
        }
    }
    return scan<false>(from, to, padded, cb, point, t, reflection);
}

template <bool Checked>
EdgeComponent* SegmentIndex::scan(Vec2 from, Vec2 to, const Box& q, const CellBox& cb, Vec2& point,
                                  float& t, Vec2* reflection) {
    Search<Checked> search(*this, from, to, q);
    const BoxBlock query{Lanes{} + q.minX, Lanes{} + q.minY, Lanes{} + q.maxX, Lanes{} + q.maxY};
    for (int y = cb.y0; y <= cb.y1; ++y)
        for (int x = cb.x0; x <= cb.x1; ++x) {
            const std::size_t at = cellAt(x, y);
            const Cell cell = cells_[at];
            const std::uint32_t count = counts_[at];
            // The first entries by their boxes, any further ones as they are; a checked search
            // reads every entry whatever its box says.
            const unsigned lanes = (1u << std::min(count, kLanes)) - 1u;
            unsigned mask = Checked ? lanes : overlapMask(cell.block, query) & lanes;
            for (; mask; mask &= mask - 1)
                if (!search.visit(pool_[cell.entry + static_cast<unsigned>(__builtin_ctz(mask))]))
                    return walkAll(from, to, point, t, reflection);
            for (std::uint32_t k = kLanes; k < count; ++k)
                if (!search.visit(pool_[cell.entry + k]))
                    return walkAll(from, to, point, t, reflection);
        }
    if constexpr (!Checked) {
        if (search.moved()) return scan<true>(from, to, q, cb, point, t, reflection);
    }
    return search.result(point, t, reflection);
}
