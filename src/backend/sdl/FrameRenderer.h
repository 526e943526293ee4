#pragma once
// One picture of the running game on an SDL renderer: the world through the camera (in a band of
// the narrowest aspect the levels are made for when the target is taller, bars in the sky's
// colours of its edges), then the interface canvases over the whole target, then a passing notice.
#include <cstdint>
#include <string>
#include <vector>

#include "backend/sdl/BloomEffect.h"
#include "backend/sdl/InterfaceRenderer.h"
#include "backend/sdl/TextRenderer.h"
#include "backend/sdl/WorldRenderer.h"

struct SDL_Renderer;

namespace backend {

// What the window title says about the attempt in progress.
struct AttemptStatus {
    bool inLevel = false;
    int world = 0;
    int level = 0;
    bool tutorial = false;
    float percent = 0.0f;
    int stars = 0;
    bool paused = false;
    bool countdown = false;
    bool victory = false;
    bool gameover = false;

    static AttemptStatus current();
    // "World 1, level 3 · 42 % · ★★" and the like; the scene name outside a level.
    std::string line(const std::string& sceneName) const;
};

class FrameRenderer {
  public:
    FrameRenderer(SDL_Renderer* renderer, const ShapeTable& shapes);

    // False when the font is missing; the frame is then drawn without text.
    bool openFont(const std::string& path) { return text_.open(path); }

    // The world, the canvases (laid out for width x height beforehand: the engine does so each
    // frame) and the notice.
    DrawStats render(int width, int height);
    // The two halves, for the benchmark.
    DrawStats renderWorld(int width, int height);
    InterfaceStats renderInterface(int width, int height);
    const InterfaceStats& interfaceStats() const { return interfaceStats_; }

    // A line shown at the foot of the picture until the real clock passes until (seconds).
    void setNotice(std::string text, double until);

    TextRenderer& text() { return text_; }

  private:
    void drawNotice(int width, int height);
    DrawStats drawWorld(int width, int height);
    engine::Rgba rowColour(int y, int width, engine::Rgba fallback);
    // The world's labels over its picture; top: where the world's band starts (pixels).
    void drawWorldLabels(float top);
    const std::string& recordWord();

    SDL_Renderer* renderer_;
    const ShapeTable& shapes_;
    WorldRenderer world_;
    BloomPass bloom_;
    TextRenderer text_;
    InterfaceRenderer interface_;
    Painter interfacePainter_;  // one for every frame: its buffers keep their size
    InterfaceStats interfaceStats_;
    std::string notice_;
    double noticeUntil_ = 0.0;
    // The bars beside the world's band and when they were last sampled.
    engine::Rgba barTop_{}, barBottom_{};
    std::uint64_t barsSampled_ = 0;
    int barsWidth_ = 0, barsHeight_ = 0;
    std::vector<std::uint32_t> rowPixels_;
    std::string recordLanguage_, recordWord_;
};

}  // namespace backend
