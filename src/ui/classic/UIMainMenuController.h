#pragma once
// The classic main menu: a stack of states, each showing and hiding the menu's pieces. A state
// already on top is not pushed again; going back re-applies the state below.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

class GUIElement;
class GameMenuButton;
class MainMenuPanel;

class UIMainMenuController : public engine::Component {
  public:
    enum class MenuState : std::int32_t {
        Intro = 0,
        Root = 1,
        LevelSelect = 2,
        Settings = 3,
        About = 4
    };

    static std::vector<MenuState> stateStack;

    engine::Ref<GameMenuButton> cancelButton;
    engine::Ref<GameMenuButton> settingsButton;
    engine::Ref<GameMenuButton> startButton;
    engine::Ref<GameMenuButton> socialButton;
    engine::Ref<GUIElement> gameLogo;
    engine::Ref<GUIElement> makerLogo;
    engine::Ref<MainMenuPanel> mainMenuPanel;
    bool userInteractionEnabled = false;

    UIMainMenuController() { stateStack.clear(); }

    void describe(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

    void SetMenuState(MenuState s);
    // Pops the state on top and re-applies the one below; the root stays.
    void Back();
    // Called by an intro gate before the menu is enabled: the menu then waits in Intro, without
    // interaction, until ShowRootMenu.
    void HoldForIntro() { holdForIntro_ = true; }
    void ShowRootMenu();
    void OpenSettingsPressed();
    void CloseSettingsPressed();
    void OpenAboutPressed();
    void CloseAboutPressed();
    void StartButtonPressed();
    void SocialButtonPressed() {}
    // The cancel key: closes what is open, or does nothing on the root.
    void CancelPressed();

    static const char* stateName(MenuState s);
    static void registerOperations();

  private:
    void apply(MenuState s);
    engine::Task openWorldSelect();
    int dismissedListener_ = 0;
    bool holdForIntro_ = false;
};
