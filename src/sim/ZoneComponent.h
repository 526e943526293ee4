#pragma once
// A closed outline (stars, ghost, springboards, explosives, touch buttons).
#include "sim/EdgeComponent.h"

class ZoneComponent : public EdgeComponent {
  public:
    // The outline plus its first vertex again, so the polyline is closed.
    void initPolyLinePoints() override;
    bool containsPoint(engine::Vec2 pos);
};
