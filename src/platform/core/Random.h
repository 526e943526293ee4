#pragma once
// The one random generator of the game. Seedable so that a run can be repeated exactly.
#include <cstdint>

namespace engine {

class Random {
  public:
    void seed(std::uint64_t s);
    std::uint64_t seedValue() const { return seed_; }
    // Uniform integer in [a, b); a when b <= a.
    int range(int a, int b);
    // Uniform float in [a, b], both bounds possible.
    float range(float a, float b);
    // Uniform float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

  private:
    std::uint64_t next();
    std::uint64_t seed_ = 1;
    std::uint64_t state_ = 0;
};

Random& random();

}  // namespace engine
