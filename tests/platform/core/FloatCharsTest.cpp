#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "platform/core/FloatChars.h"

namespace {

// The decimal a text stands for, read in double precision (what the deadlines use).
double decimalOf(const char* first, const char* last) {
    double d = 0.0;
    std::from_chars(first, last, d);
    return d;
}

// The C library's shortest text must stand for the decimal std::to_chars writes: the deadlines of
// timed waits are built from it, so any difference would change a replay in the web build.
void expectSameDecimal(float v) {
    char mine[48], theirs[48];
    char* mineEnd = engine::floatToCharsPortable(mine, mine + sizeof mine, v);
    char* theirsEnd = std::to_chars(theirs, theirs + sizeof theirs, v).ptr;
    ASSERT_NE(mineEnd, mine) << v;
    EXPECT_EQ(decimalOf(mine, mineEnd), decimalOf(theirs, theirsEnd))
        << std::string(mine, mineEnd) << " against " << std::string(theirs, theirsEnd);
}

}  // namespace

TEST(FloatChars, PortableShortestTextStandsForTheSameDecimal) {
    for (float v : {0.1f,          0.2f,         1.0f / 3.0f, 0.017453292f,
                    68.000008f,    1.5f,         1e-45f,      1.17549435e-38f,
                    3.4028235e38f, 16777216.0f,  16777217.0f, 8388608.0f,
                    0.5f,          2.0f,         1024.0f,     -0.02f,
                    0.0f,          123456789.0f, 1e10f,       100000.0f})
        expectSameDecimal(v);
    // Every power of two, where the gap below is half the gap above, and random bit patterns.
    for (int e = -149; e <= 127; ++e) expectSameDecimal(std::ldexp(1.0f, e));
    std::mt19937 rng(7);
    for (int i = 0; i < 200000; ++i) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (std::isfinite(v)) expectSameDecimal(v);
    }
}

TEST(FloatChars, PortableReadingTakesWhatFromCharsTakes) {
    struct Case {
        const char* text;
        bool read;   // something was read
        int length;  // how much of it
        float value;
    };
    const Case cases[] = {{"960", true, 3, 960.0f},
                          {"-12.5", true, 5, -12.5f},
                          {"0.1", true, 3, 0.1f},
                          {"1e3", true, 3, 1000.0f},
                          {"7.5x", false, 0, 0.0f},  // hexadecimal-looking texts are refused whole
                          {"12ab", true, 2, 12.0f},
                          {"+1", false, 0, 0.0f},
                          {" 1", false, 0, 0.0f},
                          {"", false, 0, 0.0f},
                          {"abc", false, 0, 0.0f},
                          {"3.4028235e38", true, 12, 3.4028235e38f},
                          {"1.00000006", true, 10, 1.00000006f}};
    for (const Case& c : cases) {
        const std::string text = c.text;
        float mine = -1.0f, theirs = -1.0f;
        const char* end = text.data() + text.size();
        const char* mineEnd = engine::floatFromCharsPortable(text.data(), end, mine);
        const auto r = std::from_chars(text.data(), end, theirs);
        EXPECT_EQ(mineEnd != text.data(), c.read) << text;
        if (!c.read) {
            EXPECT_EQ(mine, -1.0f) << text << ": left alone";
            continue;
        }
        EXPECT_EQ(mineEnd - text.data(), c.length) << text;
        EXPECT_EQ(mine, c.value) << text;
        EXPECT_EQ(r.ptr, mineEnd) << text;
        EXPECT_EQ(theirs, mine) << text;
    }
}
