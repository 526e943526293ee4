/*
 * Finds the zone holding a point by looking into one grid cell instead of walking the list.
 * Building reads the live zones' outlines, sizes the grid from their boxes and files slot numbers
 * in the cells; a lookup then runs the exact test on one cell's zones. Lookups do not refresh the
 * grid, so a zone that moved or changed shape must first pass through edgeMoved() or sync(), or it
 * can be missed at its new place.
 */
#include "sim/ZoneIndex.h"

#include <algorithm>

#include "sim/ZoneComponent.h"

using engine::Vec2;

namespace {

template <class T>
void insertSorted(std::vector<T>& cell, const T& value) {
    // A build bins slots in ascending order, so appending suffices there; the search below serves
    // a zone binned again later, as when 4 returns between 2 and 7.
    if (cell.empty() || cell.back() < value) {
        cell.push_back(value);
        return;
    }
    auto it = std::lower_bound(cell.begin(), cell.end(), value);
    if (it == cell.end() || !(*it == value)) cell.insert(it, value);
}

template <class T>
bool eraseSorted(std::vector<T>& cell, const T& value) {
    auto it = std::lower_bound(cell.begin(), cell.end(), value);
    if (it == cell.end() || !(*it == value)) return false;
    cell.erase(it);
    return true;
}

TrackBox zoneBox(const PolyLine2D& line, Vec2 o) {
    const engine::Rect r = line.boundRect;
    return padBox({r.x + o.x, r.y + o.y, r.x + r.width + o.x, r.y + r.height + o.y});
}

}  // namespace

void ZoneIndex::clear() {
    *this = ZoneIndex();
}

void ZoneIndex::build(const std::vector<ZoneComponent*>& zones, float cellSize) {
    clear();
    zones_.resize(zones.size());
    std::vector<TrackBox> boxes;
    boxes.reserve(zones.size());
    for (std::size_t i = 0; i < zones.size(); ++i) {
        Zone& z = zones_[i];
        ZoneComponent* c = zones[i];
        z.ref = engine::Ref<ZoneComponent>(c);
        // An empty or destroyed zone keeps its slot without a line, which bin() skips, so slot
        // numbers still match the caller's list.
        if (!c || !c->alive()) continue;
        c->ensurePolyLine();
        z.line = &*c->polyLine;
        z.offset = c->offset();
        z.revision = z.line->revision();
        boxes.push_back(zoneBox(*z.line, z.offset));
    }
    chooseGeometry(boxes, cellSize, 3.0f, grid_);
    cells_.assign(grid_.cellCount(), {});
    for (std::uint32_t i = 0; i < zones_.size(); ++i) bin(i);
    built_ = true;
}

void ZoneIndex::bin(std::uint32_t slot) {
    Zone& z = zones_[slot];
    if (!z.line || z.binned) return;
    const TrackBox b = zoneBox(*z.line, z.offset);
    z.cells = grid_.cover(b);
    z.outside = grid_.outside(b.minX, b.minY, b.maxX, b.maxY);
    outside_ += z.outside;
    grid_.forEach(z.cells, [&](std::size_t cell) {
        insertSorted(cells_[cell], slot);
        ++entries_;
    });
    z.binned = true;
}

void ZoneIndex::unbin(std::uint32_t slot) {
    Zone& z = zones_[slot];
    if (!z.binned) return;
    // Uses the cells recorded at binning, since the zone's bounds may have changed by now.
    grid_.forEach(z.cells, [&](std::size_t cell) { entries_ -= eraseSorted(cells_[cell], slot); });
    outside_ -= z.outside;
    z.outside = false;
    z.binned = false;
}

void ZoneIndex::edgeMoved(int slot) {
    if (!built_ || slot < 0 || static_cast<std::size_t>(slot) >= zones_.size()) return;
    const auto s = static_cast<std::uint32_t>(slot);
    Zone& z = zones_[s];
    ZoneComponent* c = z.ref.get();
    if (!c || !c->polyLine) {
        unbin(s);
        return;
    }
    const PolyLine2D* line = &*c->polyLine;
    const Vec2 o = c->offset();
    if (line == z.line && line->revision() == z.revision && o == z.offset) return;
    // Unbinning comes first because bin() does nothing for a zone still marked as binned.
    unbin(s);
    z.line = line;
    z.offset = o;
    z.revision = line->revision();
    bin(s);
}

void ZoneIndex::sync() {
    if (!built_) return;
    for (std::uint32_t i = 0; i < zones_.size(); ++i) edgeMoved(static_cast<int>(i));
    if (tooManyOutside(outside_, zones_.size())) build(builtFrom(zones_));
}

int ZoneIndex::find(Vec2 pos) const {
    if (!built_ || zones_.empty()) return -1;
    const CellBox cb = grid_.cover(pos.x, pos.y, pos.x, pos.y);
    const auto& cell = cells_[grid_.at(cb.x0, cb.y0)];
    // The walk keeps the last zone that contains the point: the first one from the back.
    for (auto it = cell.rbegin(); it != cell.rend(); ++it) {
        // With slots 2, 5 and 9 in the cell, 9 is tried first, and 5 is tried next if 9 is
        // destroyed or misses the point.
        ZoneComponent* c = zones_[*it].ref.get();
        if (c && c->containsPoint(pos)) return static_cast<int>(*it);
    }
    return -1;
}

IndexStats ZoneIndex::stats() const {
    IndexStats s;
    s.edges = static_cast<int>(zones_.size());
    s.columns = grid_.columns();
    s.rows = grid_.rows();
    s.cellSize = grid_.cellSize();
    // Counts a zone once for each cell it was put in.
    s.entries = entries_;
    s.outside = outside_;
    return s;
}
