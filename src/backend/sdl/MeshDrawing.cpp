/*
 * Draws a mesh one triangle at a time: its corners go to the world by the object's scale, rotation
 * and position, then through the view to the screen. Each triangle gets a single colour from the
 * renderer's tint, the mesh and the light. Triangles reach the painter in mesh order, with no
 * sorting here, so later ones cover earlier ones.
 */
#include "backend/sdl/MeshDrawing.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/Mesh.h"

namespace backend {

using engine::Rgba;
using engine::Vec3;

namespace {
Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 normalized(Vec3 v) {
    const float l = std::sqrt(dot(v, v));
    // A vector without length becomes straight up, so a degenerate facet or an unset light does
    // not divide by zero.
    return l > 0.0f ? v / l : Vec3{0.0f, 1.0f, 0.0f};
}
Rgba times(Rgba a, Rgba b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

int drawMesh(const View& view, engine::MeshRenderer& renderer, Painter& painter) {
    auto* filter = renderer.getComponent<engine::MeshFilter>();
    if (!filter) return 0;
    const engine::Mesh& mesh = filter->mesh;
    engine::Transform& t = renderer.transform();
    const Vec3 origin = t.position();
    const Vec3 scale = t.lossyScale();
    const float rotation = t.rotation();
    auto toWorld = [&](Vec3 local) {
        // Scale comes before rotation, and the rotation turns x and y only; z is just scaled and
        // moved.
        const engine::Vec2 r =
            engine::rotateDegrees({local.x * scale.x, local.y * scale.y}, rotation);
        return Vec3{origin.x + r.x, origin.y + r.y, origin.z + local.z * scale.z};
    };
    const Vec3 light = normalized(renderer.lightDirection);
    // Mesh colours count only when there is one for each vertex.
    const bool coloured = mesh.colors.size() == mesh.vertices.size();
    const int n = static_cast<int>(mesh.vertices.size());
    int drawn = 0;
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const int ia = mesh.triangles[i], ib = mesh.triangles[i + 1], ic = mesh.triangles[i + 2];
        // Triangles with an index outside the vertex list are skipped.
        if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
        const Vec3 a = toWorld(mesh.vertices[static_cast<std::size_t>(ia)]);
        const Vec3 b = toWorld(mesh.vertices[static_cast<std::size_t>(ib)]);
        const Vec3 c = toWorld(mesh.vertices[static_cast<std::size_t>(ic)]);
        ScreenPoint sa, sb, sc;
        // There is no partial clipping: one corner that cannot be projected drops the whole
        // triangle.
        if (!view.project(a, sa) || !view.project(b, sb) || !view.project(c, sc)) continue;
        Rgba colour = renderer.color;
        // The first corner's colour stands for the whole facet.
        if (coloured) colour = times(colour, mesh.colors[static_cast<std::size_t>(ia)]);
        if (renderer.shading > 0.0f) {
            // Either side of a facet may face the camera; light it by its upper side.
            Vec3 normal = normalized(cross(b - a, c - a));
            if (normal.y < 0.0f) normal = -normal;
            const float lit = engine::clamp01(dot(normal, light));
            Rgba shadow = renderer.shadowColor;
            shadow.a = colour.a;
            // The inner blend goes from shadow to colour by the light, the outer one from the
            // plain colour to that result by the shading strength. The alpha stays as it was,
            // since the shadow took it over.
            colour = engine::lerp(colour, engine::lerp(shadow, colour, lit), renderer.shading);
        }
        painter.triangle(sa, sb, sc, colour);
        ++drawn;
    }
    return drawn;
}

}  // namespace backend
