#pragma once
// A line of text on an interface canvas. The game sets the text and its colour; a backend draws it.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class TextLabel : public Component {
  public:
    std::string text;
    Rgba color{};

    void describe(FieldVisitor& v) override;
};

}  // namespace engine
