/*
 * Works out the colour change for something at a given distance from the global render settings:
 * ambient light becomes a multiplier, fog a colour and a share to blend in.
 */
#include "backend/sdl/WorldGrade.h"

#include <algorithm>
#include <cmath>

#include "platform/media/Rendering.h"

namespace backend {

namespace {
// The share of fog at a distance, as the fog modes define it.
float fogAt(float depth) {
    using engine::FogMode;
    using engine::RenderSettings;
    // Things behind the camera count as distance 0.
    const float d = std::max(depth, 0.0f);
    switch (RenderSettings::fogMode) {
        case FogMode::Linear: {
            const float span = RenderSettings::fogEndDistance - RenderSettings::fogStartDistance;
            // With no room between start and end, the fog becomes a hard step, which also avoids
            // dividing by zero.
            if (span <= 0.0f) return d >= RenderSettings::fogEndDistance ? 1.0f : 0.0f;
            // With a start of 10 and an end of 50, a distance of 20 gives 0.25.
            return engine::clamp01((d - RenderSettings::fogStartDistance) / span);
        }
        case FogMode::Exponential:
            return 1.0f - std::exp(-RenderSettings::fogDensity * d);
        case FogMode::ExponentialSquared: {
            const float x = RenderSettings::fogDensity * d;
            return 1.0f - std::exp(-x * x);
        }
    }
    return 0.0f;
}
}  // namespace

ColorGrade worldGradeAt(float depth) {
    using engine::RenderSettings;
    ColorGrade g;
    // The default ambient (0.2) leaves the colours as drawn.
    const engine::Rgba a = RenderSettings::ambientLight;
    // An ambient channel of 0.5 multiplies that channel by 1.3; 0 gives 0.8.
    g.multiply = {1.0f + (a.r - 0.2f), 1.0f + (a.g - 0.2f), 1.0f + (a.b - 0.2f), 1.0f};
    if (RenderSettings::fog) {
        g.fog = RenderSettings::fogColor;
        // The fog colour's alpha caps the effect, so at 0.5 even the farthest things keep half
        // their own colour.
        g.fogAmount = engine::clamp01(fogAt(depth) * RenderSettings::fogColor.a);
    }
    return g;
}

}  // namespace backend
