/*
 * Walks the canvases of the current interface frame and turns each item into painter triangles or
 * text. Layout coordinates run upwards from the bottom while the painter's run downwards, so
 * points pass through screen(), which needs the height_ that draw() stores first. An item goes
 * from setClip() to drawItem(), and an image then becomes a ring, a pie, a plain rectangle or a
 * table shape. The painter queues geometry, so it is flushed wherever the clip changes or text has
 * to land on top. points_ and ringMesh_ are scratch buffers refilled by each user.
 */
#include "backend/sdl/InterfaceRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/interface/EventSystem.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/TextFit.h"
#include "platform/interface/TextLabel.h"

namespace backend {

using engine::Affine2;
using engine::Rect;
using engine::Rgba;
using engine::Vec2;

namespace {
constexpr float kTwoPi = 6.2831855f;

// Tints one colour by another; the alphas multiply too, so two half-transparent colours give a
// quarter.
Rgba times(Rgba a, Rgba b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The offset goes onto the finished transform's translation, so it counts in screen pixels and is
// neither scaled nor turned by the matrix.
Affine2 shifted(const Affine2& m, Vec2 pixels) {
    Affine2 out = m;
    out.tx += pixels.x;
    out.ty += pixels.y;
    return out;
}

// The part of the rectangle a horizontal or vertical fill shows.
Rect filledPart(const Rect& r, engine::FillMethod method, int origin, float amount) {
    amount = engine::clamp01(amount);
    Rect out = r;
    // Origin 1 keeps the far edge fixed and anything else the near one. With x 100, width 200 and
    // amount 0.25, origin 0 shows 100 to 150 and origin 1 shows 250 to 300.
    if (method == engine::FillMethod::Horizontal) {
        out.width = r.width * amount;
        if (origin == 1) out.x = r.xMax() - out.width;
    } else if (method == engine::FillMethod::Vertical) {
        out.height = r.height * amount;
        if (origin == 1) out.y = r.yMax() - out.height;
    }
    return out;
}
}  // namespace

// Flips y against the target's height: at height 720 a point at y 700 lands on row 20.
ScreenPoint InterfaceRenderer::screen(const Affine2& m, Vec2 local) const {
    const Vec2 p = m.apply(local);
    return {p.x, height_ - p.y};
}

void InterfaceRenderer::warnOnce(const std::string& key, const std::string& text) {
    // insert() reports true only the first time a key is seen, and the set lives as long as the
    // renderer, so a missing shape does not fill the log every frame.
    if (warned_.insert(key).second) engine::log().warning(text);
}

// Brings the painter's clip in line with the item's; a null item means no clip.
void InterfaceRenderer::setClip(const engine::InterfaceItem* item, Painter& painter) {
    const bool want = item && item->clipped;
    // clip_ keeps its old value while clipping is off, so it is compared only when a clip is
    // wanted.
    if (want == clipped_ && (!want || item->clip == clip_)) return;
    // Geometry queued so far belongs to the old clip and has to go out before the clip changes.
    painter.flush();
    clipped_ = want;
    if (!want) {
        painter.setClip(nullptr);
        return;
    }
    clip_ = item->clip;
    // The top edge in layout space becomes the pixel rectangle's y: at height 720 a clip with y
    // 100 and height 50 has yMax 150 and starts at row 570.
    const PixelRect r{
        static_cast<int>(std::floor(clip_.x)), static_cast<int>(std::floor(height_ - clip_.yMax())),
        static_cast<int>(std::ceil(clip_.width)), static_cast<int>(std::ceil(clip_.height))};
    painter.setClip(&r);
}

InterfaceStats InterfaceRenderer::draw(Painter& painter, int width, int height) {
    (void)width;
    InterfaceStats stats;
    // Set before anything is drawn, since screen() and setClip() both flip y with it.
    height_ = static_cast<float>(height);
    const engine::InterfaceFrame& f = engine::interfaceFrame();
    const engine::EventSystem& events = engine::eventSystem();
    // Stays null while the focus is not to be shown, and then no selectable below matches it.
    const engine::Selectable* focus = events.focusVisible() ? events.selected() : nullptr;
    for (const engine::InterfaceCanvasRange& c : f.canvases) {
        ++stats.canvases;
        for (std::size_t i = c.first; i < c.first + c.count; ++i) {
            setClip(&f.items[i], painter);
            drawItem(f.items[i], painter, stats);
        }
        // Focus rings reach outside their button, so they are drawn unclipped. This also leaves
        // clipping off when the canvas ends.
        setClip(nullptr, painter);
        // The rings come after the canvas's own items, so they lie over these but under the
        // canvases that follow.
        for (const engine::InterfaceSelectable& s : f.selectables) {
            if (s.canvas != c.canvas || s.alpha <= 0.01f) continue;
            // Focus wins over hover, so a selectable that has both gets one ring, the stronger
            // one.
            const bool focused = s.selectable == focus;
            const bool hovered =
                !focused && s.selectable->currentState() == engine::Selectable::State::Highlighted;
            if (!focused && !hovered) continue;
            if (auto* rt = s.selectable->getComponent<engine::RectTransform>())
                drawFocus(*s.selectable, *rt, hovered, painter);
        }
    }
    // Sends out what the last canvas left queued.
    painter.flush();
    return stats;
}

// Draws one image or label with its outline, which always lies beneath it. A graphic whose final
// alpha is zero is skipped together with its outline and is not counted.
void InterfaceRenderer::drawItem(const engine::InterfaceItem& item, Painter& painter,
                                 InterfaceStats& stats) {
    engine::Graphic& g = *item.graphic;
    Rgba color = g.shownColor();
    color.a *= item.alpha;
    if (color.a <= 0.0f) return;
    const engine::RectTransform& rt = *item.rect;
    const engine::Outline* outline = item.outline;
    Rgba outlineColor{};
    if (outline) {
        outlineColor = outline->effectColor;
        // The outline fades with the item and, if asked, with the graphic: effect alpha 0.5, item
        // alpha 0.8 and graphic alpha 0.5 give 0.2.
        outlineColor.a *= item.alpha * (outline->useGraphicAlpha ? g.shownColor().a : 1.0f);
    }
    // Transformed as a direction, without the translation, so the distance grows and turns with
    // the item and comes out in screen pixels.
    const Vec2 d = outline ? rt.localToScreen().applyVector(outline->effectDistance) : Vec2{};
    // The outline is four copies, one pushed towards each diagonal.
    const Vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};

    if (g.kind() == engine::GraphicKind::Image) {
        const auto& image = static_cast<const engine::Image&>(g);
        ++stats.images;
        // The copies go first so that the image itself covers their middle and only the rims show.
        // They are drawn flat, in the outline colour alone.
        if (outline && outlineColor.a > 0.0f)
            for (const Vec2& o : offsets) drawImage(image, rt, outlineColor, true, o, painter);
        drawImage(image, rt, color, false, {}, painter);
        return;
    }
    // Whatever is not an image is taken to be a label; a new graphic kind needs its own branch
    // before this cast.
    const auto& label = static_cast<const engine::TextLabel&>(g);
    if (label.text.empty()) return;
    ++stats.labels;
    painter.flush();  // text is drawn at once; what lies under it must be there first
    // The outline is baked into the label's picture, offset in whole pixels.
    TextOutline o;
    if (outline && outlineColor.a > 0.0f) {
        o.color = outlineColor;
        // The outline's alpha is passed relative to the text's: 0.4 under text of 0.8 becomes 0.5.
        // An outline denser than its text is capped at 1.
        o.color.a = color.a > 0.0f ? engine::clamp01(outlineColor.a / color.a) : 0.0f;
        o.dx = static_cast<int>(std::lround(d.x));
        o.dy = static_cast<int>(std::lround(d.y));
    }
    const Rect& box = rt.rect();
    // Fitting uses the box's local size, before the transform; the text and font size it returns
    // are what gets drawn, not the label's own.
    const engine::FittedText& fitted =
        engine::fitText(label.text, label.fontSize, label.bold, {box.width, box.height});
    text_.drawInRect(fitted.text, box, rt.localToScreen(), static_cast<int>(height_),
                     fitted.fontSize, label.alignment, label.bold, color, o);
}

// False when the image names a shape or sprite that is not in the table (said once).
bool InterfaceRenderer::findShape(const engine::Image& image, const Shape*& shape) {
    // A shape name takes precedence over a sprite name. With neither set the result is true with a
    // null shape, which callers take as a plain rectangle.
    shape = nullptr;
    if (!image.shape.empty()) {
        shape = shapes_.shape(image.shape);
        if (!shape) {
            warnOnce("shape:" + image.shape, "Interface: no shape named \"" + image.shape + "\"");
            return false;
        }
    } else if (!image.sprite.empty()) {
        shape = shapes_.forSprite("", image.sprite);
        if (!shape) {
            // The prefix in the key keeps a sprite and a shape of the same name apart, so each
            // gets its own warning.
            warnOnce("sprite:" + image.sprite,
                     "Interface: no shape for the sprite \"" + image.sprite + "\"");
            return false;
        }
    }
    return true;
}

// Picks the way to draw by the first case that fits: ring, partial radial fill, plain rectangle,
// table shape. With flat set, a table shape drops its parts' own colours and takes the given one,
// as outlines need.
void InterfaceRenderer::drawImage(const engine::Image& image, const engine::RectTransform& rt,
                                  Rgba color, bool flat, Vec2 offset, Painter& painter) {
    const Affine2 m = shifted(rt.localToScreen(), offset);
    const Rect r = rt.rect();
    const Shape* shape = nullptr;
    // An unknown name draws nothing, not a plain rectangle, and this holds for rings too because
    // the lookup comes first.
    if (!findShape(image, shape)) return;
    const engine::FillMethod method = image.fillMethod;
    const float amount = engine::clamp01(image.fillAmount);
    // An empty fill draws nothing, while without a fill method the amount is ignored.
    if (method != engine::FillMethod::None && amount <= 0.0f) return;
    if (const auto* ring = image.getComponent<engine::RingShape>()) {
        drawRing(image, *ring, r, m, color, painter);
        return;
    }

    // A full radial fill needs no cutting and falls through to be drawn whole, with all its parts.
    if (method == engine::FillMethod::Radial && amount < 1.0f) {
        Rgba pie = color;
        // A pie is one polygon in one colour, so a shape of several parts is represented by its
        // first part's colour.
        if (shape && !flat && !shape->parts.empty()) pie = times(color, shape->parts.front().color);
        drawPie(image, r, m, amount, shape != nullptr, pie, painter);
        return;
    }
    // For no fill method, or a full radial one, this is the whole rectangle.
    const Rect shown = filledPart(r, method, image.fillOrigin, amount);
    if (!shape) {
        // Each corner is transformed by itself, so a turned rectangle stays turned.
        painter.quad(screen(m, {shown.x, shown.y}), screen(m, {shown.x, shown.yMax()}),
                     screen(m, {shown.xMax(), shown.yMax()}), screen(m, {shown.xMax(), shown.y}),
                     color);
        return;
    }
    // A partly filled shape is cropped by a temporary clip instead of having its geometry cut.
    const bool cut =
        (method == engine::FillMethod::Horizontal || method == engine::FillMethod::Vertical) &&
        amount < 1.0f;
    PixelRect before{};
    const bool hadClip = painter.clip(before);
    if (cut) {
        // What was queued before the shape must not be cropped with it.
        painter.flush();
        clipToScreenBox(shown, m, hadClip ? &before : nullptr, painter);
    }
    // The full rectangle is passed, not the shown part, so the shape is cropped by the fill and
    // not squeezed into it.
    drawShape(*shape, r, image.preserveAspect, m, color, flat, painter);
    if (cut) {
        // The shape has to be drawn while the cut is in force. Then the earlier clip returns,
        // which keeps the painter in agreement with clipped_ and clip_; setClip() relies on them
        // to skip unchanged clips.
        painter.flush();
        painter.setClip(hadClip ? &before : nullptr);
    }
}

// The ring through the mesh builder, its arc the radial fill's.
void InterfaceRenderer::drawRing(const engine::Image& image, const engine::RingShape& ring,
                                 const Rect& r, const Affine2& m, Rgba color, Painter& painter) {
    float from = 0.0f, to = 360.0f;
    if (image.fillMethod == engine::FillMethod::Radial) {
        // Origins 0, 1, 2 and 3 start at 270, 0, 90 and 180 degrees, the same quarters as in
        // drawPie().
        from = 90.0f * static_cast<float>((image.fillOrigin % 4 + 3) % 4);
        const float sweep = 360.0f * engine::clamp01(image.fillAmount);
        // A clockwise sweep lowers the angle: origin 0 at amount 0.25 runs from 270 to 180.
        to = from + (image.fillClockwise ? -sweep : sweep);
    }
    const float span = std::fabs(to - from) / 360.0f;
    // Segments shrink with the arc so their length stays about the same: a ring of 64 uses 16 for
    // a quarter, and never fewer than two.
    const int segments = std::max(2, static_cast<int>(std::ceil(span * ring.segments)));
    ringMesh_.clear();
    // Built with outer radius 1 and stretched to the rectangle below, so a thickness of 0.2 gives
    // an inner radius of 0.8, and a rectangle that is not square gives an elliptical ring.
    ringMesh_.addRing({0.0f, 0.0f}, 1.0f - engine::clamp01(ring.thickness), 1.0f, from, to,
                      segments, color);
    const Vec2 c = r.center();
    const Vec2 radii{r.width * 0.5f, r.height * 0.5f};
    const auto& v = ringMesh_.vertices;
    const auto at = [&](int i) {
        const engine::Vec3 p = v[static_cast<std::size_t>(i)];
        return screen(m, {c.x + p.x * radii.x, c.y + p.y * radii.y});
    };
    const auto& t = ringMesh_.triangles;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        painter.triangle(at(t[i]), at(t[i + 1]), at(t[i + 2]), color);
}

// A pie from the centre: to the rectangle's edge, or round for a shape.
void InterfaceRenderer::drawPie(const engine::Image& image, const Rect& r, const Affine2& m,
                                float amount, bool round, Rgba color, Painter& painter) {
    const Vec2 c = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // Origin 0 gives three quarters of a turn, which points down in layout space; 1 points right,
    // 2 up and 3 left.
    const float start = kTwoPi / 4.0f * static_cast<float>((image.fillOrigin % 4 + 3) % 4);
    const float sweep = kTwoPi * amount * (image.fillClockwise ? -1.0f : 1.0f);
    // Steps of at most 0.1 radian: a quarter turn of about 1.571 takes 16.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 0.1f)));
    points_.clear();
    // The centre comes first and the rim follows in order, which makes one closed outline. Past
    // half a turn it is concave at the centre, which polygon() can handle.
    points_.push_back(screen(m, c));
    for (int i = 0; i <= steps; ++i) {
        const float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const float cs = std::cos(a), sn = std::sin(a);
        if (round) {
            points_.push_back(screen(m, Vec2{c.x + hw * cs, c.y + hh * sn}));  // on the ellipse
            continue;
        }
        // Distances along the ray to the side edge and to the top or bottom edge; the nearer one
        // is where it leaves the rectangle. With half sizes 50 and 20 at 45 degrees these are 70.7
        // and 28.3, so it leaves through the top. The huge value stands for a ray parallel to an
        // edge and avoids dividing by zero.
        const float tx = std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : 1e30f;
        const float ty = std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e30f;
        const float t = std::min(tx, ty);
        points_.push_back(screen(m, Vec2{c.x + t * cs, c.y + t * sn}));
    }
    painter.polygon(points_, color);
}

// Clips to a box's bounds on screen, within the clip already set (exact for unturned images).
void InterfaceRenderer::clipToScreenBox(const Rect& box, const Affine2& m, const PixelRect* within,
                                        Painter& painter) const {
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    // All four corners are needed, since the y flip and any rotation change which of them is
    // outermost.
    for (Vec2 p : {box.min(), box.max(), Vec2{box.x, box.yMax()}, Vec2{box.xMax(), box.y}}) {
        const ScreenPoint s = screen(m, p);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    PixelRect cutRect{static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
                      static_cast<int>(std::ceil(hi.x - lo.x)),
                      static_cast<int>(std::ceil(hi.y - lo.y))};
    if (within) {
        const int x0 = std::max(cutRect.x, within->x), y0 = std::max(cutRect.y, within->y);
        const int x1 = std::min(cutRect.x + cutRect.w, within->x + within->w);
        const int y1 = std::min(cutRect.y + cutRect.h, within->y + within->h);
        // Rectangles that do not overlap give a zero size, not a negative one.
        cutRect = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    painter.setClip(&cutRect);
}

void InterfaceRenderer::drawShape(const Shape& shape, const Rect& box, bool keepAspect,
                                  const Affine2& toScreen, Rgba color, bool flat,
                                  Painter& painter) {
    const Rect b = bounds_(shape);
    // A shape without extent in either direction would divide by zero below.
    if (b.width <= 0.0f || b.height <= 0.0f) return;
    float sx = box.width / b.width, sy = box.height / b.height;
    // The smaller scale fits the whole shape inside: bounds of 100 by 50 in a box of 200 by 200
    // give 2 and 4, so both become 2.
    if (keepAspect) sx = sy = std::min(sx, sy);
    const Vec2 bc = b.center(), rc = box.center();
    // Maps the centre of the shape's bounds to the centre of the box, so space left over by a kept
    // aspect is shared equally on both sides.
    auto place = [&](Vec2 p) {
        return screen(toScreen, {rc.x + (p.x - bc.x) * sx, rc.y + (p.y - bc.y) * sy});
    };
    // Pixels per shape unit, for widths and radii that have no direction. Uneven scales are
    // averaged by their geometric mean: 2 and 8 give 4.
    const float pixels = toScreen.scale() * std::sqrt(std::fabs(sx * sy));
    for (const ShapePart& part : shape.parts) {
        const Rgba c = flat ? color : times(part.color, color);
        if (c.a <= 0.0f) continue;
        points_.clear();
        switch (part.kind) {
            case ShapePart::Kind::Polygon:
                for (Vec2 p : part.points) {
                    const ScreenPoint q = place(p);
                    // A repeated corner leaves a sliver the ear clipping cannot close.
                    if (!points_.empty() && std::fabs(points_.back().x - q.x) < 0.01f &&
                        std::fabs(points_.back().y - q.y) < 0.01f)
                        continue;
                    points_.push_back(q);
                }
                // The painter joins the last point to the first by itself, so a closing point that
                // repeats the start is dropped as well.
                while (points_.size() > 1 &&
                       std::fabs(points_.back().x - points_.front().x) < 0.01f &&
                       std::fabs(points_.back().y - points_.front().y) < 0.01f)
                    points_.pop_back();
                painter.polygon(points_, c);
                break;
            case ShapePart::Kind::Line:
                for (Vec2 p : part.points) points_.push_back(place(p));
                // Thin lines are held at one pixel so that they do not vanish on small targets.
                painter.stroke(points_, std::max(part.width * pixels, 1.0f), c, part.closed);
                break;
            case ShapePart::Kind::Circle:
            case ShapePart::Kind::Ellipse: {
                const float onScreen = std::max(part.radii.x, part.radii.y) * pixels;
                // Larger circles get more corners: a radius of 50 pixels gives 42, and from 100
                // pixels on it stays at 72.
                const int n = std::clamp(static_cast<int>(onScreen * 0.6f) + 12, 12, 72);
                for (int i = 0; i < n; ++i) {
                    const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
                    // Points are placed one by one, so uneven scaling stretches a circle into an
                    // ellipse.
                    points_.push_back(place({part.centre.x + part.radii.x * std::cos(a),
                                             part.centre.y + part.radii.y * std::sin(a)}));
                }
                painter.polygon(points_, c);
                break;
            }
        }
    }
}

void InterfaceRenderer::drawFocus(const engine::Selectable& sel, const engine::RectTransform& rt,
                                  bool hover, Painter& painter) {
    // A ring a little outside the button, round where the button is round (pills, circles):
    // light over a dark edge, visible on any sky.
    const Affine2& m = rt.localToScreen();
    const float s = m.scale();
    // Six screen pixels in local units, so the gap looks the same at any scale: at scale 2 it is 3
    // units.
    const float pad = s > 0.0f ? 6.0f / s : 0.0f;
    const Rect r = rt.rect();
    const Rect o{r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad};
    float radius = 0.0f;
    const engine::Graphic* target = sel.targetGraphic.get();
    // Without a target graphic, the image on the selectable's own object decides the rounding.
    if (!target) target = sel.getComponent<engine::Image>();
    if (const auto* image = dynamic_cast<const engine::Image*>(target)) {
        const std::string& shape = image->shape;
        // Half the shorter side turns the ends into full half circles; other shapes keep square
        // corners unless listed here.
        if (shape == "uiPill" || shape == "uiCircle" || shape == "uiMedal")
            radius = std::min(o.width, o.height) * 0.5f;
        else if (shape == "uiPanel")
            radius = std::min(o.width, o.height) * 0.12f;
    }
    points_.clear();
    // Corner centres from the lower right counterclockwise, in step with the angles below.
    const Vec2 centres[4] = {{o.xMax() - radius, o.y + radius},
                             {o.xMax() - radius, o.yMax() - radius},
                             {o.x + radius, o.yMax() - radius},
                             {o.x + radius, o.y + radius}};
    constexpr int kSteps = 8;  // per quarter turn
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= kSteps; ++i) {
            // Corner 0 runs from -90 to 0 degrees, corner 1 from 0 to 90, and so on, so the arcs
            // join into one loop. With radius 0 the nine points of a corner coincide, and stroke()
            // skips the segments without length.
            const float a = (static_cast<float>(corner) - 1.0f + static_cast<float>(i) / kSteps) *
                            kTwoPi * 0.25f;
            points_.push_back(screen(m, {centres[corner].x + radius * std::cos(a),
                                         centres[corner].y + radius * std::sin(a)}));
        }
    const float w = std::max(2.0f, (hover ? 2.5f : 4.0f) * s);
    // The dark line goes first and is 3 pixels wider, so 1.5 pixels of it show on each side of the
    // light one.
    painter.stroke(points_, w + 3.0f, {0.05f, 0.05f, 0.1f, hover ? 0.5f : 0.85f}, true);
    painter.stroke(points_, w,
                   hover ? Rgba{1.0f, 1.0f, 1.0f, 0.9f} : Rgba{1.0f, 0.93f, 0.35f, 1.0f}, true);
}

}  // namespace backend
