#pragma once
// Draws the canvases of the last layout pass (platform/Canvas.h) over the world: images as the
// game's flat vector shapes (data/shapes.json) fitted into their rectangles, or plain
// rectangles, tinted and cut by their fill; labels through the glyph cache; outlines; the
// keyboard focus as a ring around the focused button.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "backend/sdl/Painter.h"
#include "backend/sdl/ShapeBounds.h"
#include "backend/sdl/ShapeTable.h"
#include "backend/sdl/TextRenderer.h"
#include "platform/interface/Canvas.h"
#include "platform/media/Mesh.h"

namespace backend {

struct InterfaceStats {
    int canvases = 0;
    int images = 0;
    int labels = 0;
};

class InterfaceRenderer {
  public:
    InterfaceRenderer(const ShapeTable& shapes, TextRenderer& text)
        : shapes_(shapes), text_(text) {}

    // The whole target of width x height pixels; the canvases were laid out for that size.
    InterfaceStats draw(Painter& painter, int width, int height);

  private:
    void drawItem(const engine::InterfaceItem& item, Painter& painter, InterfaceStats& stats);
    // The image's geometry, shifted by offset pixels, in one colour or the shape's own.
    void drawImage(const engine::Image& image, const engine::RectTransform& rt, engine::Rgba color,
                   bool flat, engine::Vec2 offset, Painter& painter);
    bool findShape(const engine::Image& image, const Shape*& shape);
    void drawRing(const engine::Image& image, const engine::RingShape& ring, const engine::Rect& r,
                  const engine::Affine2& m, engine::Rgba color, Painter& painter);
    void drawPie(const engine::Image& image, const engine::Rect& r, const engine::Affine2& m,
                 float amount, bool round, engine::Rgba color, Painter& painter);
    void clipToScreenBox(const engine::Rect& box, const engine::Affine2& m, const PixelRect* within,
                         Painter& painter) const;
    void drawShape(const Shape& shape, const engine::Rect& box, bool keepAspect,
                   const engine::Affine2& toScreen, engine::Rgba color, bool flat,
                   Painter& painter);
    // The keyboard focus, or (hover) a lighter ring, in the outline of the button's own shape.
    void drawFocus(const engine::Selectable& s, const engine::RectTransform& rt, bool hover,
                   Painter& painter);
    void setClip(const engine::InterfaceItem* item, Painter& painter);
    ScreenPoint screen(const engine::Affine2& toScreen, engine::Vec2 local) const;
    void warnOnce(const std::string& key, const std::string& text);

    const ShapeTable& shapes_;
    TextRenderer& text_;
    float height_ = 0.0f;
    bool clipped_ = false;
    engine::Rect clip_{};
    std::vector<ScreenPoint> points_;
    engine::Mesh ringMesh_;  // kept between rings: its buffers keep their size
    ShapeBounds bounds_;
    std::set<std::string> warned_;
};

}  // namespace backend
