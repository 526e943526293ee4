/*
 * Collects coloured triangles as vertices and indices and sends them out in batches, each either
 * opaque or blended. Shapes are broken down into triangles here, and every corner passes through
 * vertex(), where the colour grade is applied. Each shape calls mode() before its first vertex,
 * because a change of mode flushes and must not split a shape between batches.
 */
#include "backend/sdl/Painter.h"

#include <algorithm>
#include <cmath>

namespace backend {

unsigned char colorByte(float v) {
    // Clamped first, since a value above 1 would wrap round in the byte; 0.5 becomes 128.
    return static_cast<unsigned char>(std::lround(engine::clamp01(v) * 255.0f));
}

namespace {
constexpr float kTwoPi = 6.2831855f;

// Twice the signed area of the triangle; its sign tells which way the corner at a turns.
float cross(ScreenPoint o, ScreenPoint a, ScreenPoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool inside(ScreenPoint p, ScreenPoint a, ScreenPoint b, ScreenPoint c) {
    const float d1 = cross(a, b, p);
    const float d2 = cross(b, c, p);
    const float d3 = cross(c, a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    // Works for either winding: the point is outside only if it lies on different sides of two
    // edges. Points on an edge count as inside.
    return !(negative && positive);
}
}  // namespace

void Painter::mode(bool opaque) {
    if (opaque == opaque_) return;
    // The queued triangles were meant for the old mode, so they go out before it changes.
    flush();
    opaque_ = opaque;
}

engine::Rgba ColorGrade::apply(engine::Rgba c) const {
    // A multiplier above 1 may brighten, so the channels are capped before the fog is mixed in;
    // alpha is kept out of both steps.
    const engine::Rgba lit{std::min(c.r * multiply.r, 1.0f), std::min(c.g * multiply.g, 1.0f),
                           std::min(c.b * multiply.b, 1.0f), c.a};
    engine::Rgba out = engine::lerp(lit, fog, fogAmount);
    out.a = c.a;
    return out;
}

void Painter::setGrade(const ColorGrade& grade) {
    grade_ = grade;
    // An identity grade is remembered as none, which spares vertex() the work.
    graded_ = !grade.identity();
}

// Appends one corner and returns its index, from which callers count on for the corners that
// follow.
int Painter::vertex(ScreenPoint p, engine::Rgba color) {
    if (graded_) color = grade_.apply(color);
    vertices_.push_back(
        {p.x, p.y, colorByte(color.r), colorByte(color.g), colorByte(color.b), colorByte(color.a)});
    return static_cast<int>(vertices_.size()) - 1;
}

void Painter::triangle(ScreenPoint a, ScreenPoint b, ScreenPoint c, engine::Rgba color) {
    if (color.a <= 0.0f) return;
    mode(color.a >= 1.0f);
    const int i = vertex(a, color);
    vertex(b, color);
    vertex(c, color);
    indices_.insert(indices_.end(), {i, i + 1, i + 2});
}

// Corners must go round the outline in order, as the quad is split along the diagonal from a to c.
void Painter::quad(ScreenPoint a, ScreenPoint b, ScreenPoint c, ScreenPoint d, engine::Rgba color) {
    if (color.a <= 0.0f) return;
    mode(color.a >= 1.0f);
    const int i = vertex(a, color);
    vertex(b, color);
    vertex(c, color);
    vertex(d, color);
    indices_.insert(indices_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void Painter::polygon(const std::vector<ScreenPoint>& points, engine::Rgba color) {
    const std::size_t n = points.size();
    if (n < 3 || color.a <= 0.0f) return;
    // The sign of the shoelace sum gives the direction of the outline, so the ear test accepts
    // both.
    float area = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const ScreenPoint& a = points[i];
        const ScreenPoint& b = points[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    const float winding = area >= 0.0f ? 1.0f : -1.0f;
    mode(color.a >= 1.0f);
    const int base = static_cast<int>(vertices_.size());
    for (const ScreenPoint& p : points) vertex(p, color);
    // Ear clipping: small shapes only, so the quadratic walk is fine.
    std::vector<int>& left = earScratch_;
    left.resize(n);
    for (std::size_t i = 0; i < n; ++i) left[i] = static_cast<int>(i);
    // Bounds the rounds of the loop, whatever the input.
    std::size_t guard = 0;
    while (left.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const int ia = left[(i + left.size() - 1) % left.size()];
            const int ib = left[i];
            const int ic = left[(i + 1) % left.size()];
            const ScreenPoint a = points[static_cast<std::size_t>(ia)];
            const ScreenPoint b = points[static_cast<std::size_t>(ib)];
            const ScreenPoint c = points[static_cast<std::size_t>(ic)];
            // Corners on a straight line are passed over here too, as their area is zero.
            if (cross(a, b, c) * winding <= 0.0f) continue;  // reflex corner
            bool empty = true;
            for (int j : left) {
                if (j == ia || j == ib || j == ic) continue;
                // A corner is an ear only if no other remaining point lies in its triangle;
                // cutting it otherwise would cover ground outside the outline.
                if (inside(points[static_cast<std::size_t>(j)], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            indices_.insert(indices_.end(), {base + ia, base + ib, base + ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate: fan the rest
    }
    // Normally three points remain and give the last triangle, so n corners make n - 2 triangles.
    for (std::size_t i = 1; i + 1 < left.size(); ++i)
        indices_.insert(indices_.end(), {base + left[0], base + left[i], base + left[i + 1]});
}

void Painter::circle(ScreenPoint centre, float radius, engine::Rgba color) {
    if (radius <= 0.0f || color.a <= 0.0f) return;
    // A radius of 10 gives 16 segments, and from 50 on it stays at 48.
    const int segments = std::clamp(static_cast<int>(radius * 0.8f) + 8, 8, 48);
    mode(color.a >= 1.0f);
    const int c = vertex(centre, color);
    for (int i = 0; i < segments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        vertex({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}, color);
    }
    // The remainder leads the last segment back to the first rim point.
    for (int i = 0; i < segments; ++i)
        indices_.insert(indices_.end(), {c, c + 1 + i, c + 1 + (i + 1) % segments});
}

// Draws each segment as its own quad. See-through lines get no round joints, because these overlap
// the quads and would show as denser spots.
void Painter::stroke(const std::vector<ScreenPoint>& points, float width, engine::Rgba color,
                     bool closed) {
    const std::size_t n = points.size();
    if (n < 2 || width <= 0.0f || color.a <= 0.0f) return;
    const float h = width * 0.5f;
    // A closed line has one more segment, from the last point back to the first.
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const ScreenPoint a = points[i];
        const ScreenPoint b = points[(i + 1) % n];
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len <= 0.0f) continue;
        // The segment's normal at half the width, added on one side and subtracted on the other.
        const float nx = -dy / len * h;
        const float ny = dx / len * h;
        quad({a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny},
             color);
    }
    // Round joints close the wedges between segments; only wide lines show them.
    if (h >= 1.5f && color.a >= 0.99f)
        for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
            circle(points[i], h, color);
}

void Painter::ribbon(const std::vector<ScreenPoint>& points, const std::vector<float>& widths,
                     const std::vector<engine::Rgba>& colors) {
    const std::size_t n = points.size();
    if (n < 2 || widths.size() != n || colors.size() != n) return;
    // Colours differ from point to point, so the whole strip is blended without looking at each
    // alpha.
    mode(false);
    int previousLeft = -1;
    for (std::size_t i = 0; i < n; ++i) {
        // The normal at a point is that of the neighbouring segments together.
        const ScreenPoint a = points[i == 0 ? 0 : i - 1];
        // The end points have a neighbour on one side only and use themselves for the other.
        const ScreenPoint b = points[i + 1 < n ? i + 1 : n - 1];
        float dx = b.x - a.x;
        float dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len > 0.0f) {
            dx /= len;
            dy /= len;
        } else {
            // Neighbours that coincide give no direction, so an arbitrary one avoids dividing by
            // zero.
            dx = 1.0f;
            dy = 0.0f;
        }
        const float h = widths[i] * 0.5f;
        // Each point adds a pair, index l on one side and l + 1 on the other. Neighbouring
        // segments share the pair, so the strip has no gaps at bends.
        const int l = vertex({points[i].x - dy * h, points[i].y + dx * h}, colors[i]);
        vertex({points[i].x + dy * h, points[i].y - dx * h}, colors[i]);
        if (previousLeft >= 0)
            indices_.insert(indices_.end(),
                            {previousLeft, previousLeft + 1, l + 1, previousLeft, l + 1, l});
        previousLeft = l;
    }
}

}  // namespace backend
