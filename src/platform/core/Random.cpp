#include "platform/core/Random.h"

#include "platform/core/Reset.h"

namespace engine {

void Random::seed(std::uint64_t s) {
    seed_ = s;
    state_ = s;
}

// splitmix64: small, fast, and the same sequence on every platform.
std::uint64_t Random::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(next() % span));
}

float Random::range(float a, float b) {
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    const float u = static_cast<float>(next() >> 40) / 16777215.0f;
    return a + (b - a) * u;
}

Random& random() {
    static Random instance;
    return instance;
}

static ResetHook randomReset([] { random().seed(1); });

}  // namespace engine
