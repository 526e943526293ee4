#pragma once
// The older interface's game menu: the pause, victory and game-over panel with its title and
// buttons.
#include <string>

#include "platform/core/Object.h"
#include "ui/legacy/GUIElement.h"

class GameMenu : public GUIElement {
  public:
    engine::Ref<GUIElement> background;
    engine::Ref<engine::TextLabel> mainTextLabel;
    engine::Ref<GameMenuButton> resumeButton;
    engine::Ref<GameMenuButton> nextButton;
    engine::Ref<GameMenuButton> currentMainButton;
    engine::Ref<GameMenuButton> mainMenuButton;
    engine::Ref<GameMenuButton> achievmentsButton;
    engine::Ref<GameMenuButton> retryButton;
    float MenuHideAnimationDuration = 0.0f;  // its alpha tween's, taken at start

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
    void start() override;

    void Show() override;
    void Hide() override;
    void ShowWithoutAchievements();
    void ShowButtons(bool showAchievementsButton);
    void HideButtons();
    void SetPaused();
    void SetDone(bool victory, bool nextLevelLocked);
    void SetMainText(const std::string& text);
    void updateAchievmentsButton();

  private:
    void showMenu(bool showAchievementsButton);
    // The title's scale and alpha tweens, forward or in reverse.
    void mainText(bool in);
};
