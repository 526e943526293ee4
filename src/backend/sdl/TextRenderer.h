#pragma once
// Lines of text through SDL2_ttf, with the rendered lines cached by text, size and colour so a
// label that does not change costs one texture copy per frame.
#include <map>
#include <string>
#include <tuple>

#include "platform/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace backend {

class TextRenderer {
  public:
    // The Debian font every install of the game pulls in.
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // False (and a warning in the log) when the font cannot be opened; text is then skipped.
    bool open(const std::string& fontPath);
    bool ready() const { return !path_.empty(); }

    enum class Align { Left, Centre, Right };
    // Draws one line with its top at y (pixels, y down). Returns its width in pixels.
    int draw(const std::string& text, float x, float y, int pixelSize, engine::Rgba color,
             Align align = Align::Left);
    // Drops cached lines not drawn since the last call, so changing labels do not pile up.
    void endFrame();

  private:
    TTF_Font* font(int pixelSize);
    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool used = true;
    };
    using Key = std::tuple<std::string, int, unsigned>;
    SDL_Renderer* renderer_;
    std::string path_;
    bool ttfInit_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, Line> lines_;
};

}  // namespace backend
