#pragma once
// Fitting a label's text into its rectangle: the text shrinks, down to a floor, until its widest
// line fits; what still does not fit is wrapped at spaces. Widths come from the backend that
// draws the text (it knows the font); without one the text is left as written.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace engine {

// The width in pixels of one line drawn at a line height of pixelSize.
using TextMeasure = std::function<float(std::string_view line, int pixelSize, bool bold)>;
void setTextMeasure(TextMeasure measure);
bool hasTextMeasure();
// Width of the widest line of a text (lines split at '\n') at a line height of fontSize units.
float textWidth(std::string_view text, float fontSize, bool bold);

struct FittedText {
    std::string text;  // with '\n' where it was wrapped
    float fontSize = 0.0f;
    bool fits = true;  // false: even wrapped at the floor size it is wider or taller than the box
};

// The smallest size a label shrinks to before it wraps, as a fraction of its own size.
constexpr float kTextFloor = 0.7f;

// What to draw for this text at this size in a box of this size (canvas units). The result of
// the last few texts is kept, so a label that did not change costs no measuring.
const FittedText& fitText(std::string_view text, float fontSize, bool bold, Vec2 box);

}  // namespace engine
