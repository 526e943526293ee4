// The mesh builders: every index names a vertex, rings span the angles asked for, grids lie flat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/media/Mesh.h"

namespace {

using engine::Mesh;
using engine::Rgba;
using engine::Vec3;

// The ASSERTs return from this helper alone, so a failed size check skips the index loop but the
// calling test runs on.
void expectIndicesInRange(const Mesh& m) {
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    for (int i : m.triangles) {
        EXPECT_GE(i, 0);
        EXPECT_LT(i, static_cast<int>(m.vertices.size()));
    }
}

TEST(Mesh, RingsSpanTheirAnglesBetweenTheRadii) {
    struct Case {
        float from, to;
        int segments;
    };
    // The second case sweeps 360 degrees clockwise. The last has no segments and is still built as
    // one, which is why the expected count is raised to at least 1.
    for (const Case c : {Case{0, 90, 3}, Case{90, -270, 48}, Case{10, 10, 0}}) {
        Mesh m;
        m.addGrid({0, 0, 0}, {1, 1}, 1, 1, Rgba{});  // rings append after what is there
        // The 1 by 1 grid leaves 4 vertices and 6 indices, hence the 6u added below.
        const std::size_t before = m.vertices.size();
        m.addRing({5, 5}, 1.0f, 2.0f, c.from, c.to, c.segments, Rgba{1, 0, 0, 1});
        expectIndicesInRange(m);
        const int segments = std::max(c.segments, 1);
        // Each segment boundary holds an inner and an outer vertex: 3 segments give 4 boundaries,
        // so 8 vertices.
        EXPECT_EQ(m.vertices.size() - before, static_cast<std::size_t>(segments + 1) * 2);
        EXPECT_EQ(m.triangles.size(), 6u + static_cast<std::size_t>(segments) * 6);
        const Vec3 firstOuter = m.vertices[before + 1];
        const Vec3 lastOuter = m.vertices.back();
        EXPECT_NEAR(firstOuter.x, 5 + 2 * std::cos(c.from * engine::kDeg2Rad), 1e-4f);
        EXPECT_NEAR(firstOuter.y, 5 + 2 * std::sin(c.from * engine::kDeg2Rad), 1e-4f);
        EXPECT_NEAR(lastOuter.x, 5 + 2 * std::cos(c.to * engine::kDeg2Rad), 1e-4f);
        EXPECT_NEAR(lastOuter.y, 5 + 2 * std::sin(c.to * engine::kDeg2Rad), 1e-4f);
    }
}

TEST(Mesh, GridsCoverTheirSizeFlatInTheXzPlane) {
    Mesh m;
    m.addGrid({10, 3, -1}, {40, 20}, 4, 2, Rgba{});
    expectIndicesInRange(m);
    // Cells share corners: 4 by 2 cells have 5 * 3 = 15.
    EXPECT_EQ(m.vertices.size(), 15u);
    EXPECT_EQ(m.triangles.size(), 4u * 2u * 6u);
    EXPECT_EQ(m.vertices.front(), (Vec3{10, 3, -1}));
    // The second size runs along z: -1 + 20 = 19.
    EXPECT_EQ(m.vertices.back(), (Vec3{50, 3, 19}));
    for (const Vec3& v : m.vertices) EXPECT_EQ(v.y, 3.0f);
}

}  // namespace
