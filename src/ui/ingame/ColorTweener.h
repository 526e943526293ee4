#pragma once
// Fades the images and labels of a part of a canvas between the colours the scene gave them and
// one hidden colour, every channel alpha included.
#include <vector>

#include "platform/core/Math.h"
#include "ui/ingame/NewUITweener.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

class ColorTweener : public NewUITweener {
  public:
    std::vector<engine::Ref<engine::Image>> images;
    std::vector<engine::Ref<engine::TextLabel>> texts;
    std::vector<engine::Rgba> imagesInitColors;  // taken at start, one per image
    std::vector<engine::Rgba> textsInitColors;   // and per label
    engine::Rgba hideColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool includeChildren = true;  // also the images and labels of every child object

    void describe(engine::FieldVisitor& v) override;
    void start() override;

  protected:
    void tween(bool towardsShown, float t) override;
};
