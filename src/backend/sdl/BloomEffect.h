#pragma once
// The camera's bloom, drawn with render targets: the world is drawn into a texture, shown, and a
// copy at a quarter of its size is thresholded, blurred and added back over it. The blur runs on
// the small copy in memory, so it costs the same on the software renderer of screenshots as in a
// window, and a sixteenth of what it would at full size.
#include <SDL_rect.h>

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class BloomEffect;
}

namespace backend {

class BloomPass {
  public:
    BloomPass() = default;
    ~BloomPass();
    BloomPass(const BloomPass&) = delete;
    BloomPass& operator=(const BloomPass&) = delete;

    // The enabled bloom on the main camera, or nullptr.
    static engine::BloomEffect* active();

    // Points drawing at the world texture; false (drawing unchanged) when the renderer has no
    // render targets.
    bool begin(SDL_Renderer* renderer, int width, int height);
    // Shows the world texture on the renderer's own target with the bloom added.
    void end(const engine::BloomEffect& bloom);

    // The bright part of pixels (0xAARRGGBB) at the threshold, blurred in place; public for tests.
    static void brightAndBlur(std::vector<std::uint32_t>& pixels, int width, int height,
                              float threshold, float intensity, int radius, int iterations,
                              std::vector<std::uint32_t>& scratch);

    // Adds the glow, scaled up bilinearly, to a picture of the same format (alpha kept).
    static void addScaled(std::vector<std::uint32_t>& frame, int width, int height,
                          const std::vector<std::uint32_t>& glow, int glowWidth, int glowHeight,
                          std::vector<std::uint32_t>& rows);

  private:
    void release();
    void findLitTiles();
    bool composeInMemory();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* world_ = nullptr;
    SDL_Texture* small_ = nullptr;
    SDL_Texture* glow_ = nullptr;
    SDL_Texture* full_ = nullptr;  // the picture with its glow, composed in memory
    bool software_ = false;
    int width_ = 0;
    int height_ = 0;
    int smallWidth_ = 0;
    int smallHeight_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint32_t> scratch_;
    std::vector<std::uint32_t> frame_;
    std::vector<std::uint32_t> rows_;
    std::vector<SDL_Rect> lit_;
};

}  // namespace backend
