/*
 * Turns text into cached textures and places them on an SDL render target. drawInRect() asks
 * label() for a picture; label() looks it up by hash and, on a miss, has compose() lay the lines
 * out in pixels_ and upload the result. Opacity and position are left out of the cache and applied
 * at each draw, so fading or moving text at an unchanged pixel size reuses its texture. open()
 * must succeed before anything is drawn, and endFrame() has to run once a frame, since its counter
 * decides which pictures are dropped.
 */
#include "backend/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/interface/TextFit.h"
#include "platform/storage/Files.h"

namespace backend {

namespace {
constexpr std::uint64_t kKeepFrames = 90;  // a label unseen this long lets its picture go

// Clamping first keeps a colour above 1 from wrapping round in the eight-bit cast. Rounding sends
// 0.5 (127.5) to 128.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(engine::clamp01(v) * 255.0f));
}
// Packs to 0x00RRGGBB and leaves alpha out on purpose: label() keys the fill by this value, so
// labels that differ only in opacity share a picture.
std::uint32_t packRgb(engine::Rgba c) {
    return (std::uint32_t{byte(c.r)} << 16) | (std::uint32_t{byte(c.g)} << 8) | byte(c.b);
}
std::uint32_t packRgba(engine::Rgba c) {
    return (packRgb(c) << 8) | byte(c.a);
}

// The next code point of UTF-8 text; a broken sequence reads as U+FFFD and moves one byte on.
std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
    // Needs i < s.size(). On return i has moved on by at least one byte, which is what ends the
    // loop in linesOf().
    const auto b = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes the lead byte announces, or -1 when the byte cannot
    // start a character.
    const int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // Stops a sequence that would run past the end of the text: with n = 1 on the last byte, i + 1
    // equals s.size() and U+FFFD is returned. For plain ASCII the limit is one higher, so this
    // test lets the last character through.
    if (n < 0 || i + static_cast<std::size_t>(n) >= s.size() + (n == 0 ? 1 : 0)) {
        ++i;
        return n == 0 ? b : 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F for n = 1, 0x0F for 2, 0x07 for 3.
    // For the bytes C3 A9, c starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    std::uint32_t c = n == 0 ? b : b & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
        const auto cont = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((cont >> 6) != 2) {
            // Moves on by one byte, not by n + 1, because the byte that failed may itself begin a
            // good character.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (cont & 0x3F);
    }
    i += static_cast<std::size_t>(n) + 1;
    return c;
}

// The inverse of nextCodepoint(): one to four bytes depending on the size of c. U+FFFD, the mark
// for broken input, takes the three-byte branch.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Covers everything that changes a label's picture. A new property that affects the pixels must be
// mixed in here and also compared in label(), which checks the fields because two labels can share
// a hash.
std::uint64_t hashOf(std::string_view text, int px, bool bold, std::uint32_t rgb,
                     std::uint32_t outline, int dx, int dy, int column) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (char c : text) mix(static_cast<unsigned char>(c));
    mix(static_cast<std::uint64_t>(px) << 1 | (bold ? 1 : 0));
    mix(rgb);
    mix(outline);
    // The casts through 32 bits stop a negative offset from sign-extending: a dy of -1 would
    // otherwise set the upper half as well and wipe out dx.
    mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(dx)) << 32 |
        static_cast<std::uint32_t>(dy));
    mix(static_cast<std::uint64_t>(column));
    return h;
}
}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

std::string TextRenderer::defaultFont() {
    return engine::gameDataDir() + "/fonts/DejaVuSans.ttf";
}

std::string TextRenderer::boldFont() {
    return engine::gameDataDir() + "/fonts/DejaVuSans-Bold.ttf";
}

TextRenderer::~TextRenderer() {
    // The measuring callback set in open() captures this object, so it is taken back before the
    // fonts it uses are closed.
    if (ready()) engine::setTextMeasure(nullptr);
    // Textures belong to the renderer that made them, so this object has to be destroyed before
    // the SDL_Renderer. A label whose composing failed holds a null texture, which SDL only
    // records as an error.
    for (auto& [key, l] : labels_) SDL_DestroyTexture(l.texture);
    for (auto& [key, f] : faces_) {
        if (f->font) TTF_CloseFont(f->font);
        for (auto& [width, font] : f->outlined)
            if (font) TTF_CloseFont(font);
    }
    // Comes last because SDL_ttf's fonts must be closed before the library shuts down.
    if (ttfInit_) TTF_Quit();
}

bool TextRenderer::open(const std::string& fontPath, const std::string& boldPath) {
    // TTF_Init() counts its calls, so it is called once per object to match the single TTF_Quit()
    // in the destructor, even if open() is tried again after a failure.
    if (!ttfInit_) {
        if (TTF_Init() != 0) {
            engine::log().warning(std::string("Text: SDL_ttf failed (") + TTF_GetError() +
                                  "); text is not drawn");
            return false;
        }
        ttfInit_ = true;
    }
    // Opened only to prove that the file is usable; the sizes really needed are opened on demand
    // by face().
    TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 16);
    if (!probe) {
        engine::log().warning("Text: cannot open the font " + fontPath + " (" + TTF_GetError() +
                              "); text is not drawn. It comes with the game's data");
        return false;
    }
    TTF_CloseFont(probe);
    // A non-empty path_ is what ready() tests, so it is set only after the probe has worked.
    // boldPath_ starts as the regular font and is replaced only if the bold file opens too.
    path_ = fontPath;
    boldPath_ = fontPath;
    if (!boldPath.empty()) {
        if (TTF_Font* b = TTF_OpenFont(boldPath.c_str(), 16)) {
            TTF_CloseFont(b);
            boldPath_ = boldPath;
        }
    }
    // Labels are fitted to their boxes with this font's widths.
    engine::setTextMeasure([this](std::string_view line, int px, bool bold) {
        return static_cast<float>(measure(line, px, bold));
    });
    return true;
}

int TextRenderer::measure(std::string_view line, int pixelSize, bool bold) {
    Face* f = face(pixelSize, bold);
    return f && f->font ? lineWidth(*f, std::string(line)) : 0;
}

// Fonts are opened once per pixel size and weight and stay open until the destructor, as
// endFrame() drops pictures but not faces.
TextRenderer::Face* TextRenderer::face(int pixelSize, bool bold) {
    auto& slot = faces_[{pixelSize, bold}];
    if (!slot) {
        slot = std::make_unique<Face>();
        // A failure is remembered too, so it is not retried every frame.
        slot->font = TTF_OpenFont((bold ? boldPath_ : path_).c_str(), pixelSize);
        if (slot->font) {
            TTF_SetFontKerning(slot->font, 1);
            // lineSkip is the step from one line's top to the next, height the extent of a single
            // line; compose() needs both to size a block of lines.
            slot->lineSkip = TTF_FontLineSkip(slot->font);
            slot->height = TTF_FontHeight(slot->font);
        }
    }
    return slot->font ? slot.get() : nullptr;
}

// The outline is a setting of the font object, so setting it on the face's own font would stroke
// the plain text as well. A null result leaves an empty slot, which is tried again the next time a
// label needs this width.
TTF_Font* TextRenderer::outlineFont(Face& f, int pixelSize, bool bold, int width) {
    // SDL_ttf outlines a whole font: one more font object per stroke width.
    TTF_Font*& font = f.outlined[width];
    if (!font) {
        font = TTF_OpenFont((bold ? boldPath_ : path_).c_str(), pixelSize);
        if (font) {
            TTF_SetFontKerning(font, 1);
            TTF_SetFontOutline(font, width);
        }
    }
    return font;
}

int TextRenderer::lineWidth(Face& f, const std::string& line) {
    int w = 0, h = 0;
    // Blank lines and lines SDL_ttf cannot measure count as 0 wide, so they never widen a label.
    if (line.empty() || TTF_SizeUTF8(f.font, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

// The result holds at least one line, so callers may use front(). A trailing newline adds an empty
// line: "a\n" gives "a" and "".
std::vector<std::string> TextRenderer::linesOf(std::string_view text) {
    // Valid UTF-8 only: a broken sequence reads as U+FFFD.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t c = nextCodepoint(text, i);
        if (c == '\n') {
            lines.emplace_back();
            continue;
        }
        appendUtf8(lines.back(), c);
    }
    return lines;
}

bool TextRenderer::compose(Label& l, Face& f, engine::Rgba color, const TextOutline& outline) {
    // SDL_ttf lays out each line (kerning included) and strokes the outline; the lines are then
    // aligned in their column, the fill "over" the stroke in straight alpha, so the edges keep
    // their colour.
    const std::vector<std::string> lines = linesOf(l.text);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, lineWidth(f, line));
    const bool outlined = outline.color.a > 0.0f;
    // The stroke is as wide as the larger offset: dx = 2, dy = -1 gives 2 pixels on all sides. An
    // invisible outline gives 0 and needs no second font.
    const int stroke = outlined ? std::max(std::abs(outline.dx), std::abs(outline.dy)) : 0;
    TTF_Font* strokeFont = stroke > 0 ? outlineFont(f, l.px, l.bold, stroke) : nullptr;
    l.textW = widest;
    // Only the last line counts with its height instead of its skip: three lines with a skip of 20
    // and a height of 18 take 2 * 20 + 18 = 58 pixels.
    l.textH = f.lineSkip * (static_cast<int>(lines.size()) - 1) + f.height;
    // The picture is larger than the text box by the stroke on each side, plus one spare column
    // left and right. originX and originY remember that margin so that drawInRect() can line up
    // the text, not the picture.
    l.w = widest + 2 * stroke + 2;
    l.h = l.textH + 2 * stroke;
    l.originX = stroke + 1;
    l.originY = stroke;
    if (l.w <= 0 || l.h <= 0 || l.w > 8192 || l.h > 8192) return false;
    // Starts fully transparent; assign() reuses the buffer's capacity from earlier labels.
    pixels_.assign(static_cast<std::size_t>(l.w) * static_cast<std::size_t>(l.h) * 4, 0);
    // The fill is composed opaque because drawInRect() applies the colour's alpha to the whole
    // texture. Keeping it here too would fade the text twice.
    engine::Rgba opaque = color;
    opaque.a = 1.0f;
    int lineTop = l.originY;
    for (const std::string& line : lines) {
        if (!line.empty()) {
            const int w = lineWidth(f, line);
            const int x = l.originX + (l.column == 1   ? (widest - w) / 2
                                       : l.column == 2 ? widest - w
                                                       : 0);
            // The stroked rendering is larger by the stroke on each side, so it is moved back by
            // that much to lie centred under the fill. It has to be stamped first, or it would
            // cover the letters.
            if (strokeFont) stamp(l, strokeFont, line, x - stroke, lineTop - stroke, outline.color);
            stamp(l, f.font, line, x, lineTop, opaque);
        }
        // Blank lines move the pen down as well, which keeps the gap they stand for.
        lineTop += f.lineSkip;
    }
    l.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, l.w, l.h);
    if (!l.texture) return false;
    SDL_UpdateTexture(l.texture, nullptr, pixels_.data(), l.w * 4);
    SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
    ++labelsMade_;
    return true;
}

void TextRenderer::stamp(const Label& l, TTF_Font* font, const std::string& line, int x, int top,
                         engine::Rgba c) {
    // Rendered in white so that only the surface's alpha, the glyph coverage, carries information;
    // blendCoverage() supplies the colour.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return;
    ++linesRendered_;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        blendCoverage(l, *argb, x, top, c);
        // The converted copy is a separate surface and is freed here; when no conversion was
        // needed, argb is s itself and must be freed only once, below.
        if (argb != s) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
}

void TextRenderer::blendCoverage(const Label& l, const SDL_Surface& s, int x, int top,
                                 engine::Rgba c) {
    const float cr = c.r, cg = c.g, cb = c.b, ca = c.a;
    for (int gy = 0; gy < s.h; ++gy) {
        const int py = top + gy;
        // Glyphs may reach past the box measured for them, so rows and columns outside the picture
        // are skipped instead of written beyond pixels_.
        if (py < 0 || py >= l.h) continue;
        // The pitch is in bytes and may include padding, so the row is found on a byte pointer
        // before it is read as 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s.pixels) + gy * s.pitch);
        for (int gx = 0; gx < s.w; ++gx) {
            const int px = x + gx;
            if (px < 0 || px >= l.w) continue;
            const float a = static_cast<float>(row[gx] >> 24) / 255.0f * ca;
            // Skipping empty pixels also keeps oa above zero for the division in mixc().
            if (a <= 0.0f) continue;
            std::uint8_t* p = &pixels_[(static_cast<std::size_t>(py) * l.w + px) * 4];
            const float da = p[3] / 255.0f;
            // Straight-alpha "over": white at a = 0.5 on opaque black gives oa = 1 and a colour of
            // 0.5, stored as 128.
            const float oa = a + da * (1.0f - a);
            auto mixc = [&](float src, std::uint8_t dst) {
                return byte((src * a + dst / 255.0f * da * (1.0f - a)) / oa);
            };
            // ARGB8888 in memory on a little-endian machine: B, G, R, A.
            p[0] = mixc(cb, p[0]);
            p[1] = mixc(cg, p[1]);
            p[2] = mixc(cr, p[2]);
            p[3] = byte(oa);
        }
    }
}

TextRenderer::Label* TextRenderer::label(std::string_view text, int px, bool bold,
                                         engine::Rgba color, const TextOutline& outline,
                                         int column) {
    const std::uint32_t rgb = packRgb(color);
    const std::uint32_t out = outline.color.a > 0.0f ? packRgba(outline.color) : 0;
    // Offsets of an invisible outline are zeroed, so that labels that look the same share one
    // entry.
    const int dx = out ? outline.dx : 0, dy = out ? outline.dy : 0;
    const std::uint64_t key = hashOf(text, px, bold, rgb, out, dx, dy, column);
    auto range = labels_.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        Label& l = it->second;
        if (l.text == text && l.px == px && l.bold == bold && l.rgb == rgb && l.outline == out &&
            l.dx == dx && l.dy == dy && l.column == column) {
            // Marks the picture as seen this frame. That covers failed ones too, so a failure is
            // not composed again while the label stays in use.
            l.lastUsed = frame_;
            return l.texture ? &l : nullptr;
        }
    }
    Face* f = face(px, bold);
    if (!f) return nullptr;
    Label l;
    l.text = std::string(text);
    l.px = px;
    l.bold = bold;
    l.rgb = rgb;
    l.outline = out;
    l.dx = dx;
    l.dy = dy;
    l.column = column;
    l.lastUsed = frame_;
    TextOutline o = outline;
    // A black outline with an alpha below half a step, such as 0.001, packs to 0 as well. Removing
    // it here makes the picture agree with a key that says there is none.
    if (!out) o.color.a = 0.0f;
    compose(l, *f, color, o);  // a failure is kept too, so it is not retried every frame
    // References into an unordered_multimap survive later insertions, so the pointer returned
    // stays good until endFrame() erases the entry.
    Label& kept = labels_.emplace(key, std::move(l))->second;
    return kept.texture ? &kept : nullptr;
}

void TextRenderer::drawInRect(std::string_view text, const engine::Rect& rect,
                              const engine::Affine2& toScreen, int targetHeight, float fontSize,
                              engine::TextAlignment alignment, bool bold, engine::Rgba color,
                              const TextOutline& outline) {
    if (!ready() || text.empty() || fontSize <= 0.0f || color.a <= 0.0f) return;
    const float scale = toScreen.scale();
    // The size is rounded to whole target pixels: a fontSize of 12.4 at scale 2 is 24.8 and gives
    // 25. Sizes outside 3 to 1024 are not drawn.
    const int px = static_cast<int>(std::lround(fontSize * scale));
    if (px < 3 || px > 1024) return;
    const int a = static_cast<int>(alignment);
    // The alignment value counts along rows of three: 5 gives column 2 (right) and row 1 (middle).
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    Label* l = label(text, px, bold, color, outline, column);
    if (!l) return;
    // Placed in the rectangle's space (units per pixel k), then mapped to the target.
    const float k = fontSize / static_cast<float>(px);
    const float tw = static_cast<float>(l->textW) * k, th = static_cast<float>(l->textH) * k;
    const float left = column == 0   ? rect.x
                       : column == 1 ? rect.x + (rect.width - tw) * 0.5f
                                     : rect.xMax() - tw;
    // The y axis points up, so the text's top is its larger y. In the middle row, a 40-unit text
    // in a rectangle from 0 to 100 has its top at 70 and its bottom at 30.
    const float top = row == 0   ? rect.yMax()
                      : row == 1 ? rect.y + (rect.height + th) * 0.5f
                                 : rect.y + th;
    const engine::Vec2 origin = toScreen.apply({left, top});  // the text box's top left, y up
    const float H = static_cast<float>(targetHeight);
    // Set before each copy because the texture is shared by uses of the label that differ only in
    // opacity.
    SDL_SetTextureAlphaMod(l->texture, byte(color.a));
    if (toScreen.axisAligned() && toScreen.a > 0.0f && toScreen.d > 0.0f) {
        // Whole pixels when unscaled: the glyphs land on the pixel grid.
        const float sx = k * toScreen.a, sy = k * toScreen.d;
        const float x = origin.x - static_cast<float>(l->originX) * sx;
        const float y = (H - origin.y) - static_cast<float>(l->originY) * sy;
        // sx differs from 1 only by the rounding of px when the transform scales evenly: 24.8 / 25
        // = 0.992 counts as unscaled and the picture is copied pixel for pixel.
        if (std::fabs(sx - 1.0f) < 0.02f && std::fabs(sy - 1.0f) < 0.02f) {
            const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                               l->w, l->h};
            SDL_RenderCopy(renderer_, l->texture, nullptr, &dst);
        } else {
            const SDL_FRect dst{x, y, static_cast<float>(l->w) * sx, static_cast<float>(l->h) * sy};
            SDL_RenderCopyF(renderer_, l->texture, nullptr, &dst);
        }
        return;
    }
    // Turned: the picture about its centre.
    const float w = static_cast<float>(l->w) * k, h = static_cast<float>(l->h) * k;
    // From the text's top left, out to the picture's own corner by the margin, then half its size
    // right and down.
    const engine::Vec2 centreLocal{left - static_cast<float>(l->originX) * k + w * 0.5f,
                                   top + static_cast<float>(l->originY) * k - h * 0.5f};
    const engine::Vec2 c = toScreen.apply(centreLocal);
    // The transform turns anticlockwise with y up, while SDL turns clockwise for positive angles,
    // hence the minus sign in the call. With no centre given, SDL turns dst about its middle.
    const float degrees = std::atan2(toScreen.b, toScreen.a) * 57.29578f;
    const SDL_FRect dst{c.x - w * scale * 0.5f, (H - c.y) - h * scale * 0.5f, w * scale, h * scale};
    SDL_RenderCopyExF(renderer_, l->texture, nullptr, &dst, -degrees, nullptr, SDL_FLIP_NONE);
}

int TextRenderer::draw(std::string_view text, float x, float y, int pixelSize, engine::Rgba color,
                       Align align, bool bold) {
    if (!ready() || text.empty() || pixelSize <= 0) return 0;
    Face* f = face(pixelSize, bold);
    if (!f) return 0;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const std::vector<std::string> lines = linesOf(text);
    const float width = static_cast<float>(lineWidth(*f, lines.front()));
    // The alignment is settled here from the first line's width, so drawInRect() can be given
    // UpperLeft; further lines would start at the same left edge.
    float left = x;
    if (align == Align::Centre) left -= width * 0.5f;
    if (align == Align::Right) left -= width;
    const float lineH = static_cast<float>(f->height);
    // Flips y from down to up: on a target 720 high, y = 10 with a 20-pixel line gives a rectangle
    // from 690 to 710, whose top is again 10 below the edge.
    const engine::Rect r{left, static_cast<float>(h) - y - lineH, width, lineH};
    drawInRect(text, r, engine::Affine2{}, h, static_cast<float>(pixelSize),
               engine::TextAlignment::UpperLeft, bold, color);
    return static_cast<int>(std::lround(width));
}

void TextRenderer::endFrame() {
    ++frame_;
    for (auto it = labels_.begin(); it != labels_.end();) {
        // A picture last used in frame 10 is still kept at frame 100 and goes at 101. erase()
        // returns the next entry, so the loop steps on only when nothing was removed.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace backend
