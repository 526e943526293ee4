#pragma once
// The page's canvas as the web build draws on it (CanvasPainter.cpp, CanvasText.cpp).
#include "backend/sdl/Painter.h"

namespace backend {

// Everything drawn after this lands in the band, its origin at the band's top left (null: the
// whole canvas again), as a viewport of SDL's does.
void setCanvasViewport(const PixelRect* band);

}  // namespace backend
