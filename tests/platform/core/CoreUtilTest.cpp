/*
 * Exercises the core helpers: float arithmetic, the seeded random generator, the reset of static
 * state between engines, and the log. The arithmetic and random tests run without an engine, while
 * the reset and log tests create one first. State reached through random() and log() is shared, so
 * the reset test proves that one engine's leftovers do not reach the next.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Reset.h"

namespace {

TEST(CoreMath, RoundsHalvesToEvenAndKeepsSinglePrecisionConstants) {
    const std::pair<float, float> cases[] = {{2.5f, 2.0f},   {3.5f, 4.0f}, {-2.5f, -2.0f},
                                             {0.5f, 0.0f},   {1.5f, 2.0f}, {2.4999998f, 2.0f},
                                             {-0.5f, -0.0f}, {7.0f, 7.0f}};
    for (auto [in, out] : cases) EXPECT_EQ(engine::roundHalfEven(in), out) << in;
    // -3.5 lies between -4 and -3, and the even one is -4.
    EXPECT_EQ(engine::roundHalfEvenToInt(-3.5f), -4);
    EXPECT_EQ(engine::degToRad(1.0f), 0.017453292f);
    EXPECT_EQ(engine::toDecimalDouble(0.1f), 0.1);
    // The shortest decimal that reads back as the same float.
    EXPECT_EQ(static_cast<float>(engine::toDecimalDouble(68.000008f)), 68.000008f);
    EXPECT_EQ(engine::lerp(0.0f, 10.0f, 1.5f), 10.0f);  // clamped
    // An empty range gives 0 instead of dividing 3 by 0.
    EXPECT_EQ(engine::inverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
}

TEST(CoreRandom, IntegersExcludeTheUpperBoundAndSeedsRepeat) {
    engine::Random r;
    r.seed(7);
    std::vector<int> first;
    bool seen[5] = {};
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        // The values -2 to 2 map to slots 0 to 4.
        seen[v + 2] = true;
        if (i < 20) first.push_back(v);
        const float f = r.range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    for (bool s : seen) EXPECT_TRUE(s);
    // An empty or reversed range returns its lower argument.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 1), 5);
    r.seed(7);
    for (int v : first) {
        EXPECT_EQ(r.range(-2, 3), v);
        // The first pass drew a float after each integer, so the replay must do the same to stay
        // in step.
        r.range(1.0f, 2.0f);
    }
}

TEST(CoreReset, ANewEngineStartsFromFreshStatics) {
    static int counter = 0;
    // The hook is static because it refers to a static counter and must stay registered across
    // both engines.
    static engine::ResetHook hook([] { counter = 0; });
    {
        engine::Engine e;
        engine::random().seed(99);
        engine::log().warning("left over");
        counter = 5;
    }
    engine::Engine e;
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(engine::random().seedValue(), 1u);
    EXPECT_TRUE(engine::log().lines().empty());
}

TEST(CoreLog, CapturesLinesInOrderAndFeedsTheSink) {
    engine::Engine e;
    std::vector<std::string> echoed;
    engine::log().setSink([&](const engine::LogLine& l) {
        echoed.push_back(std::string(engine::toString(l.level)) + ": " + l.text);
    });
    engine::log().message("nextLevel er ikke null...");
    engine::log().error("x");
    engine::log().error("x");
    // Equal lines are kept separately, not merged.
    EXPECT_EQ(engine::log().lines().front(),
              (engine::LogLine{engine::LogLevel::Message, "nextLevel er ikke null..."}));
    EXPECT_EQ(engine::log().count("x"), 2u);
    EXPECT_EQ(echoed, (std::vector<std::string>{"message: nextLevel er ikke null...", "error: x",
                                                "error: x"}));
}

}  // namespace
