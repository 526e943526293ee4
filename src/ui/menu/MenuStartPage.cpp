/*
 * Picks the page the menu opens on, switches between the two world lists and looks after the
 * focus. start reads two static values that outlast a scene: menuState decides between level
 * select and main page, menuStartingPoint the world. Each frame, update first restores a lost
 * focus and then scrolls the level list to it.
 */
#include "ui/menu/MenuStartPage.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/interface/EventSystem.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/ScrollView.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "progression/LocalizationManager.h"
#include "progression/PrefsManager.h"
#include "ui/CanvasController.h"
#include "ui/menu/NewUIMenuController.h"

void MenuStartPage::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("mainPage", mainPage);
    v.field("levelSelect", levelSelect);
    v.field("world1List", world1List);
    v.field("world2List", world2List);
    v.field("worldTitle", worldTitle);
    v.field("levelList", levelList);
    v.field("world", world);
}

void MenuStartPage::registerOperations() {
    engine::registerOperation<MenuStartPage>("showWorld", &MenuStartPage::showWorld);
}

void MenuStartPage::showWorld(int w) {
    // Any number but 2 counts as 1, so one list is always chosen and the title key is "World1" or
    // "World2".
    world = w == 2 ? 2 : 1;
    if (world1List) world1List->setActive(world == 1);
    if (world2List) world2List->setActive(world == 2);
    if (worldTitle)
        worldTitle->text = LocalizationManager::GetString("World" + std::to_string(world));
}

void MenuStartPage::start() {
    const std::string from = PrefsManager::menuStartingPoint;
    // Cleared once copied, so it counts for one start only, even if the main page opens.
    PrefsManager::menuStartingPoint.clear();
    if (NewUIMenuController::menuState == NewUIMenuController::MenuState::LevelSelect &&
        levelSelect) {
        // "W1" and "W2" name the world; any other text keeps the current one.
        showWorld(from == "W2" ? 2 : from == "W1" ? 1 : world);
        levelSelect->showCanvas(false);
        levelSelect->showAnimation();
        return;
    }
    showWorld(world);
    if (mainPage) {
        mainPage->showCanvas(false);
        mainPage->showAnimation();
    }
}

void MenuStartPage::update() {
    // The page that held the focus was closed by a key: the new page's first button takes it.
    engine::EventSystem& events = engine::eventSystem();
    if (focusWasVisible && !events.selected() && !events.focusable().empty())
        events.setSelected(events.focusable().front(), true);
    // Stored after the test above, which therefore sees the previous frame's value, from before
    // the page closed.
    focusWasVisible = events.focusVisible();
    keepFocusInView();
}

void MenuStartPage::keepFocusInView() {
    engine::EventSystem& events = engine::eventSystem();
    engine::ScrollView* list = levelList.get();
    engine::Selectable* focused = events.selected();
    if (!list || !list->content || !focused || !events.focusVisible()) return;
    engine::RectTransform* content = list->content.get();
    bool inList = false;
    // Climbs from the focused element's parent, so that focus outside the list does not scroll it.
    for (engine::Transform* t = focused->transform().parent(); t && !inList; t = t->parent())
        inList = t->gameObject() == content->gameObject();
    auto* item = focused->getComponent<engine::RectTransform>();
    engine::RectTransform* view =
        list->viewport ? list->viewport.get() : list->getComponent<engine::RectTransform>();
    // Without a finished layout the bounds cannot be compared yet; a later frame tries again.
    if (!inList || !item || !view || !item->laidOut() || !view->laidOut()) return;
    const engine::Rect at = item->screenBounds();
    const engine::Rect shown = view->screenBounds();
    float dx = 0.0f;  // pixels
    // Shifts just enough to bring the hidden edge in: a left edge at 20 in a view from 50 gives
    // 30, a right edge at 700 in a view to 640 gives -60. The left edge wins if both stick out.
    if (at.x < shown.x)
        dx = shown.x - at.x;
    else if (at.xMax() > shown.xMax())
        dx = shown.xMax() - at.xMax();
    const float pixelsPerUnit = content->localToScreen().scale();
    // Nothing to move, or a scale that the division below could not use.
    if (dx == 0.0f || pixelsPerUnit <= 0.0f) return;
    // Stops a scroll still under way, which would carry the content on from its new place.
    list->stopMovement();
    // Screen pixels become canvas units: 30 pixels at scale 2 move it by 15.
    content->anchoredPosition.x += dx / pixelsPerUnit;
}
