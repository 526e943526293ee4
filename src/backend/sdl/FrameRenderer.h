#pragma once
// One picture of the running game on an SDL renderer: the scene through the camera, then the
// status line of the attempt (level, percent, stars) and the pause and countdown notes, which
// stand in until the in-game canvases draw their own.
#include <string>

#include "backend/sdl/TextRenderer.h"
#include "backend/sdl/WorldRenderer.h"

struct SDL_Renderer;

namespace backend {

// What the window title and the status line say about the attempt in progress.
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

    // Seconds left of a resume countdown, or a negative value for none.
    DrawStats render(int width, int height, float countdownLeft = -1.0f);

  private:
    void drawStatus(int width, int height, float countdownLeft);

    SDL_Renderer* renderer_;
    WorldRenderer world_;
    TextRenderer text_;
};

}  // namespace backend
