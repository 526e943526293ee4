/*
 * Folds the points of a shape's parts into one rectangle and remembers it under the shape's
 * address, so later calls are a single lookup.
 */
#include "backend/sdl/ShapeBounds.h"

#include <algorithm>

#include "backend/sdl/ShapeTable.h"

namespace backend {

engine::Rect ShapeBounds::operator()(const Shape& shape) {
    if (auto it = known_.find(&shape); it != known_.end()) return it->second;
    bool any = false;
    engine::Vec2 lo{}, hi{};
    auto fold = [&](engine::Vec2 p) {
        if (!any) lo = hi = p;
        any = true;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    };
    for (const ShapePart& part : shape.parts) {
        if (part.kind == ShapePart::Kind::Polygon || part.kind == ShapePart::Kind::Line) {
            for (engine::Vec2 p : part.points) fold(p);
        } else {
            // A circle or ellipse is covered by two opposite corners: centre (5, 5) with radii (2,
            // 1) folds (3, 4) and (7, 6).
            fold(part.centre - part.radii);
            fold(part.centre + part.radii);
        }
    }
    const engine::Rect r = engine::Rect::fromMinMax(lo, hi);
    known_[&shape] = r;
    return r;
}

}  // namespace backend
