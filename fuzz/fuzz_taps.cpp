// The taps reader. What it accepts comes sorted by frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Simulation.h"

// Parses arbitrary bytes as taps and aborts when a frame is lower than the one before it. Equal
// frames pass, and refused input simply ends the round.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::TapEvent> taps;
    std::string error;
    if (!engine::parseTaps(text, "fuzz.taps", taps, error)) return 0;
    for (std::size_t i = 1; i < taps.size(); ++i)
        if (taps[i].frame < taps[i - 1].frame) std::abort();
    return 0;
}
