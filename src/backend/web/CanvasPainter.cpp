// The painter's target in the browser: the page's 2D canvas. Batched triangles go to the page in
// one call per flush, which fills each run of one colour as one path; rectangles and clips are
// the canvas's own.
#include <emscripten.h>

#include "backend/sdl/Painter.h"
#include "backend/web/CanvasTarget.h"

// clang-format off
EM_JS(void, tb_fill_triangles, (const void* vertices, const int* indices, int count), {
    Module.tamberloCanvas.triangles(vertices, indices, count);
});
EM_JS(void, tb_fill_rect, (float x, float y, float w, float h, int rgba), {
    Module.tamberloCanvas.rect(x, y, w, h, rgba);
});
EM_JS(void, tb_gradient, (int width, int height, int top, int bottom), {
    Module.tamberloCanvas.gradient(width, height, top, bottom);
});
EM_JS(void, tb_clip, (int on, int x, int y, int w, int h), {
    Module.tamberloCanvas.clip(on, x, y, w, h);
});
EM_JS(void, tb_viewport, (int on, int x, int y, int w, int h), {
    Module.tamberloCanvas.viewport(on, x, y, w, h);
});
// clang-format on

namespace backend {

namespace {
// Clip state shared by every Painter in the program, kept here so that clip() can answer without
// asking the page.
bool gClipped = false;
PixelRect gClip;

// Red goes in the top byte and alpha in the lowest: bytes 255, 0, 0, 255 give 0xFF0000FF, which is
// negative as an int. The shifts are done unsigned so that a red of 128 or more does not shift
// into the sign bit.
int packed(engine::Rgba c) {
    return static_cast<int>(static_cast<unsigned>(colorByte(c.r)) << 24 |
                            static_cast<unsigned>(colorByte(c.g)) << 16 |
                            static_cast<unsigned>(colorByte(c.b)) << 8 | colorByte(c.a));
}
}  // namespace

void Painter::rect(ScreenPoint topLeft, ScreenPoint bottomRight, engine::Rgba color) {
    if (color.a <= 0.0f) return;
    // Triangles batched earlier must reach the canvas first, or they would cover this rectangle.
    flush();
    tb_fill_rect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y,
                 packed(color));
}

void Painter::verticalGradient(int width, int height, engine::Rgba top, engine::Rgba bottom) {
    flush();
    tb_gradient(width, height, packed(top), packed(bottom));
}

void Painter::flush() {
    if (!indices_.empty()) {
        // The page gets only the address of the vertices, not their stride, so a change of layout
        // has to stop the build.
        static_assert(sizeof(Vertex) == 12, "two floats and four bytes");
        // The count is of indices, not triangles: 6 indices add 2 to trianglesDrawn_.
        tb_fill_triangles(vertices_.data(), indices_.data(), static_cast<int>(indices_.size()));
        trianglesDrawn_ += indices_.size() / 3;
    }
    vertices_.clear();
    indices_.clear();
}

void Painter::setClip(const PixelRect* clip) {
    gClipped = clip != nullptr;
    if (clip) gClip = *clip;
    // With null, gClip keeps its last rectangle and the flag 0 marks it as unused.
    tb_clip(gClipped ? 1 : 0, gClip.x, gClip.y, gClip.w, gClip.h);
}

// Leaves out untouched and returns false when no clip is set.
bool Painter::clip(PixelRect& out) const {
    if (gClipped) out = gClip;
    return gClipped;
}

void setCanvasViewport(const PixelRect* band) {
    if (band)
        tb_viewport(1, band->x, band->y, band->w, band->h);
    else
        tb_viewport(0, 0, 0, 0, 0);
}

}  // namespace backend
