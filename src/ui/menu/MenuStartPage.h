#pragma once
// Which page the menu opens on, and which world's swords the level list holds. A level left for
// the menu comes back to the level list of its own world ("W" + world in
// PrefsManager::menuStartingPoint); every other start opens the main page. A player on the
// keyboard or a controller keeps a visible focus from one page to the next.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class ScrollView;
class TextLabel;
}  // namespace engine
class CanvasController;

class MenuStartPage : public engine::Component {
  public:
    engine::Ref<CanvasController> mainPage;
    engine::Ref<CanvasController> levelSelect;
    engine::Ref<engine::GameObject> world1List;
    engine::Ref<engine::GameObject> world2List;
    engine::Ref<engine::TextLabel> worldTitle;
    engine::Ref<engine::ScrollView> levelList;  // scrolled to keep the focused sword in view
    int world = 1;                              // the world the level list shows

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    // Fills the level list with world w's swords (1 or 2).
    void showWorld(int w);

    static void registerOperations();

  private:
    void keepFocusInView();
    bool focusWasVisible = false;
};
