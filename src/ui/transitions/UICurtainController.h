#pragma once
// Modal panels over the classic menus (a level's achievements, about, settings), each behind an
// input blocker that swallows presses while it is up.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine
class GUIElement;
class Level;

class UICurtainController : public engine::Component {
  public:
    static constexpr const char* kTemplate = "classic/UICurtainControllerPrefab";
    static constexpr const char* kObjectName = "UICurtainController";

    engine::Ref<GUIElement> inputBlocker;
    engine::Ref<engine::GameObject> achievements;
    engine::Ref<engine::GameObject> about;
    engine::Ref<engine::GameObject> settings;

    void describe(engine::FieldVisitor& v) override;
    void onEnable() override;

    // The controller of the loaded scenes, made from the template when there is none.
    static UICurtainController* Instance();

    using Listener = std::function<void()>;
    static int subscribeCurtainDismissed(Listener listener);
    static void unsubscribeCurtainDismissed(int id);

    void ShowLevelAchievements(const Level& level);
    void ShowLevelAchievements(const std::array<std::string, 3>& texts,
                               const std::array<bool, 3>& achieved);
    void HideLevelAchievements() { hideCurtain(achievements.get()); }
    void ShowAbout() { showCurtain(about.get()); }
    void HideAbout() { hideCurtain(about.get()); }
    void ShowSettings() { showCurtain(settings.get()); }
    void HideSettings() { hideCurtain(settings.get()); }
    // Hides whichever curtain is up: the blocker's press and the cancel key.
    void HideAll();

    static void registerOperations();
    static void resetStatics();

  private:
    void showCurtain(engine::GameObject* curtain);
    void hideCurtain(engine::GameObject* curtain);
    // While a curtain is up only its buttons take the keyboard (the canvases below are set aside)
    // and the cancel key closes it.
    void holdKeyboard();
    void releaseKeyboard();

    std::vector<engine::Ref<engine::Canvas>> heldCanvases_;
    bool holding_ = false;

    static std::vector<std::pair<int, Listener>> dismissed_;
    static int nextListener_;
};
