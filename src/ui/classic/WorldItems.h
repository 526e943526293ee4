#pragma once
// The world pieces of the classic menus: the world tiles of the world selects, and the world
// views that hold a world's level items and pass their presses to the level select.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/Fields.h"
#include "ui/legacy/GUIElement.h"

namespace engine {
class ComponentRegistry;
class Image;
class TextLabel;
class WidgetGrid;
}  // namespace engine
class Level;
class LevelFlag;
class LevelItem;

// A world tile: the world's picture and name; its press selects the world.
class WorldItemStatic : public GUIElement {
  public:
    engine::Ref<engine::Image> worldSprite;
    engine::Ref<engine::TextLabel> nameLabel;
    int world = 1;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void Tapped();
};

// The built world select's tile, with a second name label for the shadow of the name.
class WorldItemView : public WorldItemStatic {
  public:
    engine::Ref<engine::TextLabel> nameShadowLabel;
    void describe(engine::FieldVisitor& v) override;
    void start() override;
};

class WorldViewBase : public engine::Component {
  public:
    void LevelTapped(Level& level);
    void LevelAchievementsTapped(Level& level);
};

class WorldView : public WorldViewBase {
  public:
    int worldNumber = 1;
    std::vector<engine::Ref<LevelFlag>> levelFlags;  // in level order

    void describe(engine::FieldVisitor& v) override;
    void start() override;
};

class WorldViewDynamic : public WorldViewBase {
  public:
    int world = 1;
    engine::Ref<engine::WidgetGrid> gridRoot;
    engine::TemplateRef levelItemPrefab;
    std::vector<engine::Ref<LevelItem>> items;

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    // Re-reads every item's level (records change while the menu is away).
    void Refresh();

  private:
    void build();
};

void registerWorldItems(engine::ComponentRegistry& registry);
