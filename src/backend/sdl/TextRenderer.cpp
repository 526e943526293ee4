#include "backend/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace backend {

namespace {
constexpr int kPageSize = 1024;
constexpr std::size_t kMaxPages = 6;  // 24 MB of glyphs; past it the cache starts afresh

// Sizes that grow or shrink in an animation share a few cached sizes; the quads are scaled
// to the exact size.
int cachedSize(float px) {
    const int n = static_cast<int>(std::lround(px));
    if (n <= 24) return n;
    if (n <= 64) return (n + 1) / 2 * 2;
    return (n + 2) / 4 * 4;
}

std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(engine::clamp01(v) * 255.0f));
}

// The next code point of UTF-8 text; a broken sequence reads as U+FFFD and moves one byte on.
std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + static_cast<std::size_t>(n) >= s.size() + (n == 0 ? 1 : 0)) {
        ++i;
        return n == 0 ? b : 0xFFFD;
    }
    std::uint32_t c = n == 0 ? b : b & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
        const auto cont = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((cont >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (cont & 0x3F);
    }
    i += static_cast<std::size_t>(n) + 1;
    return c;
}
}  // namespace

struct TextRenderer::Face {
    TTF_Font* font = nullptr;
    int pixelSize = 0;
    float lineSkip = 0.0f;
    std::array<Glyph, 256> latin{};  // the common case without a lookup
    std::unordered_map<std::uint32_t, Glyph> others;
};

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

TextRenderer::~TextRenderer() {
    for (SDL_Texture* t : pages_) SDL_DestroyTexture(t);
    for (auto& [key, f] : faces_)
        if (f->font) TTF_CloseFont(f->font);
    if (ttfInit_) TTF_Quit();
}

bool TextRenderer::open(const std::string& fontPath, const std::string& boldPath) {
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
    TTF_CloseFont(probe);
    path_ = fontPath;
    boldPath_ = fontPath;
    if (!boldPath.empty()) {
        if (TTF_Font* b = TTF_OpenFont(boldPath.c_str(), 16)) {
            TTF_CloseFont(b);
            boldPath_ = boldPath;
        }
    }
    return true;
}

TextRenderer::Face* TextRenderer::face(int pixelSize, bool bold) {
    auto& slot = faces_[{pixelSize, bold}];
    if (!slot) {
        slot = std::make_unique<Face>();
        slot->pixelSize = pixelSize;
        // A failure is remembered too, so it is not retried every frame.
        slot->font = TTF_OpenFont((bold ? boldPath_ : path_).c_str(), pixelSize);
        if (slot->font) slot->lineSkip = static_cast<float>(TTF_FontLineSkip(slot->font));
    }
    return slot->font ? slot.get() : nullptr;
}

void TextRenderer::resetCache() {
    flush();
    for (SDL_Texture* t : pages_) SDL_DestroyTexture(t);
    pages_.clear();
    batches_.clear();
    // Marked, not erased: a caller may hold a reference to the glyph being made.
    for (auto& [key, f] : faces_) {
        for (Glyph& g : f->latin) g = Glyph{};
        for (auto& [c, g] : f->others) g = Glyph{};
    }
    shelfX_ = shelfY_ = shelfH_ = 0;
}

bool TextRenderer::place(int w, int h, int& page, int& x, int& y) {
    if (w > kPageSize || h > kPageSize) return false;
    if (!pages_.empty() && shelfX_ + w > kPageSize) {  // a new shelf
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (pages_.empty() || shelfY_ + h > kPageSize) {  // a new page
        if (pages_.size() >= kMaxPages) resetCache();
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
        if (!t) return false;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // Start transparent: the software renderer does not clear new textures.
        std::vector<std::uint32_t> clear(static_cast<std::size_t>(kPageSize) * kPageSize, 0u);
        SDL_UpdateTexture(t, nullptr, clear.data(), kPageSize * 4);
        pages_.push_back(t);
        batches_.emplace_back();
        ++pagesMade_;
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;  // a pixel apart, so filtering never bleeds
    shelfH_ = std::max(shelfH_, h + 1);
    return true;
}

const TextRenderer::Glyph& TextRenderer::glyph(Face& f, std::uint32_t c) {
    Glyph& g = c < 256 ? f.latin[c] : f.others[c];
    if (g.ready) return g;
    g.ready = true;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f.font, c, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
    g.advance = static_cast<float>(advance);
    if (c == ' ' || c == '\t') return g;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f.font, c, SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    ++glyphsRendered_;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return g;
    int page = -1, x = 0, y = 0;
    if (place(argb->w, argb->h, page, x, y)) {
        const SDL_Rect dst{x, y, argb->w, argb->h};
        SDL_UpdateTexture(pages_[static_cast<std::size_t>(page)], &dst, argb->pixels, argb->pitch);
        g.ready = true;  // again: making room may have reset the cache
        g.page = page;
        g.x = x;
        g.y = y;
        g.w = argb->w;
        g.h = argb->h;
    }
    SDL_FreeSurface(argb);
    return g;
}

float TextRenderer::lineWidth(Face& f, std::string_view line) {
    float w = 0.0f;
    for (std::size_t i = 0; i < line.size();) w += glyph(f, nextCodepoint(line, i)).advance;
    return w;
}

void TextRenderer::drawInRect(std::string_view text, const engine::Rect& rect,
                              const engine::Affine2& toScreen, int targetHeight, float fontSize,
                              engine::TextAlignment alignment, bool bold, engine::Rgba color) {
    if (!ready() || text.empty() || fontSize <= 0.0f || color.a <= 0.0f) return;
    const float scale = toScreen.scale();
    const int px = cachedSize(fontSize * scale);
    if (px < 3 || px > 1024) return;
    Face* f = face(px, bold);
    if (!f) return;
    const float k = fontSize / static_cast<float>(px);  // rectangle units per glyph pixel
    const int a = static_cast<int>(alignment);
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    int lines = 1;
    for (char ch : text) lines += ch == '\n';
    const float lineH = f->lineSkip * k;
    const float blockH = lineH * static_cast<float>(lines);
    float top = row == 0 ? rect.yMax() : row == 1 ? rect.y + (rect.height + blockH) * 0.5f
                                                  : rect.y + blockH;
    const std::uint8_t rgba[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    const float H = static_cast<float>(targetHeight);
    const bool snap = toScreen.axisAligned();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const float w = lineWidth(*f, line) * k;
        float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - w) * 0.5f
                                                     : rect.xMax() - w;
        float y = top;
        if (snap) {
            // Whole target pixels for the line's origin: glyphs land on the pixel grid.
            const engine::Vec2 o = toScreen.apply({x, y});
            const engine::Vec2 r{std::round(o.x), std::round(o.y)};
            x += (r.x - o.x) / toScreen.a;
            y += (r.y - o.y) / toScreen.d;
        }
        for (std::size_t i = 0; i < line.size();) {
            const Glyph& g = glyph(*f, nextCodepoint(line, i));
            if (g.page >= 0) {
                Batch& b = batches_[static_cast<std::size_t>(g.page)];
                const engine::Vec2 corners[4] = {
                    toScreen.apply({x, y}), toScreen.apply({x + static_cast<float>(g.w) * k, y}),
                    toScreen.apply({x + static_cast<float>(g.w) * k, y - static_cast<float>(g.h) * k}),
                    toScreen.apply({x, y - static_cast<float>(g.h) * k})};
                const float u0 = static_cast<float>(g.x) / kPageSize;
                const float v0 = static_cast<float>(g.y) / kPageSize;
                const float u1 = static_cast<float>(g.x + g.w) / kPageSize;
                const float v1 = static_cast<float>(g.y + g.h) / kPageSize;
                const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
                const int base = static_cast<int>(b.xy.size() / 2);
                for (int c = 0; c < 4; ++c) {
                    b.xy.push_back(corners[c].x);
                    b.xy.push_back(H - corners[c].y);
                    b.uv.push_back(uv[c * 2]);
                    b.uv.push_back(uv[c * 2 + 1]);
                    b.rgba.insert(b.rgba.end(), rgba, rgba + 4);
                }
                b.indices.insert(b.indices.end(),
                                 {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            x += g.advance * k;
        }
        top -= lineH;
        start = end + 1;
    }
    flush();
}

int TextRenderer::draw(std::string_view text, float x, float y, int pixelSize, engine::Rgba color,
                       Align align, bool bold) {
    if (!ready() || text.empty() || pixelSize <= 0) return 0;
    Face* f = face(pixelSize, bold);
    if (!f) return 0;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const float width = lineWidth(*f, text);
    float left = x;
    if (align == Align::Centre) left -= width * 0.5f;
    if (align == Align::Right) left -= width;
    const float lineH = f->lineSkip;
    // A rectangle one line tall whose top is at y, in target pixels with y up.
    const engine::Rect r{left, static_cast<float>(h) - y - lineH, width + 1.0f, lineH};
    drawInRect(text, r, engine::Affine2{}, h, lineH, engine::TextAlignment::UpperLeft, bold, color);
    return static_cast<int>(std::lround(width));
}

void TextRenderer::flush() {
    for (std::size_t p = 0; p < batches_.size(); ++p) {
        Batch& b = batches_[p];
        if (b.indices.empty()) continue;
        SDL_RenderGeometryRaw(renderer_, pages_[p], b.xy.data(), 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(b.rgba.data()), 4, b.uv.data(),
                              2 * sizeof(float), static_cast<int>(b.xy.size() / 2),
                              b.indices.data(), static_cast<int>(b.indices.size()), sizeof(int));
        b.xy.clear();
        b.uv.clear();
        b.rgba.clear();
        b.indices.clear();
    }
}

}  // namespace backend
