#pragma once
// The level's title while the camera intro plays: "World", the level number, and how to skip.
#include <string>

#include "ui/CanvasController.h"

namespace engine {
class TextLabel;
}

class IntroCanvas : public CanvasController {
  public:
    engine::Ref<engine::TextLabel> introText;
    engine::Ref<engine::TextLabel> introTextShadow;
    engine::Ref<engine::TextLabel> skipText;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    // The localised world and "Level" with the level number between spaces: "Homeland Level 3".
    static std::string levelTitle(int world, int level);
};
