#pragma once
// The achievements panel of the curtains: three texts, each in a container that is faint while
// its achievement is not yet met.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class CanvasGroup;
class TextLabel;
}  // namespace engine

class AchievementsCurtain : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> firstText;
    engine::Ref<engine::TextLabel> secondText;
    engine::Ref<engine::TextLabel> thirdText;
    engine::Ref<engine::CanvasGroup> firstContainer;
    engine::Ref<engine::CanvasGroup> secondContainer;
    engine::Ref<engine::CanvasGroup> thirdContainer;

    void describe(engine::FieldVisitor& v) override;

    void SetAchievements(const std::array<std::string, 3>& achievements,
                         const std::array<bool, 3>& achieved);
};
