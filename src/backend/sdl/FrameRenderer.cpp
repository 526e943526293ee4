/*
 * Draws a frame in layers, each over the one before: the world, the interface canvases, then a
 * passing notice. The world goes through the bloom pass when one is active and, on a target taller
 * than its view, into a band with bars above and below. Bar colours are read back from the drawn
 * band and kept between frames, as is the translated word for the labels. The attempt's status is
 * copied from the static score state and turned into a line of text separately from the drawing.
 */
#include "backend/sdl/FrameRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/media/Input.h"
#include "platform/media/Rendering.h"
#include "platform/storage/Localization.h"
#include "progression/Level.h"
#include "progression/Scorekeeping.h"

namespace backend {

AttemptStatus AttemptStatus::current() {
    AttemptStatus s;
    // Without a level the defaults stand, and inLevel being false makes line() return the scene
    // name.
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
    // Rounded down, so 99.9 shows as 99 and 100 appears only once it is reached; negative values
    // show as 0.
    out << " \u00b7 " << static_cast<int>(std::floor(std::max(0.0f, percent))) << " %";
    out << " \u00b7 ";
    // At least three places are shown: 2 stars give two filled and one hollow, 4 give four filled.
    for (int i = 0; i < std::max(3, stars); ++i) out << (i < stars ? "\u2605" : "\u2606");
    if (victory)
        out << " \u00b7 won";
    else if (gameover)
        out << " \u00b7 game over";
    else if (paused)
        out << " \u00b7 paused";
    return out.str();
}

// text_ is declared before interface_ in the class, so it is already built when interface_
// receives it; keep that order.
FrameRenderer::FrameRenderer(SDL_Renderer* renderer, const ShapeTable& shapes)
    : renderer_(renderer),
      shapes_(shapes),
      world_(shapes),
      text_(renderer),
      interface_(shapes, text_),
      interfacePainter_(renderer) {}

DrawStats FrameRenderer::renderWorld(int width, int height) {
    const engine::BloomEffect* bloom = BloomPass::active();
    // end() is reached only after a begin() that succeeded; otherwise the world is drawn straight
    // to the target.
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
        drawWorldLabels(0.0f);
        return s;
    }
    // The world in its band, then bars in the colours of the band's own edges (the scene's sky
    // above, its ground below), so a tall window shows more of the same sky and ground.
    const int top = height - static_cast<int>(view.yMax());
    // The view is measured from the bottom and SDL from the top: at height 2000, a view from 500
    // to 1500 gives top 500 and bandH 1000, with the lower bar starting at 1500.
    const int bandH = static_cast<int>(view.height);
    const SDL_Rect band{0, top, width, bandH};
    SDL_RenderSetViewport(renderer_, &band);
    const DrawStats s = world_.draw(painter, width, bandH);
    // Flushed while the band's viewport is still set, and before the edge rows are read back.
    painter.flush();
    SDL_RenderSetViewport(renderer_, nullptr);
    // Read back only now and then: a read stalls the renderer, and the edges change slowly.
    if (barsSampled_ % 15 == 0 || barsWidth_ != width || barsHeight_ != height) {
        // The band's own first and last rows are sampled, before labels are drawn over them.
        barTop_ = rowColour(top, width, shapes_.skyTop());
        barBottom_ = rowColour(top + bandH - 1, width, shapes_.skyBottom());
        barsWidth_ = width;
        barsHeight_ = height;
    }
    ++barsSampled_;
    // A camera may name its own bar colours (the splash's night sky and water).
    engine::Rgba barTop = barTop_, barBottom = barBottom_;
    if (const engine::Camera* camera =
            engine::Engine::exists() ? engine::Camera::main() : nullptr) {
        // An alpha of 0 means the camera names no colour. Only the local copies change, so the
        // sampled colours survive for later frames.
        if (camera->barTopColor.a > 0.0f) barTop = camera->barTopColor;
        if (camera->barBottomColor.a > 0.0f) barBottom = camera->barBottomColor;
    }
    painter.rect({0, 0}, {static_cast<float>(width), static_cast<float>(top)}, barTop);
    painter.rect({0, static_cast<float>(top + bandH)},
                 {static_cast<float>(width), static_cast<float>(height)}, barBottom);
    painter.flush();
    drawWorldLabels(static_cast<float>(top));
    return s;
}

void FrameRenderer::drawWorldLabels(float top) {
    if (world_.labels().empty()) return;
    const std::string& word = recordWord();
    // Label positions count from the top of the world's picture, so top moves them into the band;
    // half the pixel size centres the word vertically on its point.
    for (const WorldLabel& l : world_.labels())
        text_.draw(word, l.at.x, top + l.at.y - l.pixelSize * 0.5f,
                   static_cast<int>(std::lround(l.pixelSize)), l.color, TextRenderer::Align::Left,
                   true);
}

const std::string& FrameRenderer::recordWord() {
    // Looked up again when the language changes.
    const std::string language = engine::localization().language();
    if (language != recordLanguage_) {
        recordLanguage_ = language;
        recordWord_ = engine::localization().get("Record");
    }
    return recordWord_;
}

engine::Rgba FrameRenderer::rowColour(int y, int width, engine::Rgba fallback) {
    rowPixels_.resize(static_cast<std::size_t>(std::max(width, 1)));
    const SDL_Rect row{0, y, width, 1};
    if (SDL_RenderReadPixels(renderer_, &row, SDL_PIXELFORMAT_ARGB8888, rowPixels_.data(),
                             width * 4) != 0)
        return fallback;
    // The colour most of the row shows: a tree or a runner at the edge does not tint the bar.
    std::uint32_t best = 0;
    int bestCount = 0;
    std::unordered_map<std::uint32_t, int> counts;
    // Every fourth pixel is enough for a majority: a row 1280 wide gives 320 samples. On a tie,
    // the colour that reached the count first stays.
    for (int x = 0; x < width; x += 4) {
        const std::uint32_t c = rowPixels_[static_cast<std::size_t>(x)] & 0xffffffu;
        if (const int n = ++counts[c]; n > bestCount) {
            bestCount = n;
            best = c;
        }
    }
    if (bestCount == 0) return fallback;
    // For 0x336699, a shift of 16 leaves 0x33, which is 51 / 255 = 0.2 for red.
    auto channel = [&](int shift) { return static_cast<float>((best >> shift) & 0xffu) / 255.0f; };
    return {channel(16), channel(8), channel(0), 1.0f};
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
    // Expiry is checked only while an engine exists, since its real clock is what noticeUntil_ is
    // compared with.
    if (engine::Engine::exists() && engine::Engine::get().realClock() > noticeUntil_) {
        notice_.clear();
        return;
    }
    // On a dark band, so it reads over any sky or cloud.
    const int size = std::max(14, height / 28);
    const float w = static_cast<float>(width);
    const float y = static_cast<float>(height) - static_cast<float>(size) * 2.6f;
    Painter painter(renderer_);
    // At height 720 the text size is 25 and y is 655, so the band runs from 645 to 695, across the
    // middle 60 % of the width.
    painter.rect({w * 0.2f, y - static_cast<float>(size) * 0.4f},
                 {w * 0.8f, y + static_cast<float>(size) * 1.6f}, {0.05f, 0.05f, 0.1f, 0.75f});
    // Flushed before the text is drawn, so the band lies under the words.
    painter.flush();
    text_.draw(notice_, w * 0.5f, y, size, {1.0f, 1.0f, 1.0f, 1.0f}, TextRenderer::Align::Centre);
}

}  // namespace backend
