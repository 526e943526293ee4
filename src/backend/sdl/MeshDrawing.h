#pragma once
// Draws a MeshFilter's triangles through the world view, flat-shaded by the MeshRenderer.
#include "backend/sdl/Painter.h"
#include "backend/sdl/WorldRenderer.h"

namespace engine {
class MeshRenderer;
}

namespace backend {

// The number of triangles drawn.
int drawMesh(const View& view, engine::MeshRenderer& renderer, Painter& painter);

}  // namespace backend
