#pragma once
// The outline the level editor draws on a track object: 2D points in the object's local frame,
// unscaled. EdgeComponent reads it when it builds its polyline.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class EdgeOutline : public engine::Component {
  public:
    std::vector<engine::Vec2> points;

    void describe(engine::FieldVisitor& v) override;
};
