#pragma once
// The classic menu's intro: shown the first time the menu opens in a process, skipped after.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"
#include "platform/scene/Fields.h"
#include "ui/legacy/GUIElement.h"

class IntroController : public engine::Component {
  public:
    static inline bool introShown = false;
    // The menu controller: its operation "ShowRootMenu" is called when the intro is over.
    engine::Ref<engine::Component> menuController;
    engine::Ref<GUIElement> bgElement;

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void OnIntroComplete();

    static void registerOperations();
    static void resetStatics() { introShown = false; }

  private:
    engine::Task showAtEndOfFrame();
};

// The intro background: on Show it stands over the menu at once, holds, then plays its tweens out;
// onIntroEnd runs when they are done and the card leaves the screen.
class IntroCard : public GUIElement {
  public:
    float holdSeconds = 1.0f;  // unscaled, like the tweens
    std::vector<engine::OperationCall> onIntroEnd;

    void describe(engine::FieldVisitor& v) override;
    void Show() override;

  private:
    engine::Task playOut();
    bool playing_ = false;
};
