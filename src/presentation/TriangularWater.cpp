/*
 * Moves the vertices of a mesh up and down as a sine of their distance from a source point and of
 * the game clock. start() keeps a copy of the vertices, and update() rewrites the mesh from that
 * copy each frame, with the height coming from heightAt(). Without a mesh filter update() does
 * nothing.
 */
#include "presentation/TriangularWater.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Mesh.h"
#include "platform/scene/Fields.h"

void TriangularWater::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("waveSource1", waveSource1);
    v.field("freq1", freq1);
    v.field("amp1", amp1);
    v.field("waveLength1", waveLength1);
}

void TriangularWater::start() {
    mesh_ = getComponent<engine::MeshFilter>();
    if (!mesh_) {
        engine::log().message("No mesh filter");
        return;
    }
    vertices_ = mesh_->mesh.vertices;
}

// The vertex is taken to lie at height 0, hence dy. The distance is first reduced to one
// wavelength, which must not be 0 since it also divides. With the defaults at t = 0, a remainder
// of 0.0125 is a quarter of 0.05, so the sine is 1 and the height 0.01; freq1 = 0.1 repeats the
// motion every 10 seconds.
float TriangularWater::heightAt(float x, float z, float t) const {
    const float dx = x - waveSource1.x, dy = -waveSource1.y, dz = z - waveSource1.z;
    const float d = std::fmod(std::sqrt(dx * dx + dy * dy + dz * dz), waveLength1);
    return amp1 * std::sin(d / waveLength1 * 6.2831855f + freq1 * t * 3.1415927f * 2.0f);
}

void TriangularWater::update() {
    if (!mesh_) return;
    const auto t = static_cast<float>(engine::Engine::get().gameClock());
    std::vector<engine::Vec3>& out = mesh_->mesh.vertices;
    // A mesh whose vertex count has changed since the copy is copied afresh, so the index below
    // stays within both arrays.
    if (out.size() != vertices_.size()) vertices_ = out;
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const engine::Vec3 p = vertices_[i];
        // x and z pass through unchanged; the vertex's own height is replaced, not added to.
        out[i] = {p.x, heightAt(p.x, p.z, t), p.z};
    }
}
