#pragma once
// Tints its object's image with the colour of the world being played.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class WorldColor : public engine::Component {
  public:
    std::vector<engine::Rgba> worldColors;  // index: world - 1

    // The world of the level being played, 0 when there is none; set by the level's layer.
    static std::function<int()> currentWorld;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
};
