#pragma once
// A fingerprint of the running simulation: where every body is and how fast it goes, the
// attempt's counters, the clocks and the random generator. Two runs that agree on it move on
// alike; a restored save state must give the same one as the run it was taken from.
#include <cstdint>

namespace engine {
class Engine;
}

std::uint64_t stateHash(engine::Engine& engine);
