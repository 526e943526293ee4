// Fitting text to its box: kept as written when it fits, shrunk down to the floor, then wrapped
// at spaces, and reported when nothing makes it fit. Every glyph here is half a line height wide.
#include <gtest/gtest.h>

#include "platform/interface/TextFit.h"

namespace {

TEST(TextFit, ShrinksToTheFloorThenWraps) {
    engine::setTextMeasure([](std::string_view line, int px, bool) {
        return static_cast<float>(line.size()) * static_cast<float>(px) * 0.5f;
    });
    const struct {
        const char* what;
        const char* text;
        engine::Vec2 box;
        const char* drawn;
        float size;
        bool fits;
    } cases[] = {
        {"fits as it is", "Play", {100, 40}, "Play", 40.0f, true},
        {"a little wide: shrinks", "Playing", {120, 40}, "Playing", 34.0f, true},
        {"too wide for the floor: wraps",
         "Rate the game",
         {150, 100},
         "Rate the\ngame",
         38.0f,
         true},
        {"a word wider than the box at the floor",
         "Innstillinger",
         {100, 200},
         "Innstillinger",
         28.0f,
         false},
        {"wrapped lines too tall for the box",
         "Rate the game",
         {150, 40},
         "Rate the\ngame",
         28.0f,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::FittedText& f = engine::fitText(c.text, 40.0f, false, c.box);
        EXPECT_EQ(f.text, c.drawn);
        EXPECT_NEAR(f.fontSize, c.size, 0.01f);
        EXPECT_EQ(f.fits, c.fits);
    }
    engine::setTextMeasure(nullptr);
    EXPECT_EQ(engine::fitText("Rate the game", 40.0f, false, {10, 10}).text, "Rate the game");
}

}  // namespace
