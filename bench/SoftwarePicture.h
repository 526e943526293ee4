#pragma once
// A picture in memory drawn by SDL's software renderer, as the screenshots are: what the drawing
// benchmarks time. Needs no display.
#include <SDL.h>

#include <memory>
#include <string>

#include "backend/sdl/FrameRenderer.h"
#include "backend/sdl/ShapeTable.h"
#include "backend/sdl/TextRenderer.h"

struct SoftwarePicture {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<backend::FrameRenderer> frame;  // null, with error, when SDL refused
    std::string error;

    SoftwarePicture(int width, int height, const backend::ShapeTable& shapes, bool withText) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) {
            error = SDL_GetError();
            return;
        }
        frame = std::make_unique<backend::FrameRenderer>(renderer, shapes);
        if (withText) frame->openFont(backend::TextRenderer::defaultFont());
    }
    ~SoftwarePicture() {
        frame.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    SoftwarePicture(const SoftwarePicture&) = delete;
    SoftwarePicture& operator=(const SoftwarePicture&) = delete;
};
