#pragma once
// Text through SDL2_ttf from a glyph cache: each glyph of each pixel size is rendered once into
// an atlas page (a texture), and a label is a batch of textured quads from it, tinted by vertex
// colour. Nothing is rendered or allocated per label per frame once its glyphs are cached.
// Sizes are whole pixels of the target, so text is crisp at any drawable size.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace backend {

class TextRenderer {
  public:
    // The Debian fonts every install of the game pulls in (fonts-dejavu-core).
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // False (and a warning in the log) when the font cannot be opened; text is then skipped.
    // Without a bold font bold text is drawn in the regular one.
    bool open(const std::string& fontPath, const std::string& boldPath = kBoldFont);
    bool ready() const { return !path_.empty(); }

    // Draws text (lines split at '\n') inside a rectangle of its own space (y up), mapped to the
    // target by toScreen (pixels, y up) on a target targetHeight pixels tall. fontSize is the
    // line height in the rectangle's units.
    void drawInRect(std::string_view text, const engine::Rect& rect,
                    const engine::Affine2& toScreen, int targetHeight, float fontSize,
                    engine::TextAlignment alignment, bool bold, engine::Rgba color);

    enum class Align { Left, Centre, Right };
    // One line with its top at (x, y) in target pixels, y down. Returns its width.
    int draw(std::string_view text, float x, float y, int pixelSize, engine::Rgba color,
             Align align = Align::Left, bool bold = false);

    // Counts for tests and benchmarks: glyph renders and atlas pages made so far.
    std::size_t glyphsRendered() const { return glyphsRendered_; }
    std::size_t pagesMade() const { return pagesMade_; }

  private:
    struct Glyph {
        bool ready = false;
        int page = -1;  // -1: nothing to draw (a space)
        int x = 0, y = 0, w = 0, h = 0;
        float advance = 0.0f;
    };
    struct Face;
    Face* face(int pixelSize, bool bold);
    const Glyph& glyph(Face& f, std::uint32_t codepoint);
    bool place(int w, int h, int& page, int& x, int& y);
    // Forgets every cached glyph and page (when too many sizes have filled the pages).
    void resetCache();
    float lineWidth(Face& f, std::string_view line);
    void flush();

    SDL_Renderer* renderer_;
    std::string path_;
    std::string boldPath_;
    bool ttfInit_ = false;
    std::map<std::pair<int, bool>, std::unique_ptr<Face>> faces_;
    std::vector<SDL_Texture*> pages_;
    // Shelf packing into the last page.
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    struct Batch {
        std::vector<float> xy;
        std::vector<float> uv;
        std::vector<std::uint8_t> rgba;
        std::vector<int> indices;
    };
    std::vector<Batch> batches_;  // one per page, drawn and emptied by flush()
    std::size_t glyphsRendered_ = 0;
    std::size_t pagesMade_ = 0;
};

}  // namespace backend
