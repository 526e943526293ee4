#include "sim/CellGrid.h"

#include <algorithm>
#include <cmath>

void CellGridGeometry::set(float originX, float originY, float cellSize, int nx, int ny) {
    originX_ = originX;
    originY_ = originY;
    cellSize_ = cellSize;
    inv_ = 1.0f / cellSize;
    nx_ = std::max(nx, 1);
    ny_ = std::max(ny, 1);
}

namespace {

bool finiteBox(const TrackBox& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) &&
           std::isfinite(b.maxY);
}

}  // namespace

// Cells about as big as the items they hold (measured in bench_track: twice the median item
// extent is within a few percent of the best fixed size on every generated track), on a grid of
// at most a few cells per item. Far outliers (objects parked outside the level) are left to the
// border cells instead of stretching the grid.
void chooseGeometry(const std::vector<TrackBox>& boxes, float cellSize, float perItem,
                    CellGridGeometry& grid) {
    std::vector<TrackBox> usable;
    usable.reserve(boxes.size());
    for (const TrackBox& b : boxes)
        if (finiteBox(b)) usable.push_back(b);
    if (usable.empty()) {
        grid.set(0.0f, 0.0f, cellSize > 0.0f ? cellSize : 64.0f, 1, 1);
        return;
    }
    if (!(cellSize > 0.0f)) {
        std::vector<float> extents;
        extents.reserve(usable.size());
        for (const TrackBox& b : usable)
            extents.push_back(std::max(b.maxX - b.minX, b.maxY - b.minY));
        auto mid = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
        std::nth_element(extents.begin(), mid, extents.end());
        cellSize = std::clamp(perItem * *mid, 4.0f, 4096.0f);
    }
    const double maxCells = std::max<double>(4096.0, 8.0 * static_cast<double>(usable.size()));
    auto cellsFor = [&](const TrackBox& b, float c) {
        return (std::floor((b.maxX - b.minX) / c) + 1.0) *
               (std::floor((b.maxY - b.minY) / c) + 1.0);
    };
    TrackBox bounds = usable.front();
    for (const TrackBox& b : usable) {
        bounds.minX = std::min(bounds.minX, b.minX);
        bounds.minY = std::min(bounds.minY, b.minY);
        bounds.maxX = std::max(bounds.maxX, b.maxX);
        bounds.maxY = std::max(bounds.maxY, b.maxY);
    }
    if (cellsFor(bounds, cellSize) > maxCells) {
        // Too many cells. If a few far objects (parked outside the level) stretch the bounds,
        // the box of the central 99.8 % of items, with a wide margin, leaves them to the border
        // cells; a level that is simply large gets larger cells instead.
        std::vector<float> xs, ys;
        xs.reserve(usable.size());
        ys.reserve(usable.size());
        for (const TrackBox& b : usable) {
            xs.push_back(0.5f * (b.minX + b.maxX));
            ys.push_back(0.5f * (b.minY + b.maxY));
        }
        auto percentile = [](std::vector<float>& v, double q) {
            auto it =
                v.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(v.size() - 1));
            std::nth_element(v.begin(), it, v.end());
            return *it;
        };
        TrackBox core{percentile(xs, 0.001), percentile(ys, 0.001), percentile(xs, 0.999),
                      percentile(ys, 0.999)};
        const float mx = 0.25f * (core.maxX - core.minX) + 4.0f * cellSize;
        const float my = 0.25f * (core.maxY - core.minY) + 4.0f * cellSize;
        core = {std::max(bounds.minX, core.minX - mx), std::max(bounds.minY, core.minY - my),
                std::min(bounds.maxX, core.maxX + mx), std::min(bounds.maxY, core.maxY + my)};
        if (cellsFor(bounds, cellSize) > 4.0 * cellsFor(core, cellSize)) bounds = core;
        const double cells = cellsFor(bounds, cellSize);
        if (cells > maxCells) cellSize *= static_cast<float>(std::sqrt(cells / maxCells)) * 1.01f;
    }
    // The budget holds whatever the geometry: the step above cannot shrink an axis that is one
    // cell already, and one far point on the other would then make millions of cells.
    const double w = static_cast<double>(bounds.maxX) - bounds.minX;
    const double h = static_cast<double>(bounds.maxY) - bounds.minY;
    auto cells = [&](float c) { return (std::floor(w / c) + 1.0) * (std::floor(h / c) + 1.0); };
    while (cells(cellSize) > maxCells && cellSize < 1e38f) cellSize *= 2.0f;
    const int nx = static_cast<int>(std::floor(w / cellSize)) + 1;
    const int ny = static_cast<int>(std::floor(h / cellSize)) + 1;
    grid.set(bounds.minX, bounds.minY, cellSize, nx, ny);
}

// Sorting a rebuild's worth of items is rare: an eighth of the items clamped outside the grid
// (an endless track marching past its end) asks for a new grid once that is more than 64 of
// them, or half of a small track (whose rebuild costs next to nothing).
bool tooManyOutside(int outside, std::size_t items) {
    const auto out = static_cast<std::size_t>(outside);
    return out * 8 > items && (outside > 64 || (outside > 4 && out * 2 > items));
}
