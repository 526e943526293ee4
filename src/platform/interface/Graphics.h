#pragma once
// What an interface object shows: an image (a shape from data/shapes.json or a sprite, tinted,
// optionally filled), a text label (TextLabel.h), and an outline around either.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

enum class GraphicKind { Image, Text };

// Base of images and labels: a colour and whether it takes pointer presses.
class Graphic : public Component {
  public:
    Rgba color{};
    bool raycastTarget = true;  // presses over it stop here (and go to its selectable)

    void describe(FieldVisitor& v) override;

    GraphicKind kind() const { return kind_; }
    // Multiplies color: buttons set it for their normal, highlighted, pressed and disabled looks,
    // toggles to show or hide their mark. Not data.
    Rgba tint{};
    Rgba shownColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }

  protected:
    explicit Graphic(GraphicKind kind) : kind_(kind) {}

  private:
    GraphicKind kind_;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Graphic {
  public:
    Image() : Graphic(GraphicKind::Image) {}

    std::string sprite;  // a sprite of data/sprites, or ""
    std::string shape;   // a shape of data/shapes.json, drawn in place of a sprite when set;
                         // with neither the image is a plain rectangle of its colour
    FillMethod fillMethod = FillMethod::None;
    // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial: the start angle, 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // 0..1
    bool fillClockwise = true;
    bool preserveAspect = false;  // a sprite or shape keeps its proportions inside the rectangle

    void describe(FieldVisitor& v) override;
};

// Draws its object's image or label four more times, offset by the distance, in its colour.
class Outline : public Component {
  public:
    Rgba effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 effectDistance{1.0f, -1.0f};  // canvas units
    bool useGraphicAlpha = true;       // the graphic's alpha multiplies the outline's

    void describe(FieldVisitor& v) override;
};

}  // namespace engine
