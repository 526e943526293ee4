#pragma once
// Broad phase of the track registry's zones: each cell of a grid lists, in list order, the zones
// whose padded bounds touch it, so a point is tested only against the zones of its cell. The
// answer is the walk's: the last zone in list order that contains the point.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "sim/CellGrid.h"

class PolyLine2D;
class ZoneComponent;

class ZoneIndex {
  public:
    void build(const std::vector<ZoneComponent*>& zones, float cellSize = 0.0f);
    void clear();
    bool built() const { return built_; }

    // The last zone in list order that contains the point (-1 none).
    int find(engine::Vec2 pos) const;

    void edgeMoved(int slot);
    void sync();

    IndexStats stats() const;

  private:
    struct Zone {
        engine::Ref<ZoneComponent> ref;
        const PolyLine2D* line = nullptr;
        engine::Vec2 offset;
        unsigned revision = 0;
        CellBox cells;
        bool outside = false;
        bool binned = false;
    };
    void bin(std::uint32_t slot);
    void unbin(std::uint32_t slot);

    bool built_ = false;
    CellGridGeometry grid_;
    std::vector<std::vector<std::uint32_t>> cells_;  // zone slots, ascending
    std::vector<Zone> zones_;
    int outside_ = 0;
    std::size_t entries_ = 0;
};
