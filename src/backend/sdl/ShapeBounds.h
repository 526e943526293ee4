#pragma once
// Bounds of a shape's parts in its own frame, for fitting it into a box (a zone, an image's
// rectangle). Kept per shape: shapes are fitted every frame and never change once loaded.
#include <map>

#include "platform/core/Math.h"

namespace backend {

struct Shape;

class ShapeBounds {
  public:
    engine::Rect operator()(const Shape& shape);

  private:
    std::map<const Shape*, engine::Rect> known_;
};

}  // namespace backend
