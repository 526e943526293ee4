#pragma once
// Ripples its object's mesh: every vertex rises and falls on a wave spreading from a source.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class MeshFilter;
}

class TriangularWater : public engine::Component {
  public:
    engine::Vec3 waveSource1{2.0f, 0.0f, 2.0f};
    float freq1 = 0.1f;
    float amp1 = 0.01f;
    float waveLength1 = 0.05f;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    // The height of a vertex at (x, z) at the game clock t.
    float heightAt(float x, float z, float t) const;

  private:
    engine::MeshFilter* mesh_ = nullptr;
    std::vector<engine::Vec3> vertices_;
};
