/*
 * Fills the world tiles and world views of the classic menus with data from WorldsManager, and
 * passes their presses up to the nearest select controller among their parents. A tile holds only
 * a world number and looks the world up when it starts and again when it is pressed. One kind of
 * view hands levels to flags already placed in the scene, while the other creates an item per
 * level from a template and sets the items again each time it is enabled.
 */
#include "ui/classic/WorldItems.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "platform/interface/WidgetTween.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Operations.h"
#include "platform/scene/SceneLoader.h"
#include "progression/WorldsManager.h"
#include "ui/classic/LevelItems.h"
#include "ui/classic/SelectControllers.h"

void WorldItemStatic::describe(engine::FieldVisitor& v) {
    GUIElement::describe(v);
    v.field("worldSprite", worldSprite);
    v.field("nameLabel", nameLabel);
    v.field("world", world);
}

void WorldItemStatic::start() {
    World* w = WorldsManager::Instance().GetWorld(world);
    // For a number without a world the tile keeps the text and picture it was given in the scene.
    if (!w) return;
    if (nameLabel) nameLabel->text = w->GetWorldName();
    // A world without a background sprite name leaves the tile's own sprite in place.
    if (worldSprite && !w->backgroundSpriteName.empty())
        worldSprite->sprite = w->backgroundSpriteName;
}

void WorldItemStatic::Tapped() {
    World* w = WorldsManager::Instance().GetWorld(world);
    if (!w) return;
    // The controller is found through the parents, so a tile works under either world select but
    // does nothing when placed outside one.
    if (auto* c = getComponentInParent<WorldSelectBase>()) c->WorldTapped(*w);
}

void WorldItemView::describe(engine::FieldVisitor& v) {
    WorldItemStatic::describe(v);
    v.field("nameShadowLabel", nameShadowLabel);
}
void WorldItemView::start() {
    // The base must run first, because it writes the name that the shadow label copies.
    WorldItemStatic::start();
    if (nameShadowLabel && nameLabel) nameShadowLabel->text = nameLabel->text;
}

void WorldViewBase::LevelTapped(Level& level) {
    if (auto* c = getComponentInParent<LevelSelectBase>(); c) c->LevelTapped(level);
}
void WorldViewBase::LevelAchievementsTapped(Level& level) {
    if (auto* c = getComponentInParent<LevelSelectBase>(); c) c->LevelAchievementsTapped(level);
}

void WorldView::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("worldNumber", worldNumber);
    v.field("levelFlags", levelFlags);
}

void WorldView::start() {
    std::vector<Level*> levels = WorldsManager::Instance().GetLevelsInWorld(worldNumber);
    // Flag i gets level i, and the shorter list sets the end: with 10 flags and 8 levels the last
    // two flags are left untouched. An empty slot still uses up its index, so the flags after it
    // keep their levels.
    for (std::size_t i = 0; i < levelFlags.size() && i < levels.size(); ++i)
        if (levelFlags[i]) levelFlags[i]->SetLevel(*levels[i]);
}

void WorldViewDynamic::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("world", world);
    v.field("gridRoot", gridRoot);
    v.field("levelItemPrefab", levelItemPrefab);
}

void WorldViewDynamic::awake() {
    build();
}
void WorldViewDynamic::onEnable() {
    Refresh();
}

void WorldViewDynamic::build() {
    // Having items means the grid is already filled, so a second call would not add the levels
    // twice.
    if (!gridRoot || !items.empty()) return;
    std::vector<Level*> levels = WorldsManager::Instance().GetLevelsInWorld(world);
    for (Level* l : levels) {
        engine::GameObject* o =
            engine::instantiate(levelItemPrefab.name, {}, 0.0f, &gridRoot->transform());
        // A level whose template cannot be made is left out, and the rest are still built.
        if (!o) continue;
        o->name = "World" + std::to_string(world) + "Level" + std::to_string(l->levelNumber);
        if (auto* item = o->getComponent<LevelItem>()) {
            item->SetLevel(*l);
            // Only objects with a LevelItem are kept for Refresh. The list holds references, while
            // the objects themselves are children of the grid.
            items.emplace_back(item);
        }
    }
    // One cell per level in a single row, plus 100 units: 10 levels with cells 120 wide give 1300.
    // The count comes from the levels, not from the items that were made.
    if (auto* rect = gridRoot->getComponent<engine::RectTransform>())
        rect->sizeDelta.x = gridRoot->cellSize.x * static_cast<float>(levels.size()) + 100.0f;
    gridRoot->reposition();
}

void WorldViewDynamic::Refresh() {
    // Handing an item its own level again makes it read that level afresh. Items that are gone or
    // have no level are skipped.
    for (auto& item : items)
        if (item && item->level) item->SetLevel(*item->level);
}

void registerWorldItems(engine::ComponentRegistry& registry) {
    registry.add<WorldItemStatic>("WorldItemStatic");
    registry.add<WorldItemView>("WorldItemView");
    registry.add<WorldView>("WorldView");
    registry.add<WorldViewDynamic>("WorldViewDynamic");
    engine::registerOperation<WorldItemStatic>("Tapped", &WorldItemStatic::Tapped);
}
