#pragma once
// How the scene's render settings show in a flat 2D picture: fog blends things towards its
// colour by their distance from the camera (far hills fade into the haze), and the ambient light
// brightens or darkens the flat colours around the engine's default of 0.2.
#include "backend/sdl/Painter.h"

namespace backend {

ColorGrade worldGradeAt(float depth);

}  // namespace backend
