/*
 * Renders the scene off screen into a memory surface and encodes that as a PNG. Shapes, surface
 * and renderer are set up in turn, and a failure at one of these steps returns with the reason
 * before anything is written. The encoder fills a string through a small write-only SDL stream,
 * and only the complete string goes to the file writer.
 */
#include "backend/sdl/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>

#include "backend/sdl/FrameRenderer.h"
#include "backend/sdl/ShapeTable.h"
#include "platform/core/Engine.h"
#include "platform/interface/Canvas.h"
#include "platform/storage/Files.h"

namespace backend {

namespace {

// SDL_image writes to an SDL stream; this one appends to a string, so the picture reaches the
// disk through the one atomic writer.
size_t appendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    // SDL expects the number of objects written, not bytes; a smaller value than count would be
    // taken as a failed write.
    return count;
}

}  // namespace

bool savePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::string png;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = path + ": cannot be written (" + SDL_GetError() + ")";
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = appendToString;
    rw->close = [](SDL_RWops* self) {
        SDL_FreeRW(self);
        return 0;
    };
    // The stream borrows png, so it must be closed before this function returns. The final 1 in
    // the save call below has SDL_image close it, which frees rw through the close handler.
    rw->hidden.unknown.data1 = &png;
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        error = path + ": cannot be written (" + IMG_GetError() + ")";
        return false;
    }
    return engine::writeFileAtomically(path, png, error);
}

bool saveScreenshot(const std::string& path, int width, int height, std::string& error,
                    const ShapeTable* given) {
    // At the upper limit the surface takes 16384 x 16384 x 4 bytes, which is 1 GiB.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        error = "the picture size must be from 1 x 1 to 16384 x 16384 pixels";
        return false;
    }
    if (!engine::Engine::exists()) {
        error = "no scene is running";
        return false;
    }
    ShapeTable loaded;
    if (!given) {
        const std::string file = engine::Engine::get().dataDir() + "/shapes.json";
        std::error_code ec;
        // A missing file leaves the table empty and the picture goes on; a file that exists but
        // does not load ends the call with the loader's error.
        if (std::filesystem::exists(file, ec) && !loaded.load(file, error)) return false;
    }
    const ShapeTable& shapes = given ? *given : loaded;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (!surface) {
        error = std::string("cannot make a picture of that size: ") + SDL_GetError();
        return false;
    }
    // Declared after surface so that it is destroyed first: the software renderer draws into the
    // surface's pixels.
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(
        SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
    if (!renderer) {
        error = std::string("no software renderer: ") + SDL_GetError();
        return false;
    }
    {
        // The canvases as they lie on a screen of this size.
        engine::layoutInterface({static_cast<float>(width), static_cast<float>(height)});
        FrameRenderer frame(renderer.get(), shapes);
        frame.openFont(TextRenderer::defaultFont());
        frame.render(width, height);
    }
    // SDL may still hold queued draw commands; presenting carries them out, so the surface is
    // complete before it is encoded.
    SDL_RenderPresent(renderer.get());
    return savePng(surface.get(), path, error);
}

}  // namespace backend
