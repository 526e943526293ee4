#include "backend/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "platform/Log.h"

namespace backend {

namespace {
unsigned char byte(float v) {
    return static_cast<unsigned char>(std::lround(engine::clamp01(v) * 255.0f));
}
}  // namespace

TextRenderer::~TextRenderer() {
    for (auto& [key, line] : lines_) SDL_DestroyTexture(line.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (ttfInit_) TTF_Quit();
}

bool TextRenderer::open(const std::string& fontPath) {
    if (!ttfInit_) {
        if (TTF_Init() != 0) {
            engine::log().warning(std::string("Text: SDL_ttf failed (") + TTF_GetError() +
                                  "); text is not drawn");
            return false;
        }
        ttfInit_ = true;
    }
    TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 16);
    if (!probe) {
        engine::log().warning("Text: cannot open the font " + fontPath + " (" + TTF_GetError() +
                              "); text is not drawn. It comes with the package fonts-dejavu-core");
        return false;
    }
    path_ = fontPath;
    fonts_[16] = probe;
    return true;
}

TTF_Font* TextRenderer::font(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), pixelSize);
    fonts_[pixelSize] = f;  // a failure is remembered too, so it is not retried every frame
    return f;
}

int TextRenderer::draw(const std::string& text, float x, float y, int pixelSize, engine::Rgba color,
                       Align align) {
    if (!ready() || text.empty() || pixelSize <= 0) return 0;
    const SDL_Color c{byte(color.r), byte(color.g), byte(color.b), 255};
    const unsigned packed = (unsigned{c.r} << 16) | (unsigned{c.g} << 8) | unsigned{c.b};
    const Key key{text, pixelSize, packed};
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        TTF_Font* f = font(pixelSize);
        if (!f) return 0;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(f, text.c_str(), c);
        if (!surface) return 0;
        Line line;
        line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        line.width = surface->w;
        line.height = surface->h;
        SDL_FreeSurface(surface);
        if (!line.texture) return 0;
        SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
        it = lines_.emplace(key, line).first;
    }
    Line& line = it->second;
    line.used = true;
    float left = x;
    if (align == Align::Centre) left -= static_cast<float>(line.width) * 0.5f;
    if (align == Align::Right) left -= static_cast<float>(line.width);
    SDL_SetTextureAlphaMod(line.texture, byte(color.a));
    const SDL_Rect dst{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(y)),
                       line.width, line.height};
    SDL_RenderCopy(renderer_, line.texture, nullptr, &dst);
    return line.width;
}

void TextRenderer::endFrame() {
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = lines_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace backend
