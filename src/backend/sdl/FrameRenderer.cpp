#include "backend/sdl/FrameRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/media/Input.h"
#include "platform/media/Rendering.h"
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
    : renderer_(renderer),
      shapes_(shapes),
      world_(shapes),
      text_(renderer),
      interface_(shapes, text_),
      interfacePainter_(renderer) {}

DrawStats FrameRenderer::renderWorld(int width, int height) {
    const engine::BloomEffect* bloom = BloomPass::active();
    if (!bloom || !bloom_.begin(renderer_, width, height)) return drawWorld(width, height);
    const DrawStats s = drawWorld(width, height);
    bloom_.end(*bloom);
    return s;
}

DrawStats FrameRenderer::drawWorld(int width, int height) {
    const engine::Rect view = engine::Input::worldViewFor(width, height);
    Painter painter(renderer_);
    const bool banded = view.height < static_cast<float>(height);
    if (!banded) {
        const DrawStats s = world_.draw(painter, width, height);
        painter.flush();
        return s;
    }
    // Bars in the sky's colours (or the camera's own), the world in the band between them.
    const int top = height - static_cast<int>(view.yMax());
    const int bandH = static_cast<int>(view.height);
    engine::Rgba barTop = shapes_.skyTop(), barBottom = shapes_.skyBottom();
    if (const engine::Camera* camera =
            engine::Engine::exists() ? engine::Camera::main() : nullptr) {
        if (camera->barTopColor.a > 0.0f) barTop = camera->barTopColor;
        if (camera->barBottomColor.a > 0.0f) barBottom = camera->barBottomColor;
    }
    painter.rect({0, 0}, {static_cast<float>(width), static_cast<float>(top)}, barTop);
    painter.rect({0, static_cast<float>(top + bandH)},
                 {static_cast<float>(width), static_cast<float>(height)}, barBottom);
    painter.flush();
    const SDL_Rect band{0, top, width, bandH};
    SDL_RenderSetViewport(renderer_, &band);
    const DrawStats s = world_.draw(painter, width, bandH);
    painter.flush();
    SDL_RenderSetViewport(renderer_, nullptr);
    return s;
}

InterfaceStats FrameRenderer::renderInterface(int width, int height) {
    interfaceStats_ = interface_.draw(interfacePainter_, width, height);
    interfacePainter_.flush();
    return interfaceStats_;
}

DrawStats FrameRenderer::render(int width, int height) {
    const DrawStats stats = renderWorld(width, height);
    renderInterface(width, height);
    drawNotice(width, height);
    text_.endFrame();
    return stats;
}

void FrameRenderer::setNotice(std::string text, double until) {
    notice_ = std::move(text);
    noticeUntil_ = until;
}

void FrameRenderer::drawNotice(int width, int height) {
    if (notice_.empty() || !text_.ready()) return;
    if (engine::Engine::exists() && engine::Engine::get().realClock() > noticeUntil_) {
        notice_.clear();
        return;
    }
    // On a dark band, so it reads over any sky or cloud.
    const int size = std::max(14, height / 28);
    const float w = static_cast<float>(width);
    const float y = static_cast<float>(height) - static_cast<float>(size) * 2.6f;
    Painter painter(renderer_);
    painter.rect({w * 0.2f, y - static_cast<float>(size) * 0.4f},
                 {w * 0.8f, y + static_cast<float>(size) * 1.6f}, {0.05f, 0.05f, 0.1f, 0.75f});
    painter.flush();
    text_.draw(notice_, w * 0.5f, y, size, {1.0f, 1.0f, 1.0f, 1.0f}, TextRenderer::Align::Centre);
}

}  // namespace backend
