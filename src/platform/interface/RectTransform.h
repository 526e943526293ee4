#pragma once
// The rectangle of an interface object, resolved against its parent's rectangle by the layout
// pass (Canvas.h) once per frame, before input and before drawing.
//
// Canvas units, y up. The parent's rectangle gives two anchor points (anchorMin and anchorMax as
// fractions of it); the rectangle spans them plus sizeDelta, and its pivot (a fraction of its own
// size) sits at the anchors' point for the pivot plus anchoredPosition. The object's Transform
// gives the rectangle's scale (localScale) and rotation (localRotation, degrees, about the
// pivot); its localPosition is not used inside a canvas.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

// p' = (a x + c y + tx, b x + d y + ty)
struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;  // this after o
    Affine2 inverse() const;
    // The mean length a unit takes: what a font size is multiplied by.
    float scale() const;
    bool axisAligned() const { return b == 0.0f && c == 0.0f; }
    static Affine2 trs(Vec2 translation, float degrees, Vec2 scale);
};

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100.0f, 100.0f};

    void describe(FieldVisitor& v) override;

    // Results of the last layout pass ------------------------------------------------------
    // The rectangle in its own space: the pivot at the origin.
    const Rect& rect() const { return rect_; }
    // Own space to screen pixels (origin bottom left, y up).
    const Affine2& localToScreen() const { return toScreen_; }
    Vec2 toScreen(Vec2 local) const { return toScreen_.apply(local); }
    Vec2 toLocal(Vec2 screen) const { return toScreen_.inverse().apply(screen); }
    bool containsScreenPoint(Vec2 screen) const { return rect_.contains(toLocal(screen)); }
    // Bottom left, top left, top right, bottom right, in screen pixels.
    void screenCorners(Vec2 out[4]) const;
    // The axis-aligned bounds of the corners in screen pixels.
    Rect screenBounds() const;
    // False until a layout pass has reached it (and for an object outside every canvas).
    bool laidOut() const { return laidOut_; }
    // The anchored position the last pass used: code that moves the rectangle between passes
    // can tell how far it has moved since.
    Vec2 resolvedAnchoredPosition() const { return resolvedAt_; }

    // Sets the rectangle from the parent's (canvas units); the layout pass calls it.
    void resolve(const Rect& parentRect, const Affine2& parentToScreen);
    // A canvas root: the whole screen, scale canvas units to pixels.
    void resolveRoot(Vec2 screenPixels, float scale);

  private:
    Rect rect_{};
    Affine2 toScreen_{};
    Vec2 resolvedAt_{};
    bool laidOut_ = false;
};

}  // namespace engine
