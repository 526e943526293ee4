/*
 * Formats a grid point as text and draws a range's random value from the engine's shared
 * generator.
 */
#include "toolkit/Point.h"

#include "platform/core/Random.h"

namespace Orvik {

std::string Point::ToString() const {
    std::string out = "[";
    out.append(std::to_string(x)).append(",").append(std::to_string(y)).append("]");
    return out;
}

float Range::RandomValue() const {
    return engine::random().range(min, max);
}

}  // namespace Orvik
