/*
 * Parses a "WxH" size strictly, passing the text on either side of the first "x" to one digit-only
 * check.
 */
#include "platform/CommandLine.h"

#include <charconv>

namespace engine {

namespace {

// Digits only (no sign, no spaces, no "0x"), within 1..kMaxScreenSide.
bool parseSide(const std::string& text, std::size_t begin, std::size_t end, int& out) {
    // Five digits give at most 99999, which fits an int, so from_chars below cannot overflow and
    // its result needs no check.
    if (begin == end || end - begin > 5) return false;
    for (std::size_t i = begin; i < end; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    int value = 0;
    std::from_chars(text.data() + begin, text.data() + end, value);
    if (value < 1 || value > kMaxScreenSide) return false;
    out = value;
    return true;
}

}  // namespace

bool parseSize(const std::string& text, int& width, int& height, std::string& error) {
    const std::size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !parseSide(text, 0, x, w) ||
        !parseSide(text, x + 1, text.size(), h)) {
        error = "expected WxH with each side from 1 to " + std::to_string(kMaxScreenSide) +
                ", such as 1280x720, not \"" + text + "\"";
        return false;
    }
    // Written only after both sides have parsed, so "1280x0" changes neither.
    width = w;
    height = h;
    return true;
}

}  // namespace engine
