#pragma once
// The tutorial's way out: its pause button (Escape presses it) stops the track and opens a small
// menu that resumes the tutorial where it stood or leaves it for the main menu.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}  // namespace engine

class TutorialPause : public engine::Component {
  public:
    engine::Ref<engine::GameObject> pauseButton;  // shown while the tutorial runs
    engine::Ref<engine::GameObject> menu;         // Resume and Skip tutorial
    bool open = false;
    bool trackWasWaiting = false;  // an instruction held the track when the pause came

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    void pauseClick();
    void resumeClick();
    void skipClick();

    static void registerOperations();
};
