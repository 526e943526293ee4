/*
 * Turns anchors, pivot and size into a rectangle in its own space plus a map from there to screen
 * pixels. A canvas root starts the chain with a plain scale, and each child multiplies its
 * parent's map by its own placement, so a parent must be resolved before its children. Corners,
 * bounds and point tests read these stored results and are only as fresh as the last pass.
 */
#include "platform/interface/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/scene/Fields.h"

namespace engine {

Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::inverse() const {
    const float det = a * d - b * c;
    if (det == 0.0f) return {0, 0, 0, 0, 0, 0};  // a collapsed rectangle contains nothing
    const float i = 1.0f / det;
    // The translation is undone through the inverted axes: scale 2 with offset 10 gives 0.5 and
    // -5, so 14 maps back to 2.
    const float na = d * i, nb = -b * i, nc = -c * i, nd = a * i;
    return {na, nb, nc, nd, -(na * tx + nc * ty), -(nb * tx + nd * ty)};
}

float Affine2::scale() const {
    // The determinant is an area factor, so a stretch of 2 by 8 gives 4; fabs keeps mirrored
    // rectangles valid.
    return std::sqrt(std::fabs(a * d - b * c));
}

Affine2 Affine2::trs(Vec2 t, float degrees, Vec2 s) {
    if (degrees == 0.0f) return {s.x, 0.0f, 0.0f, s.y, t.x, t.y};
    const float r = degToRad(degrees);
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

void RectTransform::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("anchorMin", anchorMin);
    v.field("anchorMax", anchorMax);
    v.field("pivot", pivot);
    v.field("anchoredPosition", anchoredPosition);
    v.field("sizeDelta", sizeDelta);
}

// With a parent spanning 0 to 1000, anchors 0 and 1, sizeDelta -200 and pivot 0.5, the size is
// 800, the pivot lands at 500 and rect_ runs from -400 to 400. Keeping the pivot at the origin
// makes rotation and scale turn about it.
void RectTransform::resolve(const Rect& parent, const Affine2& parentToScreen) {
    const Vec2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vec2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    const Vec2 size = hi - lo + sizeDelta;
    const Vec2 at{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
                  lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    const Transform& t = transform();
    toScreen_ =
        parentToScreen * Affine2::trs(at, t.localRotation, {t.localScale.x, t.localScale.y});
    resolvedAt_ = anchoredPosition;
    laidOut_ = true;
}

void RectTransform::resolveRoot(Vec2 screen, float scale) {
    rect_ = {0.0f, 0.0f, screen.x / scale, screen.y / scale};
    toScreen_ = {scale, 0.0f, 0.0f, scale, 0.0f, 0.0f};
    laidOut_ = true;
}

void RectTransform::screenCorners(Vec2 out[4]) const {
    out[0] = toScreen_.apply({rect_.x, rect_.y});
    out[1] = toScreen_.apply({rect_.x, rect_.yMax()});
    out[2] = toScreen_.apply({rect_.xMax(), rect_.yMax()});
    out[3] = toScreen_.apply({rect_.xMax(), rect_.y});
}

Rect RectTransform::screenBounds() const {
    Vec2 c[4];
    screenCorners(c);
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::fromMinMax(lo, hi);
}

}  // namespace engine
