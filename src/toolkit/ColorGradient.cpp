/*
 * Samples a gradient held as parallel lists of keys and times, and turns colours into bytes.
 * Evaluate runs the same scalar blend for red, green, blue and alpha in turn, so colour keys and
 * alpha keys may differ in number and place. Nothing is sorted or cached: each call scans the keys
 * again, and edited data counts at once.
 */
#include "toolkit/ColorGradient.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Fields.h"

namespace Orvik {

namespace {
// Blends between the two keys around t; keys need not be sorted in data.
float blend(const std::vector<float>& values, const std::vector<float>& times, float t) {
    const std::size_t n = std::min(values.size(), times.size());
    int below = -1, above = -1;
    // Finds the latest key at or before t and the earliest at or after it. The strict comparisons
    // let the first of several keys with equal times win in both searches, so a t right on a key
    // gives below == above.
    for (std::size_t i = 0; i < n; ++i) {
        if (times[i] <= t && (below < 0 || times[i] > times[static_cast<std::size_t>(below)]))
            below = static_cast<int>(i);
        if (times[i] >= t && (above < 0 || times[i] < times[static_cast<std::size_t>(above)]))
            above = static_cast<int>(i);
    }
    if (below < 0) return values[static_cast<std::size_t>(above)];
    if (above < 0 || above == below) return values[static_cast<std::size_t>(below)];
    const float a = times[static_cast<std::size_t>(below)],
                b = times[static_cast<std::size_t>(above)];
    // Here a < t < b, so the division is never by zero. Keys at 0.2 and 0.6 with t = 0.3 give a
    // weight of 0.25.
    return engine::lerp(values[static_cast<std::size_t>(below)],
                        values[static_cast<std::size_t>(above)], (t - a) / (b - a));
}
}  // namespace

engine::Rgba ColorGradient::Evaluate(float t) const {
    // Channels without keys keep these values, so an empty gradient is opaque white.
    engine::Rgba out{1.0f, 1.0f, 1.0f, 1.0f};
    if (!colors.empty() && !colorTimes.empty()) {
        std::vector<float> channel(colors.size());
        for (int k = 0; k < 3; ++k) {
            for (std::size_t i = 0; i < colors.size(); ++i)
                channel[i] = k == 0 ? colors[i].r : k == 1 ? colors[i].g : colors[i].b;
            (k == 0 ? out.r : k == 1 ? out.g : out.b) = blend(channel, colorTimes, t);
        }
    }
    if (!alphas.empty() && !alphaTimes.empty()) out.a = blend(alphas, alphaTimes, t);
    return out;
}

void ColorGradient::describe(engine::FieldVisitor& v) {
    v.field("colors", colors);
    v.field("colorTimes", colorTimes);
    v.field("alphas", alphas);
    v.field("alphaTimes", alphaTimes);
}

engine::Color32 toColor32(engine::Rgba c) {
    auto byte = [](float f) {
        // Clamping comes before the cast, as a value outside 0..255 would not fit the byte. 0.5
        // becomes 127.5 and rounds to 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace Orvik
