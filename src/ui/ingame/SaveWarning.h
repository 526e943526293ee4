#pragma once
// Says once on screen that progress cannot be saved when the preference store could not be
// written, and lets play go on. It shows its object for a few seconds, once per process.
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class TextLabel;
}

class SaveWarning : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> label;
    float showFor = 4.0f;  // seconds on screen

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    // A save of the store was asked for and did not reach the disk.
    static bool saveFailed();
    static void resetStatics();

  private:
    void setVisible(bool visible);
    float shownFor_ = -1.0f;  // < 0: not showing
    static bool warned_;      // the warning has been shown in this process
};
