#pragma once
// A walkable polyline with one-way chain links at its two ends.
#include "platform/core/Object.h"
#include "sim/EdgeComponent.h"

class PlatformComponent : public EdgeComponent {
  public:
    engine::Ref<PlatformComponent> left;   // ridden onto off the first vertex
    engine::Ref<PlatformComponent> right;  // ridden onto off the last vertex

    void describe(engine::FieldVisitor& v) override;
};
