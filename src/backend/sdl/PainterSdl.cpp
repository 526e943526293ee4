/*
 * Draws rectangles and gradients at once and hands batched triangles to SDL in one geometry call.
 * The direct drawers flush first, because the batch holds shapes painted earlier that must end up
 * underneath. Blend mode and clip are state kept by the renderer, so each drawing path sets the
 * blend mode it needs instead of relying on what ran before.
 */
#include <SDL.h>

#include <algorithm>

#include "backend/sdl/Painter.h"

// What a painter sends to an SDL renderer; the shapes themselves are made in Painter.cpp.
namespace backend {

void Painter::rect(ScreenPoint topLeft, ScreenPoint bottomRight, engine::Rgba color) {
    if (color.a <= 0.0f) return;
    flush();
    if (graded_) color = grade_.apply(color);
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, colorByte(color.r), colorByte(color.g), colorByte(color.b),
                           colorByte(color.a));
    const SDL_FRect r{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    SDL_RenderFillRectF(renderer_, &r);
}

void Painter::verticalGradient(int width, int height, engine::Rgba top, engine::Rgba bottom) {
    // Bands of filled rectangles: far cheaper than one shaded quad on the software renderer.
    flush();
    constexpr int kBands = 48;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (int i = 0; i < kBands; ++i) {
        const engine::Rgba c = engine::lerp(top, bottom, (static_cast<float>(i) + 0.5f) / kBands);
        SDL_SetRenderDrawColor(renderer_, colorByte(c.r), colorByte(c.g), colorByte(c.b), 255);
        // Both edges use the same integer formula, so neighbouring bands meet without gap or
        // overlap. With height 100, band 0 spans 0 to 2 and band 11 spans 22 to 25, one row
        // taller.
        const int y0 = height * i / kBands;
        const int y1 = height * (i + 1) / kBands;
        const SDL_Rect band{0, y0, width, y1 - y0};
        SDL_RenderFillRect(renderer_, &band);
    }
}

void Painter::flush() {
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    static_assert(sizeof(Vertex) == 12, "two floats and four bytes");
    // Geometry without a texture blends by the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(renderer_, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Positions and colours are read from the same Vertex array, each stepping by sizeof(Vertex).
    SDL_RenderGeometryRaw(renderer_, nullptr, &vertices_[0].x, sizeof(Vertex),
                          reinterpret_cast<const SDL_Color*>(&vertices_[0].r), sizeof(Vertex),
                          nullptr, 0, static_cast<int>(vertices_.size()), indices_.data(),
                          static_cast<int>(indices_.size()), sizeof(int));
    trianglesDrawn_ += indices_.size() / 3;
    vertices_.clear();
    indices_.clear();
}

// Geometry is cut by the clip in force when it is flushed, not when it was added to the batch.
void Painter::setClip(const PixelRect* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
    SDL_RenderSetClipRect(renderer_, &r);
}

bool Painter::clip(PixelRect& out) const {
    // Asked first so that no clip and an empty clip stay distinct; out is untouched on false.
    if (SDL_RenderIsClipEnabled(renderer_) != SDL_TRUE) return false;
    SDL_Rect r{};
    SDL_RenderGetClipRect(renderer_, &r);
    out = {r.x, r.y, r.w, r.h};
    return true;
}

}  // namespace backend
