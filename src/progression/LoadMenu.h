#pragma once
// The start-up choice: the tutorial once, on the first launch, and the main menu afterwards.
#include "platform/core/Component.h"

class LoadMenu : public engine::Component {
  public:
    // Plays the tutorial whatever the stored flag says. Nothing in the game sets it.
    static bool forceTutorialOnStartup;

    void start() override;

    static void LoadMainMenu();
    static void BackToMainMenu();

    static void resetStatics();
};
