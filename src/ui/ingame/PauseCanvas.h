#pragma once
// The pause button while the level runs (hidden during the intro), and the stored record of the
// level once it stops.
#include "ui/CanvasController.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

class PauseCanvas : public CanvasController {
  public:
    engine::Ref<engine::TextLabel> recordValue;
    engine::Ref<engine::Image> star1;
    engine::Ref<engine::Image> star2;
    engine::Ref<engine::Image> star3;
    int recordScore = 0;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    // Pauses a running level; nothing otherwise.
    void pauseClick() { pauseRunningLevel(); }
    // The record canvas's pause button does the same.
    static void pauseRunningLevel();

    static void registerOperations();
};
