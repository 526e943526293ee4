#pragma once
// The resume countdown: nothing for 0.3 s, then 3, 2, 1 and "Go" for half a second each; at the
// end the level runs again.
#include "ui/CanvasController.h"

namespace engine {
class TextLabel;
}

class CountdownCanvas : public CanvasController {
  public:
    static constexpr float preWait = 0.3f;
    static constexpr float timePer = 0.5f;
    static constexpr int num = 4;

    engine::Ref<engine::TextLabel> countDownText;
    bool done = true;
    float countDownInSeconds = 0.0f;

    void describe(engine::FieldVisitor& v) override;
    void update() override;

    void startCountDown();

  private:
    void setText(const std::string& text);
};
