#pragma once
// The classic menu's intro: shown the first time the menu opens in a process, skipped after.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

class GUIElement;

class IntroController : public engine::Component {
  public:
    static inline bool introShown = false;
    // The menu controller: its operation "ShowRootMenu" is called when the intro is over.
    engine::Ref<engine::Component> menuController;
    engine::Ref<GUIElement> bgElement;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void OnIntroComplete();

    static void registerOperations();
    static void resetStatics() { introShown = false; }

  private:
    engine::Task showAtEndOfFrame();
};
