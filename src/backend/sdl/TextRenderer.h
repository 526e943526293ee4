#pragma once
// Text through SDL2_ttf: its layout (kerning included) and its outline stroke. A label's picture
// (its lines, colour and outline) is composed from SDL_ttf's line renderings into one texture
// when its text, size or colours change, and drawn as one copy each frame after that; a label
// that did not change costs no rendering and no allocation.
// Pictures not drawn for a while are let go. Sizes are whole pixels of the target, so text is
// crisp at any drawable size.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace backend {

// Copies of a label drawn behind it in another colour, offset by whole pixels.
struct TextOutline {
    engine::Rgba color{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: none
    int dx = 0;
    int dy = 0;  // pixels, y up
};

class TextRenderer {
  public:
    // The fonts that ship with the game, in the data folder's fonts/ (the running engine's).
    static std::string defaultFont();
    static std::string boldFont();

    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // False (and a warning in the log) when the font cannot be opened; text is then skipped.
    // Without a bold font bold text is drawn in the regular one.
    bool open(const std::string& fontPath, const std::string& boldPath = boldFont());
    bool ready() const { return !path_.empty(); }

    // Draws text (lines split at '\n') inside a rectangle of its own space (y up), mapped to the
    // target by toScreen (pixels, y up) on a target targetHeight pixels tall. fontSize is the
    // line height in the rectangle's units.
    void drawInRect(std::string_view text, const engine::Rect& rect,
                    const engine::Affine2& toScreen, int targetHeight, float fontSize,
                    engine::TextAlignment alignment, bool bold, engine::Rgba color,
                    const TextOutline& outline = {});

    // The width in pixels of one line at a line height of pixelSize (0 without a font).
    int measure(std::string_view line, int pixelSize, bool bold);

    enum class Align { Left, Centre, Right };
    // One line with its top at (x, y) in target pixels, y down. Returns its width.
    int draw(std::string_view text, float x, float y, int pixelSize, engine::Rgba color,
             Align align = Align::Left, bool bold = false);

    // Lets go of label pictures not drawn in the last few calls.
    void endFrame();

    // Counts for tests and benchmarks.
    std::size_t linesRendered() const { return linesRendered_; }
    std::size_t labelTexturesMade() const { return labelsMade_; }

  private:
    struct Face {
        TTF_Font* font = nullptr;
        int lineSkip = 0;
        int height = 0;
        std::map<int, TTF_Font*> outlined;  // the same face stroked, by stroke width
    };
    struct Label {
        std::string text;
        int px = 0;
        bool bold = false;
        std::uint32_t rgb = 0;
        std::uint32_t outline = 0;
        int dx = 0, dy = 0;
        int column = 0;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int originX = 0, originY = 0;  // where the text's own box starts in the picture
        int textW = 0, textH = 0;
        std::uint64_t lastUsed = 0;
    };
    Face* face(int pixelSize, bool bold);
    TTF_Font* outlineFont(Face& f, int pixelSize, bool bold, int width);
    static int lineWidth(Face& f, const std::string& line);
    // The lines of a text, as valid UTF-8.
    static std::vector<std::string> linesOf(std::string_view text);
    Label* label(std::string_view text, int px, bool bold, engine::Rgba color,
                 const TextOutline& outline, int column);
    bool compose(Label& l, Face& f, engine::Rgba color, const TextOutline& outline);
    // One line as SDL_ttf renders it, in colour c with its top left at (x, top) of the picture,
    // "over" what pixels_ holds.
    void stamp(const Label& l, TTF_Font* font, const std::string& line, int x, int top,
               engine::Rgba c);
    void blendCoverage(const Label& l, const SDL_Surface& s, int x, int top, engine::Rgba c);

    SDL_Renderer* renderer_;
    std::string path_;
    std::string boldPath_;
    bool ttfInit_ = false;
    std::map<std::pair<int, bool>, std::unique_ptr<Face>> faces_;
    std::unordered_multimap<std::uint64_t, Label> labels_;
    std::vector<std::uint8_t> pixels_;  // scratch for composing, kept
    std::uint64_t frame_ = 1;
    std::size_t linesRendered_ = 0;
    std::size_t labelsMade_ = 0;
};

}  // namespace backend
