#pragma once
// A colour gradient as the editor keeps one: colour keys and alpha keys at times in 0..1,
// blended linearly between keys and held beyond the first and last.
#include <vector>

#include "platform/core/Math.h"

namespace engine {
class FieldVisitor;
}

namespace Orvik {

// Kept as parallel lists so that scene data can set them field by field.
struct ColorGradient {
    std::vector<engine::Rgba> colors;  // alpha ignored: the alpha keys give it
    std::vector<float> colorTimes;
    std::vector<float> alphas;
    std::vector<float> alphaTimes;

    engine::Rgba Evaluate(float t) const;
    void describe(engine::FieldVisitor& v);
};

engine::Color32 toColor32(engine::Rgba c);

}  // namespace Orvik
