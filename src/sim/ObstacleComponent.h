#pragma once
// A polyline bodies bounce off or stop at.
#include "sim/EdgeComponent.h"

class ObstacleComponent : public EdgeComponent {
  public:
    float speedReflectFactor = 1.0f;  // the obstacle's own factor on a reflected speed

    void describe(engine::FieldVisitor& v) override;
};
