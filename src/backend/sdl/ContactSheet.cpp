/*
 * Reads every picture into memory before making the sheet, so an unreadable one ends the call
 * before anything is drawn or written. The first picture's size sets the grid cell, the others are
 * scaled into theirs, and savePng writes the result. Each surface is freed by its owner on every
 * way out.
 */
#include "backend/sdl/ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "backend/sdl/Screenshot.h"

namespace backend {

namespace {
using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
}

bool saveContactSheet(const std::vector<std::string>& pictures, int columns,
                      const std::string& path, std::string& error) {
    if (pictures.empty() || columns < 1) {
        error = path + ": no pictures for the sheet";
        return false;
    }
    std::vector<Surface> loaded;
    for (const std::string& p : pictures) {
        loaded.emplace_back(IMG_Load(p.c_str()), SDL_FreeSurface);
        if (!loaded.back()) {
            error = p + ": cannot be read (" + IMG_GetError() + ")";
            return false;
        }
    }
    const int w = loaded[0]->w, h = loaded[0]->h;
    const int count = static_cast<int>(loaded.size());
    // Rounds up so a part-filled last row gets its space: 7 pictures in 3 columns give (7 + 2) / 3
    // = 3 rows.
    const int rows = (count + columns - 1) / columns;
    // Fewer pictures than columns narrow the sheet: 2 pictures at 5 columns make it 2 * w wide.
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, w * std::min(columns, count), h * rows, 32,
                                                 SDL_PIXELFORMAT_RGBA32),
                  SDL_FreeSurface);
    if (!sheet) {
        error = std::string("cannot make a sheet of that size: ") + SDL_GetError();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        SDL_Rect to{(i % columns) * w, (i / columns) * h, w, h};
        SDL_BlitScaled(loaded[static_cast<std::size_t>(i)].get(), nullptr, sheet.get(), &to);
    }
    return savePng(sheet.get(), path, error);
}

}  // namespace backend
