#pragma once
// A line (or lines, split at '\n') of text on an interface canvas. The game sets the text and its
// colour; a backend draws it in its rectangle.
#include <string>

#include "platform/interface/Graphics.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class TextLabel : public Graphic {
  public:
    TextLabel() : Graphic(GraphicKind::Text) { raycastTarget = false; }

    std::string text;
    // When set, the text is this key's in the current language as the label starts.
    std::string localizationKey;
    float fontSize = 32.0f;  // canvas units: the height of a line
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;

    void describe(FieldVisitor& v) override;
    void start() override;
};

}  // namespace engine
