/*
 * Turns a level's record and achievements into a blade height and moves the sword frame by frame.
 * onEnable looks up the references, has initSword set the looks and the height, and parks the
 * sword below the list. update then chooses by visibility: parked while the canvas is off, falling
 * while the controller hides it, rising after a delay while it is shown. showtime counts only the
 * shown time and is zeroed in the other two cases. The press handlers pass level and world numbers
 * to the menu controller.
 */
#include "ui/menu/LevelSwordNewUI.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Selectable.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "progression/Level.h"
#include "progression/Scorekeeping.h"
#include "progression/WorldsManager.h"
#include "ui/CanvasController.h"
#include "ui/menu/NewUIMenuController.h"

using engine::Rgba;
using engine::Vec2;

namespace {
// Switches the whole game object, not just the component. Parts that are not assigned are skipped.
void setShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->setActive(shown);
}
void tint(engine::Graphic* g, Rgba color) {
    if (g) g->color = color;
}
}  // namespace

void LevelSwordNewUI::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("levelNo", levelNo);
    v.field("worldIndex", worldIndex);
    v.field("worldTintColor", worldTintColor);
    v.field("sword", sword);
    v.field("startButton", startButton);
    v.field("starBanner", starBanner);
    v.field("star1", star1);
    v.field("star2", star2);
    v.field("star3", star3);
    v.field("achievement1", achievement1);
    v.field("achievement2", achievement2);
    v.field("achievement3", achievement3);
    v.field("percent", percent);
    v.field("levelNumber", levelNumber);
    v.field("outline", outline);
    v.field("swordUnlocked", swordUnlocked);
    v.field("scabbardUnlocked", scabbardUnlocked);
    v.field("startOffsetInList", startOffsetInList);
    v.field("offset", offset);
    v.field("speed", speed);
    v.field("delay", delay);
    v.field("startPosition", startPosition);
    v.field("test", test);
}

void LevelSwordNewUI::registerOperations() {
    engine::registerOperation<LevelSwordNewUI>("playPressed", &LevelSwordNewUI::playPressed);
    engine::registerOperation<LevelSwordNewUI>("achievementsPressed",
                                               &LevelSwordNewUI::achievementsPressed);
}

// Runs at each enabling, so the references and the level's record are read afresh every time the
// list comes back.
void LevelSwordNewUI::onEnable() {
    menuController = engine::findObjectOfType<NewUIMenuController>();
    cc = getComponentInParent<CanvasController>();
    rectTransform = getComponent<engine::RectTransform>();
    initSword();
    // A list put on screen again waits below, as a hidden one does, so that it rises into view.
    showtime = 0.0f;
    // Higher levels start lower: with startPosition 0, level 3 waits at -120. Only y is set;
    // update works out x.
    if (rectTransform)
        rectTransform->anchoredPosition.y = startPosition - 40.0f * static_cast<float>(levelNo);
    if (engine::RectTransform* blade =
            sword ? sword->getComponent<engine::RectTransform>() : nullptr)
        blade->anchoredPosition = {0.0f, offset};
}

// Can be called again at any time, for instance after levelNo changes: it first hides and dims all
// that depends on progress, then brings back what the record earns.
void LevelSwordNewUI::initSword() {
    const Level* level = WorldsManager::Instance().GetLevelInWorld(worldIndex + 1, levelNo);
    // A worldIndex outside the colour table falls back to white.
    const Rgba c = worldIndex >= 0 && static_cast<std::size_t>(worldIndex) < worldTintColor.size()
                       ? worldTintColor[static_cast<std::size_t>(worldIndex)]
                       : Rgba{1.0f, 1.0f, 1.0f, 1.0f};
    if (swordUnlocked) swordUnlocked->setActive(true);
    if (scabbardUnlocked) scabbardUnlocked->setActive(true);
    if (levelNumber) {
        levelNumber->text = std::to_string(levelNo);
        levelNumber->color = c;
    }
    // The world's colour at 0.3 alpha stands for an achievement not yet earned; earned ones get
    // the full colour below.
    const Rgba dim{c.r, c.g, c.b, 0.3f};
    if (outline) outline->effectColor = dim;
    if (startButton) tint(startButton->getComponent<engine::Image>(), c);

    setShown(star1.get(), false);
    setShown(star2.get(), false);
    setShown(star3.get(), false);
    setShown(percent.get(), false);
    setShown(starBanner.get(), false);
    swordHeight = 0.0f;

    tint(achievement1.get(), dim);
    tint(achievement2.get(), dim);
    tint(achievement3.get(), dim);
    if (startButton) startButton->interactable = true;
    // The base height, which is also the final one when the level is not found.
    swordHeight = 10.0f;
    if (!level) return;
    const int r = level->record();
    // Below 100 the record is shown as a percentage and adds 0.8 units a point: 50 gives 10 + 40 =
    // 50.
    if (r < 100) {
        swordHeight += static_cast<float>(r) * 0.8f;
        setShown(percent.get(), true);
        if (percent) percent->text = std::to_string(r) + "%";
    } else {
        // From 100 on the banner replaces the percentage. The base is then 90, and 200, 300 and
        // 400 each add a star and 15 units: a record of 250 gives 105, 400 gives 135.
        swordHeight += 80.0f;
        setShown(starBanner.get(), true);
        if (r >= 200) {
            setShown(star1.get(), true);
            swordHeight += 15.0f;
        }
        if (r >= 300) {
            setShown(star2.get(), true);
            swordHeight += 15.0f;
        }
        if (r >= 400) {
            setShown(star3.get(), true);
            swordHeight += 15.0f;
        }
    }
    // Each saved achievement adds 15 more, whatever the record, so the height can reach 180.
    const std::array<bool, 3> saved = level->savedAchievements();
    engine::Image* marks[3] = {achievement1.get(), achievement2.get(), achievement3.get()};
    for (int i = 0; i < 3; ++i) {
        if (!saved[static_cast<std::size_t>(i)]) continue;
        tint(marks[i], c);
        swordHeight += 15.0f;
    }
}

void LevelSwordNewUI::update() {
    engine::RectTransform* own = rectTransform.get();
    if (!own) return;
    const float dt = engine::time().deltaTime;
    // Swords stand 220 units apart: with the default start of 100, level 3 is at 540.
    const float x = startOffsetInList + static_cast<float>(levelNo - 1) * 220.0f;
    own->anchoredPosition.x = x;

    engine::RectTransform* blade = sword ? sword->getComponent<engine::RectTransform>() : nullptr;
    const engine::Canvas* bladeCanvas =
        sword ? sword->getComponentInParent<engine::Canvas>() : nullptr;
    if (!bladeCanvas || !bladeCanvas->isActiveAndEnabled()) {
        // Off screen: each sword waits 40 units below the one before, blade sheathed.
        showtime = 0.0f;
        // Restored while off screen, so that the next fall does not begin at the speed the last
        // one reached.
        hidespeed = 150.0f;
        if (blade) blade->anchoredPosition = {0.0f, offset};
        own->anchoredPosition = {x, startPosition - 40.0f * static_cast<float>(levelNo)};
        return;
    }
    // Hiding starts while the canvas is still on, so the fall can be seen. Clearing showtime makes
    // the next showing wait out its delay again.
    if (cc && !cc->show) {
        // Later swords fall away faster.
        showtime = 0.0f;
        own->anchoredPosition.y -= hidespeed * dt;
        hidespeed += 20.0f * static_cast<float>(levelNo) + 100.0f;
        return;
    }
    showtime += dt;
    if (showtime <= delay) return;
    // The bound is the negative float nearest zero, so in effect this asks whether y is below 0.
    // At the default 1100 units a second, a sword at -120 needs about 0.11 seconds; min keeps the
    // last step from overshooting, and the return holds the blade still meanwhile.
    if (own->anchoredPosition.y < -std::numeric_limits<float>::denorm_min()) {
        own->anchoredPosition.y = std::min(own->anchoredPosition.y + test * dt, 0.0f);
        return;
    }
    own->anchoredPosition.y = offset;
    if (blade) {
        const Vec2 at = blade->anchoredPosition;
        const Vec2 target{at.x, swordHeight};
        // Moves by a share of the remaining gap, so the blade slows as it nears swordHeight. At
        // speed 1 and 60 frames a second the share is 0.005: a gap of 600 closes by 3 units. x is
        // kept.
        blade->anchoredPosition = at + (target - at) * (0.3f * dt * speed);
    }
}

void LevelSwordNewUI::playPressed() {
    engine::log().message("Play " + std::to_string(levelNo));
    // Set before the level is chosen, so that it is in place when loading begins.
    Scorekeeping::startWithIntro = true;
    if (menuController) menuController->selectLevel(levelNo, worldIndex + 1);
}

void LevelSwordNewUI::achievementsPressed() {
    // World first, then level: the reverse of selectLevel's order.
    if (menuController) menuController->showAchievements(worldIndex + 1, levelNo);
}
