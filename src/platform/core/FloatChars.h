#pragma once
// Floats to and from text, shortest round trip and independent of the locale. std::to_chars and
// std::from_chars do it where the C++ library has them for floats; the web toolchain's does not,
// and there the C library (whose locale is always "C") does the same work.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {

// The same through the C library (whose locale is "C" in the web build), for a C++ library
// without float support in <charconv>; tests hold it against std::to_chars and std::from_chars.
inline char* floatToCharsPortable(char* first, char* last, float v) {
    // The fewest significant digits that read back as the same float, and of those the nearest
    // text: %e rounds correctly, and where that misses (a power of two, whose gap below is half
    // the gap above) the text one unit up in the last digit may still read back.
    char buf[64];
    int n = 0, digits = 1, exponent = 0;
    for (; digits <= 9; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
        const char* e = std::strchr(buf, 'e');
        exponent = std::atoi(e + 1);
        if (std::strtof(buf, nullptr) == v) break;
        long long mantissa = 0;
        for (const char* c = buf; c < e; ++c)
            if (*c >= '0' && *c <= '9') mantissa = mantissa * 10 + (*c - '0');
        long long limit = 1;
        for (int k = 0; k < digits; ++k) limit *= 10;
        if (++mantissa == limit) {
            mantissa /= 10;
            ++exponent;
        }
        n = std::snprintf(buf, sizeof buf, "%s%llde%d", v < 0 ? "-" : "", mantissa,
                          exponent - (digits - 1));
        if (std::strtof(buf, nullptr) == v) break;
    }
    if (digits > 9) return first;
    // std::to_chars writes the shorter of the scientific and the fixed form (fixed on a tie),
    // and a fixed form with more integer digits than the shortest has gives them all exactly.
    const int absExp = exponent < 0 ? -exponent : exponent;
    const int scientific = digits + (digits > 1 ? 1 : 0) + 2 + (absExp >= 100 ? 3 : 2);
    const int fixed = exponent >= digits - 1 ? exponent + 1
                      : exponent >= 0        ? digits + 1
                                             : digits + 1 - exponent;
    if (fixed <= scientific && exponent >= digits)
        n = std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    if (n < 0 || n > last - first) return first;
    for (int i = 0; i < n; ++i) first[i] = buf[i];
    return first + n;
}
template <class F>
const char* floatFromCharsPortable(const char* first, const char* last, F& out) {
    // std::from_chars takes no sign '+', no spaces and no hexadecimal: nor does this.
    if (first == last || *first == '+' || *first == ' ' || *first == '\t') return first;
    char buf[64];
    const long n = last - first;
    if (n >= static_cast<long>(sizeof buf)) return first;
    for (long i = 0; i < n; ++i) {
        if (first[i] == 'x' || first[i] == 'X') return first;
        buf[i] = first[i];
    }
    buf[n] = '\0';
    char* end = nullptr;
    // Each type read at its own precision: a double rounded again to float could be off by one.
    F value{};
    if constexpr (sizeof(F) == sizeof(float))
        value = std::strtof(buf, &end);
    else
        value = static_cast<F>(std::strtod(buf, &end));
    if (end == buf) return first;
    out = value;
    return first + (end - buf);
}

// A double through the C library: the fewest %g digits that read back the same.
inline char* doubleToCharsPortable(char* first, char* last, double v) {
    char buf[40];
    for (int digits = 1; digits <= 17; ++digits) {
        const int n = std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) != v && digits < 17) continue;
        if (n > last - first) return first;
        std::memcpy(first, buf, static_cast<std::size_t>(n));
        return first + n;
    }
    return first;
}

#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
// The end of the shortest text that reads back as v.
inline char* floatToChars(char* first, char* last, float v) {
    return std::to_chars(first, last, v).ptr;
}
inline char* doubleToChars(char* first, char* last, double v) {
    return std::to_chars(first, last, v).ptr;
}
// The end of what was read (first when nothing was); out is left alone then.
template <class F>
const char* floatFromChars(const char* first, const char* last, F& out) {
    const auto r = std::from_chars(first, last, out);
    return r.ec == std::errc() ? r.ptr : first;
}
#else
inline char* floatToChars(char* first, char* last, float v) {
    return floatToCharsPortable(first, last, v);
}
inline char* doubleToChars(char* first, char* last, double v) {
    return doubleToCharsPortable(first, last, v);
}
template <class F>
const char* floatFromChars(const char* first, const char* last, F& out) {
    return floatFromCharsPortable(first, last, out);
}
#endif

}  // namespace engine
