#pragma once
// The tutorial's prompts: a start text that changes with each attempt, a thumb over the half of
// the screen to tap while the track waits for it, and the white-out once the runners are home.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class TextLabel;
}  // namespace engine
class NinjaKembo;

class TutorialCanvas : public engine::Component {
  public:
    engine::Ref<engine::Animator> leftThumb;
    engine::Ref<engine::Animator> rightThumb;
    engine::Ref<engine::Animator> fadeanim;
    engine::Ref<engine::TextLabel> tutorialText;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

  private:
    void setText(const char* key);
    // An instruction stopped the track in this attempt. Attempts that skip the instructions start
    // with both marked shown; their greeting stays rather than being wiped on the first frame.
    bool instructionSeen = false;
};

// A prompt of the tutorial's track shown while the leading runner is between two x positions, and
// never over a crash: the double jump is taught where a wall needs one.
class TutorialHint : public engine::Component {
  public:
    engine::Ref<engine::GameObject> hint;
    float fromX = 0.0f;  // world units
    float toX = 0.0f;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

  private:
    engine::Ref<NinjaKembo> runnerA;
    engine::Ref<NinjaKembo> runnerB;
};
