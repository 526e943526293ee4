// Text in the browser: the canvas's own text drawing in the shipped font, laid out as the desktop
// lays out its labels (lines, alignment in the rectangle, an outline copy offset in pixels).
#include <emscripten.h>

#include <cmath>
#include <string>

#include "backend/sdl/Painter.h"
#include "backend/sdl/TextRenderer.h"

// clang-format off
EM_JS(void, tb_text, (const char* text, int length, float x, float y, float w, float h,
                      float degrees, int px, int column, int row, int bold, int rgba,
                      int outline, int dx, int dy), {
    Module.tamberloCanvas.text(UTF8ToString(text, length), x, y, w, h, degrees, px, column, row,
                               bold, rgba, outline, dx, dy);
});
EM_JS(int, tb_text_width, (const char* text, int length, int px, int bold), {
    return Module.tamberloCanvas.textWidth(UTF8ToString(text, length), px, bold);
});
// clang-format on

namespace backend {

namespace {
int packed(engine::Rgba c) {
    return static_cast<int>(static_cast<unsigned>(colorByte(c.r)) << 24 |
                            static_cast<unsigned>(colorByte(c.g)) << 16 |
                            static_cast<unsigned>(colorByte(c.b)) << 8 | colorByte(c.a));
}
}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}
TextRenderer::~TextRenderer() = default;

// The page loads the same two fonts from beside itself.
std::string TextRenderer::defaultFont() {
    return "DejaVuSans.ttf";
}
std::string TextRenderer::boldFont() {
    return "DejaVuSans-Bold.ttf";
}

// The page loads the font; the paths only say that text is wanted.
bool TextRenderer::open(const std::string& fontPath, const std::string& boldPath) {
    path_ = fontPath;
    boldPath_ = boldPath;
    return true;
}

void TextRenderer::drawInRect(std::string_view text, const engine::Rect& rect,
                              const engine::Affine2& toScreen, int targetHeight, float fontSize,
                              engine::TextAlignment alignment, bool bold, engine::Rgba color,
                              const TextOutline& outline) {
    if (!ready() || text.empty() || fontSize <= 0.0f || color.a <= 0.0f) return;
    const float scale = toScreen.scale();
    const int px = static_cast<int>(std::lround(fontSize * scale));
    if (px < 3 || px > 1024) return;
    const int a = static_cast<int>(alignment);
    // The rectangle on the target (y down) by its centre, its size and its turn.
    const engine::Vec2 c = toScreen.apply(rect.center());
    const float degrees = std::atan2(toScreen.b, toScreen.a) * 57.29578f;
    const float H = static_cast<float>(targetHeight);
    ++labelsMade_;
    tb_text(text.data(), static_cast<int>(text.size()), c.x, H - c.y, rect.width * scale,
            rect.height * scale, degrees, px, a % 3, a / 3, bold ? 1 : 0, packed(color),
            outline.color.a > 0.0f ? packed(outline.color) : 0, outline.dx, outline.dy);
}

int TextRenderer::draw(std::string_view text, float x, float y, int pixelSize, engine::Rgba color,
                       Align align, bool bold) {
    if (!ready() || text.empty() || pixelSize <= 0) return 0;
    const int width = tb_text_width(text.data(), static_cast<int>(text.size()), pixelSize, bold);
    float left = x;
    if (align == Align::Centre) left -= static_cast<float>(width) * 0.5f;
    if (align == Align::Right) left -= static_cast<float>(width);
    const float h = static_cast<float>(pixelSize) * 1.2f;
    tb_text(text.data(), static_cast<int>(text.size()), left + static_cast<float>(width) * 0.5f,
            y + h * 0.5f, static_cast<float>(width), h, 0.0f, pixelSize, 1, 1, bold ? 1 : 0,
            packed(color), 0, 0, 0);
    return width;
}

void TextRenderer::endFrame() {
    ++frame_;
}

}  // namespace backend
