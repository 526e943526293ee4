#pragma once
// The stored record of the level, sliding in from the left while the level is paused or over
// (and not while a new record is being shown), with a note of a new achievement.
#include "ui/CanvasController.h"

namespace engine {
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

class RecordCanvas : public CanvasController {
  public:
    static constexpr float hiddenX = -266.0f;

    engine::Ref<engine::RectTransform> record;
    engine::Ref<engine::TextLabel> recordText;
    engine::Ref<engine::TextLabel> recordValue;
    engine::Ref<engine::TextLabel> newAchievementText;
    engine::Ref<engine::Image> star1;
    engine::Ref<engine::Image> star2;
    engine::Ref<engine::Image> star3;
    int recordScore = 0;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    void pauseClick();

    static void registerOperations();

  private:
    void slideTowards(float x);
};
