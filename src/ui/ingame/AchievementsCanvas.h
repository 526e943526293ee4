#pragma once
// The three achievements of one level, in its world's colour where they are met and greyed where
// they are not. The game menu and the main menu open it on a level.
#include <vector>

#include "platform/core/Math.h"
#include "ui/CanvasController.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

class AchievementsCanvas : public CanvasController {
  public:
    engine::Ref<engine::TextLabel> achievementSuperTitleText;
    engine::Ref<engine::TextLabel> achievement1Text;
    engine::Ref<engine::TextLabel> achievement2Text;
    engine::Ref<engine::TextLabel> achievement3Text;
    engine::Ref<engine::Image> titleBG;
    engine::Ref<engine::Image> achievement1Image;
    engine::Ref<engine::Image> achievement2Image;
    engine::Ref<engine::Image> achievement3Image;
    int worldNumber = 0;  // set by the opener
    int levelNumber = 0;
    engine::Rgba inactiveColor{};
    engine::Rgba inactiveTextColor{};
    std::vector<engine::Rgba> worldColors;  // world n at n - 1

    void describe(engine::FieldVisitor& v) override;
    void onShowingCanvas() override;
    void onHidingCanvas() override;

    engine::Rgba worldColor(int world) const;

    static void registerOperations();
};
