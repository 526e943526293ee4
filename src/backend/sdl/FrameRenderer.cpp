#include "backend/sdl/FrameRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/Engine.h"
#include "progression/Level.h"
#include "progression/Scorekeeping.h"

namespace backend {

AttemptStatus AttemptStatus::current() {
    AttemptStatus s;
    if (!Scorekeeping::Instance() || !Scorekeeping::currentLevel) return s;
    const Level& level = *Scorekeeping::currentLevel;
    s.inLevel = true;
    s.world = level.worldNumber;
    s.level = level.levelNumber;
    s.tutorial = Scorekeeping::tutorialLevel;
    s.percent = Scorekeeping::percent;
    s.stars = Scorekeeping::stars;
    s.paused = Scorekeeping::paused;
    s.countdown = Scorekeeping::countdown;
    s.victory = Scorekeeping::victory;
    s.gameover = Scorekeeping::gameover;
    return s;
}

std::string AttemptStatus::line(const std::string& sceneName) const {
    if (!inLevel) return sceneName;
    std::ostringstream out;
    if (tutorial)
        out << "Tutorial";
    else
        out << "World " << world << ", level " << level;
    out << " \u00b7 " << static_cast<int>(std::floor(std::max(0.0f, percent))) << " %";
    out << " \u00b7 ";
    for (int i = 0; i < std::max(3, stars); ++i) out << (i < stars ? "\u2605" : "\u2606");
    if (victory)
        out << " \u00b7 won";
    else if (gameover)
        out << " \u00b7 game over";
    else if (paused)
        out << " \u00b7 paused";
    return out.str();
}

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, const ShapeTable& shapes)
    : renderer_(renderer), world_(shapes), text_(renderer) {}

DrawStats FrameRenderer::render(int width, int height, float countdownLeft) {
    DrawStats stats;
    {
        Painter painter(renderer_);
        stats = world_.draw(painter, width, height);
        painter.flush();
    }
    drawStatus(width, height, countdownLeft);
    text_.endFrame();
    return stats;
}

void FrameRenderer::drawStatus(int width, int height, float countdownLeft) {
    if (!text_.ready()) return;
    const int size = std::max(12, height / 30);
    const engine::Rgba ink{1.0f, 1.0f, 1.0f, 0.95f};
    const engine::Rgba shadow{0.0f, 0.0f, 0.0f, 0.55f};
    const float margin = static_cast<float>(size) * 0.6f;
    const std::string scene = engine::Engine::exists() && engine::Engine::get().activeScene()
                                  ? engine::Engine::get().activeScene()->name
                                  : std::string();
    const AttemptStatus status = AttemptStatus::current();
    const std::string line = status.line(scene);
    text_.draw(line, margin + 2, margin + 2, size, shadow);
    text_.draw(line, margin, margin, size, ink);

    const float cx = static_cast<float>(width) * 0.5f;
    const float cy = static_cast<float>(height) * 0.4f;
    if (countdownLeft >= 0.0f) {
        const std::string n = std::to_string(static_cast<int>(std::ceil(countdownLeft)));
        text_.draw(n, cx + 3, cy + 3, size * 4, shadow, TextRenderer::Align::Centre);
        text_.draw(n, cx, cy, size * 4, ink, TextRenderer::Align::Centre);
    } else if (status.paused) {
        text_.draw("Paused", cx + 3, cy + 3, size * 2, shadow, TextRenderer::Align::Centre);
        text_.draw("Paused", cx, cy, size * 2, ink, TextRenderer::Align::Centre);
        text_.draw("Escape to play on", cx, cy + static_cast<float>(size) * 2.6f, size, ink,
                   TextRenderer::Align::Centre);
    }
}

}  // namespace backend
