#pragma once
// Triangle meshes in an object's local space, which a component may rewrite each frame (rings,
// water), and the renderer that shows one in the world. Builders make the common shapes.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle
    std::vector<Rgba> colors;    // one per vertex, or empty for the renderer's colour

    void clear();
    // Appends a ring between the radii from one angle to another (degrees, counter-clockwise,
    // 0 along +x) in the xy plane, in as many segments.
    void addRing(Vec2 centre, float innerRadius, float outerRadius, float fromDegrees,
                 float toDegrees, int segments, Rgba color);
    // Appends a flat grid in the xz plane of size.x by size.y, cells x cells, its corner at
    // origin: water and other surfaces seen from the side.
    void addGrid(Vec3 origin, Vec2 size, int cellsX, int cellsZ, Rgba color);
};

// Holds the object's mesh. Data gives either a grid or a ring, built when the object wakes; code
// may replace or rewrite the mesh at any time.
class MeshFilter : public Component {
  public:
    std::string build;  // "", "grid" or "ring"
    Vec2 gridSize{10.0f, 10.0f};
    int gridCellsX = 10;
    int gridCellsZ = 4;
    float innerRadius = 0.8f;
    float outerRadius = 1.0f;
    float fromDegrees = 0.0f;
    float toDegrees = 360.0f;
    int segments = 48;

    Mesh mesh;

    void describe(FieldVisitor& v) override;
    void awake() override;
    void rebuild();
};

// Draws the mesh of the object's MeshFilter. Flat-shaded: each triangle is lit by how it faces
// the light, so a rippled surface shows its facets in one colour family.
class MeshRenderer : public Component {
  public:
    Rgba color{};
    Rgba shadowColor{0.0f, 0.0f, 0.0f, 1.0f};  // the colour of a facet facing away from the light
    float shading = 0.0f;                      // 0 flat colour .. 1 full light and shade
    Vec3 lightDirection{0.3f, 1.0f, -0.6f};    // towards the light
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void describe(FieldVisitor& v) override;
};

// Draws its interface image as a ring in the image's rectangle instead of the rectangle or
// shape; a radial fill draws the ring round from the fill origin (a circle drawing itself).
class RingShape : public Component {
  public:
    float thickness = 0.12f;  // of the radius
    int segments = 64;        // for the whole ring

    void describe(FieldVisitor& v) override;
};

}  // namespace engine
