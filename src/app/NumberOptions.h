#pragma once
// Checks for the programs' command lines that CLI11 would otherwise take loosely: it reads
// "0x10" as 16, "-1" as 2^64 - 1, and clamps a number beyond its type.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/storage/Files.h"

namespace app {

// Decimal digits only, from minValue to maxValue.
inline CLI::Validator wholeNumber(std::uint64_t minValue, std::uint64_t maxValue) {
    return CLI::Validator(
        [minValue, maxValue](const std::string& s) {
            const std::string expected = "a whole number from " + std::to_string(minValue) +
                                         " to " + std::to_string(maxValue) + " was expected";
            if (s.empty() || s.find_first_not_of("0123456789") != s.npos) return expected;
            const std::string digits = s.substr(std::min(s.find_first_not_of('0'), s.size() - 1));
            const std::string max = std::to_string(maxValue);
            const bool fits =
                digits.size() < max.size() || (digits.size() == max.size() && digits <= max);
            return fits && std::stoull(digits) >= minValue ? std::string() : expected;
        },
        "UINT");
}

// A file the program will write at its end: refused at once when it cannot be one.
inline CLI::Validator fileToWrite() {
    return CLI::Validator(
        [](const std::string& s) {
            if (s.empty()) return std::string("a file name was expected");
            std::string target, error;
            return engine::resolveWriteTarget(s, target, error) ? std::string() : error;
        },
        "FILE");
}

}  // namespace app
