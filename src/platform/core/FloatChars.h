#pragma once
// Floats to and from text, shortest round trip and independent of the locale. std::to_chars and
// std::from_chars do it where the C++ library has them for floats; the web toolchain's does not,
// and there the C library (whose locale is always "C") does the same work.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace engine {

#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
// The end of the shortest text that reads back as v.
inline char* floatToChars(char* first, char* last, float v) {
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
    // The fewest significant digits that read back as the same float; %g rounds correctly, so
    // that is also the nearest such text, as std::to_chars writes it.
    char buf[48];
    int n = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    if (n < 0 || n > last - first) return first;
    for (int i = 0; i < n; ++i) first[i] = buf[i];
    return first + n;
}
template <class F>
const char* floatFromChars(const char* first, const char* last, F& out) {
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
#endif

}  // namespace engine
