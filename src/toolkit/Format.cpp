/*
 * Fills label formats in one pass from left to right. formatComposite copies plain text, puts
 * arguments in place of placeholders and writes back unchanged a placeholder it cannot resolve, so
 * a wrong format shows on the label instead of failing. Arguments arrive as text and are not
 * scanned again, so braces inside them stay. formatNumber handles digit patterns, and both pad
 * through padded.
 */
#include "toolkit/Format.h"

#include <charconv>
#include <cstdlib>

namespace Orvik {

namespace {
std::string padded(const std::string& text, int digits) {
    // The sign does not count as a digit: "-5" padded to 2 is "-05". Longer text is never cut.
    const bool negative = !text.empty() && text[0] == '-';
    std::string body = negative ? text.substr(1) : text;
    if (static_cast<int>(body.size()) < digits)
        body.insert(0, static_cast<std::size_t>(digits) - body.size(), '0');
    return negative ? "-" + body : body;
}
}  // namespace

std::string formatComposite(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces must be tested before placeholders, so that "{{0}}" comes out as "{0}"
        // and takes no argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        // A lone '}' or a '{' that is never closed is copied as plain text.
        const std::size_t close = c == '{' ? format.find('}', i) : std::string::npos;
        if (close == std::string::npos) {
            out += c;
            continue;
        }
        const std::string spec = format.substr(i + 1, close - i - 1);
        const std::size_t colon = spec.find(':');
        std::size_t index = 0;
        const std::size_t nameEnd = colon == std::string::npos ? spec.size() : colon;
        const auto parsed = std::from_chars(spec.data(), spec.data() + nameEnd, index);
        // The index must fill everything up to the colon, so "{}", "{0x}" and "{-1}" are all left
        // as written.
        if (parsed.ec != std::errc() || parsed.ptr != spec.data() + nameEnd ||
            index >= args.size()) {
            out.append(format, i, close - i + 1);
        } else if (colon != std::string::npos && colon + 1 < spec.size() &&
                   (spec[colon + 1] == 'D' || spec[colon + 1] == 'd')) {
            // "{0:D}" has no number after the letter; atoi then gives 0 and nothing is padded.
            out += padded(args[index], std::atoi(spec.c_str() + colon + 2));
        } else {
            out += args[index];
        }
        // Moves to the closing brace; the loop's own step then goes past it.
        i = close;
    }
    return out;
}

std::string formatNumber(int value, const std::string& pattern) {
    std::string out;
    int digits = 0;
    for (char c : pattern)
        if (c == '0') ++digits;
    if (digits == 0) return padded(std::to_string(value), 1);
    bool placed = false;
    for (char c : pattern) {
        if (c != '0') {
            out += c;
        } else if (!placed) {
            // The whole number goes in at the first '0', and later ones add nothing: "0:0" with 7
            // has two digit places and gives "07:".
            out += padded(std::to_string(value), digits);
            placed = true;
        }
    }
    return out;
}

}  // namespace Orvik
