/*
 * Builds rings and grids as indexed triangles, and passes the mesh components' settings to a field
 * visitor. Both builders append, numbering their vertices from the current count, so several
 * shapes can share one mesh. MeshFilter chooses a builder by its build string on waking, and its
 * rebuild clears the mesh first.
 */
#include "platform/media/Mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Fields.h"

namespace engine {

void Mesh::clear() {
    vertices.clear();
    triangles.clear();
    colors.clear();
}

void Mesh::addRing(Vec2 centre, float innerRadius, float outerRadius, float fromDegrees,
                   float toDegrees, int segments, Rgba color) {
    segments = std::max(segments, 1);
    // Colours are added one per vertex, so vertices already in the mesh need theirs too, or the
    // two lists no longer line up.
    const int base = static_cast<int>(vertices.size());
    // There is one more spoke than segments. A full circle repeats its first pair at the end
    // instead of sharing it, so 48 segments give 98 vertices.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float a = lerpUnclamped(fromDegrees, toDegrees, t) * kDeg2Rad;
        const Vec2 d{std::cos(a), std::sin(a)};
        vertices.push_back(Vec3(centre + d * innerRadius));
        vertices.push_back(Vec3(centre + d * outerRadius));
        colors.push_back(color);
        colors.push_back(color);
    }
    for (int i = 0; i < segments; ++i) {
        const int a = base + i * 2;
        // Even indices are inner and odd ones outer: in a new mesh the second segment has a = 2
        // and gives 2, 3, 5 and 2, 5, 4.
        triangles.insert(triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

void Mesh::addGrid(Vec3 origin, Vec2 size, int cellsX, int cellsZ, Rgba color) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    const int base = static_cast<int>(vertices.size());
    const int row = cellsX + 1;
    for (int k = 0; k <= cellsZ; ++k)
        for (int i = 0; i <= cellsX; ++i) {
            const float x = size.x * static_cast<float>(i) / static_cast<float>(cellsX);
            const float z = size.y * static_cast<float>(k) / static_cast<float>(cellsZ);
            vertices.push_back(origin + Vec3{x, 0.0f, z});
            colors.push_back(color);
        }
    // Each cell split along alternating diagonals, so the facets read as triangles, not strips.
    for (int k = 0; k < cellsZ; ++k)
        for (int i = 0; i < cellsX; ++i) {
            // With 10 cells across, a row holds 11 vertices. In a new mesh, cell i = 2, k = 1 has
            // corners 13, 14, 24 and 25; the sum 3 is odd, so it splits into 13, 14, 24 and 14,
            // 25, 24.
            const int a = base + k * row + i, b = a + 1, c = a + row, d = c + 1;
            if ((i + k) % 2 == 0)
                triangles.insert(triangles.end(), {a, b, d, a, d, c});
            else
                triangles.insert(triangles.end(), {a, b, c, b, d, c});
        }
}

void MeshFilter::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("build", build);
    v.field("gridSize", gridSize);
    v.field("gridCellsX", gridCellsX);
    v.field("gridCellsZ", gridCellsZ);
    v.field("innerRadius", innerRadius);
    v.field("outerRadius", outerRadius);
    v.field("fromDegrees", fromDegrees);
    v.field("toDegrees", toDegrees);
    v.field("segments", segments);
}

// An empty build string leaves alone a mesh that code has already filled.
void MeshFilter::awake() {
    if (!build.empty()) rebuild();
}

// The old mesh is cleared whatever build says, so a string that matches neither shape leaves it
// empty.
void MeshFilter::rebuild() {
    mesh.clear();
    const Rgba white{1.0f, 1.0f, 1.0f, 1.0f};
    if (build == "grid")
        mesh.addGrid({0.0f, 0.0f, 0.0f}, gridSize, gridCellsX, gridCellsZ, white);
    else if (build == "ring")
        mesh.addRing({0.0f, 0.0f}, innerRadius, outerRadius, fromDegrees, toDegrees, segments,
                     white);
}

void MeshRenderer::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("color", color);
    v.field("shadowColor", shadowColor);
    v.field("shading", shading);
    v.field("lightDirection", lightDirection);
    v.field("sortingLayerName", sortingLayerName);
    v.field("sortingOrder", sortingOrder);
}

void RingShape::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("thickness", thickness);
    v.field("segments", segments);
}

}  // namespace engine
