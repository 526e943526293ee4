#pragma once
// The uniform grid under the track's indexes (segments and zones): cell geometry, the choice of
// a grid for a set of boxes, and the rule for when it is time to choose again.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Cell coordinates of a box, clamped to the grid: anything outside lands in a border cell, which
// keeps the grid small when objects are parked far outside the level and never loses them.
struct CellBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0; }
    bool operator==(const CellBox&) const = default;
};

// An axis-aligned box by its corners.
struct TrackBox {
    float minX, minY, maxX, maxY;
};

class CellGridGeometry {
  public:
    void set(float originX, float originY, float cellSize, int nx, int ny);
    CellBox cover(float minX, float minY, float maxX, float maxY) const {
        return {column(minX), row(minY), column(maxX), row(maxY)};
    }
    CellBox cover(const TrackBox& b) const { return cover(b.minX, b.minY, b.maxX, b.maxY); }
    int columns() const { return nx_; }
    int rows() const { return ny_; }
    std::size_t cellCount() const {
        return static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_);
    }
    // A cell's place in a row-major table of cells.
    std::size_t at(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(nx_) +
               static_cast<std::size_t>(x);
    }
    // Every cell of the box by its place, row by row.
    template <class F>
    void forEach(const CellBox& cells, F&& f) const {
        for (int y = cells.y0; y <= cells.y1; ++y)
            for (int x = cells.x0; x <= cells.x1; ++x) f(at(x, y));
    }
    float cellSize() const { return cellSize_; }
    float bottom() const { return originY_; }
    // Lower-left corner of a cell, always computed the same way.
    float cellX(int x) const { return originX_ + static_cast<float>(x) * cellSize_; }
    float cellY(int y) const { return originY_ + static_cast<float>(y) * cellSize_; }
    // True when the box reaches outside the grid (it was clamped).
    bool outside(float minX, float minY, float maxX, float maxY) const {
        const float maxGridX = originX_ + cellSize_ * static_cast<float>(nx_);
        const float maxGridY = originY_ + cellSize_ * static_cast<float>(ny_);
        return !(minX >= originX_ && minY >= originY_ && maxX < maxGridX && maxY < maxGridY);
    }

  private:
    // Monotone in x, so boxes that overlap always share a cell; NaN lands in cell 0.
    int column(float x) const { return clampToCell((x - originX_) * inv_, nx_); }
    int row(float y) const { return clampToCell((y - originY_) * inv_, ny_); }
    // Clamped rather than returned early from (a query makes four of these); NaN fails the
    // first test and lands at 0.
    static int clampToCell(float f, int n) {
        const float low = f > 0.0f ? f : 0.0f;
        const float last = static_cast<float>(n - 1);
        return static_cast<int>(low < last ? low : last);
    }
    float originX_ = 0.0f, originY_ = 0.0f, cellSize_ = 1.0f, inv_ = 1.0f;
    int nx_ = 0, ny_ = 0;
};

// Padding of a box against rounding: moving between the level's frame and a polyline's costs up
// to an ulp of the coordinates, and the exact test may touch a box edge; 8 ulps and 1/64 unit.
inline float boxPad(float magnitude) {
    return 1.0f / 64.0f + magnitude * (1.0f / 1048576.0f);
}
// The box widened by the pad for its largest coordinate. Inline: binning pads every segment, and
// a box returned across files costs a stall on every call (bench_track).
inline TrackBox padBox(TrackBox b) {
    const float magnitude = std::max(std::max(std::fabs(b.minX), std::fabs(b.maxX)),
                                     std::max(std::fabs(b.minY), std::fabs(b.maxY)));
    const float pad = boxPad(magnitude);
    return {b.minX - pad, b.minY - pad, b.maxX + pad, b.maxY + pad};
}

// A grid for these item boxes: cells of `perItem` times the median item extent (cellSize 0),
// or of the size given.
void chooseGeometry(const std::vector<TrackBox>& boxes, float cellSize, float perItem,
                    CellGridGeometry& grid);

// True when so many items were clamped into the border cells that a new grid is due.
bool tooManyOutside(int outside, std::size_t items);

// The components an index was built from, as they stand now (null where destroyed), in list
// order: what a new grid is built from.
template <class Slot>
auto builtFrom(const std::vector<Slot>& slots) {
    std::vector<decltype(slots.front().ref.get())> items;
    items.reserve(slots.size());
    for (const Slot& s : slots) items.push_back(s.ref.get());
    return items;
}

struct IndexStats {
    int edges = 0;
    int segments = 0;
    int columns = 0;
    int rows = 0;
    float cellSize = 0.0f;
    std::size_t entries = 0;  // (segment, cell) pairs
    int outside = 0;          // items clamped into border cells
};
