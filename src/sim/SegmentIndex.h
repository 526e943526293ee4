#pragma once
// Broad phase of the track registry's edges: a uniform grid over the level, so that a query tests
// only the segments near it (zones have theirs on the same grid code, ZoneIndex.h). Its answers
// equal the walk over every edge, bit for bit:
//  - a cell holds every segment whose padded box (widened by a slack once its edge has moved)
//    touches it, and keeps the boxes of its first four in one block, so a query rejects a
//    cell's segments with a few vector compares; every segment the exact test could report
//    passes;
//  - those that pass run the walk's own arithmetic (PolyLine2D::intersectionPoint) in their
//    edge's frame, and the walk's "strictly nearer, else the earlier" is kept as a minimum over
//    (distance, list order, segment order), which does not depend on the visiting order;
//  - every edge with a segment near the query is then read from its object (alive? where?), so
//    destroyed edges and edges moved without the index being told answer as in the walk; a
//    query that finds a moved edge starts again reading every candidate first.
// Cells are twice the median segment, so most queries read at most 2x2 cells, with no branch
// per segment (measured in bench_track).
// An edge that moved must be re-binned before a body looks for it at its new place:
// edgeMoved() does that (the registry calls it for moves through FunGridComponent and
// trackMoved), sync() finds every other move at the first query of each step and frame.
// Queries allocate nothing.
#include <cstdint>
#include <vector>

#include "platform/core/LargeTable.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "sim/CellGrid.h"

namespace engine {
class Transform;
}

class EdgeComponent;
class PolyLine2D;

class SegmentIndex {
  public:
    // cellSize 0 picks one from the segment sizes.
    void build(const std::vector<EdgeComponent*>& edges, float cellSize = 0.0f);
    void clear();
    bool built() const { return built_; }

    // Nearest crossing over every edge, as the walk finds it: the edge that was crossed (none
    // when nothing was). The reflected motion is worked out only when asked for.
    EdgeComponent* nearest(engine::Vec2 from, engine::Vec2 to, engine::Vec2& point, float& t,
                           engine::Vec2* reflection);

    // The edge in this slot may have moved or changed shape: re-bin it if it did.
    void edgeMoved(int slot);
    // Re-reads every edge: positions, shapes, destroyed objects. Rebuilds when too much of the
    // track has left the grid.
    void sync();

    IndexStats stats() const;

    // No segment reaches below this y as the edges were last read (moves within an edge's slack
    // included); -infinity when the grid is not built or a segment is not finite, +infinity when
    // there are no segments.
    float floor() const;

  private:
    // Four entries' boxes in the level's frame as lanes, one cache line: a cell is rejected
    // with a few vector compares and no branch per segment. Unused lanes hold an empty box,
    // which no query overlaps.
    using Lanes = float __attribute__((vector_size(16)));
    static constexpr std::uint32_t kLanes = 4;
    struct BoxBlock {
        Lanes minX, minY, maxX, maxY;
    };
    // A segment in a cell, in its polyline's frame: what the exact test needs once its box has
    // passed. A cell's first four entries have their boxes in lanes of the cell's block.
    struct Entry {
        engine::Vec2 a, b;
        std::uint32_t edge;
        std::uint32_t seg;
    };
    // What a query reads of a cell: its block (0: the empty one; the top bit: more entries than
    // lanes) and the start of its run of entries in the pool.
    struct Cell {
        std::uint32_t block = 0;
        std::uint32_t entry = 0;
    };
    static constexpr std::uint32_t kMoreThanLanes = 0x80000000u;
    // What a query reads of an edge, packed: its position now, and what it needs to check that
    // position and the edge's life against the object.
    struct Hot {
        engine::Vec2 offset;
        const engine::Life* life = nullptr;
        const engine::Transform* transform = nullptr;
        EdgeComponent* component = nullptr;
        const PolyLine2D* line = nullptr;
        std::uint32_t firstSeg = 0;
    };
    struct Edge {
        engine::Ref<EdgeComponent> ref;  // reads empty once the object is destroyed
        const PolyLine2D* line = nullptr;
        // Position the boxes and cells were filled for. They are widened by `slack`, so an edge
        // that moves less than that (a slow platform, step by step) keeps its entries.
        engine::Vec2 binnedAt;
        float slack = 0.0f;
        unsigned revision = 0;       // shape the cells were filled for
        std::uint32_t firstSeg = 0;  // into prefix_ and segCells_
        std::uint32_t segCount = 0;
        bool binned = false;
    };

    template <class T>
    using Table = std::vector<T, engine::LargeTableAllocator<T>>;

    std::size_t cellAt(int x, int y) const { return grid_.at(x, y); }
    // Lanes of a cell's block whose box overlaps the query box (given as lanes of its corners).
    unsigned overlapMask(std::uint32_t block, const BoxBlock& query) const;
    void setLane(std::size_t cell, std::uint32_t lane, const Entry* entry);

    void chooseGrid(float cellSize);
    TrackBox binBox(const Edge& edge, engine::Vec2 a, engine::Vec2 b) const;
    // True when a bin box reaches outside the grid.
    bool outside(const Edge& edge, const TrackBox& binned) const;
    // The cells a segment's bin box covers, recorded with whether it reached outside the grid.
    CellBox place(const Edge& edge, std::uint32_t seg, engine::Vec2 a, engine::Vec2 b);
    void bin(std::uint32_t slot);
    void unbin(std::uint32_t slot);
    void refreshShape(std::uint32_t slot);
    void insert(std::size_t cell, const Entry& entry);
    void erase(std::size_t cell, std::uint32_t edge, std::uint32_t seg);
    void compact();
    EdgeComponent* walkAll(engine::Vec2 from, engine::Vec2 to, engine::Vec2& point, float& t,
                           engine::Vec2* reflection) const;
    // One query's edges met so far and their nearest crossings.
    template <bool Checked>
    struct Search;
    // Checked: every entry in the cells is tested in its edge's frame as that edge is placed
    // now, ignoring the boxes (used when a candidate turned out to have moved since it was
    // binned).
    template <bool Checked>
    EdgeComponent* scan(engine::Vec2 from, engine::Vec2 to, const TrackBox& query,
                        const CellBox& cells, engine::Vec2& point, float& t,
                        engine::Vec2* reflection);

    bool built_ = false;
    CellGridGeometry grid_;
    float moverSlack_ = 0.0f;  // the slack of an edge once it has moved
    Table<Cell> cells_;
    std::vector<std::uint32_t> counts_;    // per cell: entries in use
    std::vector<std::uint32_t> capacity_;  // per cell: room in its run
    Table<BoxBlock> blocks_;               // block 0 stays empty
    Table<Entry> pool_;
    std::size_t holes_ = 0;  // pool entries left behind by runs that moved
    std::vector<Edge> edges_;
    std::vector<Hot> hot_;  // per edge
    // What an answer reads of its segment: the arc length at its start, summed as the walk
    // does, and its unit normal for the reflection, worked out as the walk does.
    struct Along {
        float t = 0.0f;
        engine::Vec2 normal;
    };
    std::vector<Along> prefix_;
    std::vector<CellBox> segCells_;  // cells each segment was put in
    std::vector<std::uint8_t> segOutside_;
    std::uint32_t segments_ = 0;
    int outside_ = 0;
    std::size_t entries_ = 0;
    long walkCells_ = 0;
    mutable float floor_ = 0.0f;  // floor(), until a segment is binned again
    mutable bool floorValid_ =
        false;  // a query box over more cells than this walks every edge instead
};
