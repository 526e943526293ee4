#pragma once
// The classic world and level selects. The world selects hand the chosen world to the level
// select; the level selects start a level through the circular transition or show its
// achievements on the curtain. The dynamic one lays the worlds out as pages side by side, and a
// drag that carries the current page through an edge volume turns to the next or previous world.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"
#include "platform/interface/Selectable.h"
#include "platform/scene/Fields.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class RectTransform;
class TextLabel;
class WidgetGrid;
}  // namespace engine
class AnimatedBackground;
class Level;
class PageControl;
class World;
class WorldViewDynamic;

class WorldSelectBase : public engine::Component {
  public:
    bool userInteractionEnabled = true;

    void describe(engine::FieldVisitor& v) override;
    void onEnable() override { userInteractionEnabled = true; }
    void WorldTapped(World& world);
    // Back to the main menu root.
    void BackPressed();

  private:
    engine::Task toLevelSelect();
};

class UIWorldSelectControllerStatic : public WorldSelectBase {};

class UIWorldSelectController : public WorldSelectBase {
  public:
    engine::Ref<engine::WidgetGrid> worldsGrid;
    engine::TemplateRef worldItemPrefab;

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
};

class LevelSelectBase : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> titleLabel;

    void describe(engine::FieldVisitor& v) override;
    void LevelTapped(Level& level);
    void LevelAchievementsTapped(Level& level);
    void SetTitle(const std::string& title);
    // Back to the world select.
    virtual void BackPressed();

  private:
    engine::Task fadeTitle(std::string title);
    engine::CoroutineId titleFade_ = 0;
};

// The plain level select: one world at a time; its back button reloads the plain menu scene.
class UILevelSelectController : public LevelSelectBase {
  public:
    static constexpr const char* kMenuScene = "GUI_MainMenu";
    void BackPressed() override;
};

// Shows the view of the selected world and names it in the title.
class UILevelSelectWorldController : public UILevelSelectController {
  public:
    std::vector<engine::Ref<engine::GameObject>> worldViews;  // world n at index n - 1
    void describe(engine::FieldVisitor& v) override;
    void onEnable() override;
};

// An edge of the page view: it tells whether the current page has entered it.
class WorldTrigger : public engine::Component {
  public:
    bool pageInside = false;
    void describe(engine::FieldVisitor& v) override;
    // Records entering and leaving; true when `page` overlaps the volume's centre line.
    bool track(const engine::RectTransform& page);
};

class UILevelSelectControllerDynamic : public LevelSelectBase, public engine::PointerHandler {
  public:
    static constexpr const char* kMenuScene = "GUI_MainMenuAnimated";

    engine::Ref<engine::RectTransform> pages;  // the row of world pages, moved by the drag
    std::vector<engine::Ref<WorldViewDynamic>> worldPages;
    engine::Ref<PageControl> pageControl;
    engine::Ref<AnimatedBackground> background;
    engine::Ref<WorldTrigger> leftEdge;
    engine::Ref<WorldTrigger> rightEdge;
    float pageWidth = 1280.0f;  // canvas units
    int currentWorld = 0;       // index into worldPages

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void onEnable() override;
    void update() override;

    void ShowWorld(int index, bool instant);
    void NextWorld() { ShowWorld(currentWorld + 1, false); }
    void PreviousWorld() { ShowWorld(currentWorld - 1, false); }
    void MainMenuPressed();

    bool wantsDrag() const override { return true; }
    void onBeginDrag(const engine::PointerEvent& e) override;
    void onDrag(const engine::PointerEvent& e) override;
    void onEndDrag(const engine::PointerEvent& e) override;

  private:
    float targetX() const { return -pageWidth * static_cast<float>(currentWorld); }
    engine::RectTransform* currentPage() const;
    bool dragging_ = false;
    bool started_ = false;
};

void registerSelectControllers(engine::ComponentRegistry& registry);
