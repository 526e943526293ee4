/*
 * Moves the player from choosing a world to choosing a level and on into the level's scene.
 * Selections are stored in WorldsManager, which is how one screen tells the next what was picked.
 * Some screens swap by switching root objects on and off, others load the menu scene. The dynamic
 * level select keeps its worlds as pages on a strip: dragging moves the strip, edge triggers
 * decide whether a drag turns the page, and update eases the strip to rest.
 */
#include "ui/classic/SelectControllers.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "platform/interface/WidgetTween.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Operations.h"
#include "platform/scene/SceneLoader.h"
#include "presentation/SoundManager.h"
#include "progression/Level.h"
#include "progression/WorldsManager.h"
#include "ui/classic/ColorUtil.h"
#include "ui/classic/MenuPieces.h"
#include "ui/classic/UIMainMenuController.h"
#include "ui/classic/WorldItems.h"
#include "ui/transitions/UICurtainController.h"
#include "ui/transitions/UIManager.h"
#include "ui/transitions/UITransitionController.h"

namespace {
constexpr float kTitleFade = 0.15f;   // seconds out, and as long back in
constexpr float kScreenSwap = 0.3f;   // seconds both screens are up while one replaces the other
// At 60 frames a second a frame covers 12/60 = 0.2 of the way: 100 units left become 80, then 64.
constexpr float kScrollRate = 12.0f;  // per second: the share of the way left that the view moves

// Lets callers pass a root that may be null.
void setActive(engine::GameObject* o, bool active) {
    if (o) o->setActive(active);
}
}  // namespace

void WorldSelectBase::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("userInteractionEnabled", userInteractionEnabled);
}

// The flag drops on the first accepted tap, so a second tap during the swap cannot change the
// selection or start another swap.
void WorldSelectBase::WorldTapped(World& world) {
    if (!userInteractionEnabled) return;
    userInteractionEnabled = false;
    // Stored before the level select is activated, because its onEnable reads the selection.
    WorldsManager::Instance().selectedWorld = &world;
    startCoroutine(toLevelSelect());
}

// The new screen is activated before the old one goes, so there is no moment with neither on
// display.
engine::Task WorldSelectBase::toLevelSelect() {
    setActive(UIManager::GetLevelSelectRoot(), true);
    co_await engine::waitSeconds(kScreenSwap);
    setActive(UIManager::GetWorldSelectRoot(), false);
}

void WorldSelectBase::BackPressed() {
    engine::GameObject* menu = UIManager::GetMainMenuRoot();
    setActive(menu, true);
    // The main menu is put back on its root page, whichever page it was left on.
    if (menu)
        if (auto* c = menu->getComponentInChildren<UIMainMenuController>()) c->ShowRootMenu();
    setActive(UIManager::GetWorldSelectRoot(), false);
}

void UIWorldSelectController::describe(engine::FieldVisitor& v) {
    WorldSelectBase::describe(v);
    v.field("worldsGrid", worldsGrid);
    v.field("worldItemPrefab", worldItemPrefab);
}

// Builds one item per world from the template. A failed instantiation is skipped, and the grid is
// laid out once at the end.
void UIWorldSelectController::awake() {
    if (!worldsGrid) return;
    engine::log().message("Buidling worlds son!");
    for (const World& w : WorldsManager::Instance().GetWorlds()) {
        engine::GameObject* o =
            engine::instantiate(worldItemPrefab.name, {}, 0.0f, &worldsGrid->transform());
        if (!o) continue;
        o->name = "World" + std::to_string(w.worldNumber);
        // The item gets the world's number, not a pointer to the world.
        if (auto* item = o->getComponent<WorldItemStatic>()) item->world = w.worldNumber;
    }
    worldsGrid->reposition();
}

void LevelSelectBase::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("titleLabel", titleLabel);
}

// The selection is stored before the fade and load begin, so it is in place when the new scene
// runs.
void LevelSelectBase::LevelTapped(Level& level) {
    WorldsManager::Instance().selectedLevel = &level;
    UITransitionController::FadeOutAndLoadScene(
        level.levelScene, UITransitionController::TransitionType::CircularFade);
}

void LevelSelectBase::LevelAchievementsTapped(Level& level) {
    if (auto* c = UICurtainController::Instance()) c->ShowLevelAchievements(level);
}

// A fade still running is stopped first; otherwise it could write its older title over the new
// one.
void LevelSelectBase::SetTitle(const std::string& title) {
    if (!titleLabel) return;
    if (titleFade_) stopCoroutine(titleFade_);
    titleFade_ = startCoroutine(fadeTitle(title));
}

// Takes the title by value because the coroutine continues after the caller's string may be gone.
// The text changes once the fade-out time has passed; without an alpha tween it changes with no
// wait.
engine::Task LevelSelectBase::fadeTitle(std::string title) {
    auto* fade = engine::firstWidgetTween<engine::TweenAlpha>(*titleLabel->gameObject());
    if (fade) {
        fade->duration = kTitleFade;
        fade->playReverse();
        co_await engine::waitSeconds(kTitleFade);
    }
    titleLabel->text = title;
    if (fade) fade->playForward();
    // Marks the fade as finished, so SetTitle has nothing to stop next time.
    titleFade_ = 0;
}

void LevelSelectBase::BackPressed() {
    setActive(UIManager::GetWorldSelectRoot(), true);
    setActive(UIManager::GetLevelSelectRoot(), false);
}

// Leaves by loading the menu scene, where the base version swaps root objects within the current
// one.
void UILevelSelectController::BackPressed() {
    engine::Engine::get().loadSceneAsync(kMenuScene);
}

void UILevelSelectWorldController::describe(engine::FieldVisitor& v) {
    UILevelSelectController::describe(v);
    v.field("worldViews", worldViews);
}

// Views are in world order from 1: with world 2 selected, index 1 is active and the rest are not.
// With no selection the first view shows and the title stays as it was.
void UILevelSelectWorldController::onEnable() {
    World* w = WorldsManager::Instance().selectedWorld;
    const int selected = w ? w->worldNumber : 1;
    for (std::size_t i = 0; i < worldViews.size(); ++i)
        setActive(worldViews[i].get(), static_cast<int>(i) + 1 == selected);
    if (w && titleLabel) titleLabel->text = w->GetWorldName();
}

void WorldTrigger::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("pageInside", pageInside);
}

// Reports whether the page's horizontal centre lies within this trigger's area, and remembers the
// answer so that entering and leaving are logged once per change. Until both rectangles are laid
// out, the last answer stands.
bool WorldTrigger::track(const engine::RectTransform& page) {
    auto* self = getComponent<engine::RectTransform>();
    if (!self) return false;
    if (!self->laidOut() || !page.laidOut()) return pageInside;  // not placed yet
    const engine::Rect area = self->screenBounds();
    const engine::Rect p = page.screenBounds();
    const float centre = p.x + p.width * 0.5f;
    // Both edges count as inside. A page at x = -150 with width 400 has its centre at 50, inside
    // an area from 0 to 100.
    const bool inside = centre >= area.x && centre <= area.xMax();
    if (inside != pageInside)
        engine::log().message(std::string(inside ? "page entered " : "page left ") +
                              gameObject()->name);
    pageInside = inside;
    return inside;
}

void UILevelSelectControllerDynamic::describe(engine::FieldVisitor& v) {
    LevelSelectBase::describe(v);
    v.field("pages", pages);
    v.field("worldPages", worldPages);
    v.field("pageControl", pageControl);
    v.field("background", background);
    v.field("leftEdge", leftEdge);
    v.field("rightEdge", rightEdge);
    v.field("pageWidth", pageWidth);
    v.field("currentWorld", currentWorld);
}

// The dots must exist before ShowWorld marks one as current. The first onEnable call can come
// before start, so it is repeated here once the flag is set.
void UILevelSelectControllerDynamic::start() {
    if (pageControl) pageControl->SetNumberOfPages(static_cast<int>(worldPages.size()));
    started_ = true;
    onEnable();
}

void UILevelSelectControllerDynamic::onEnable() {
    if (!started_) return;  // the page dots are made at start
    World* w = WorldsManager::Instance().selectedWorld;
    // The first page is the fallback when no world is selected or no page carries its number.
    int index = 0;
    for (std::size_t i = 0; i < worldPages.size(); ++i)
        if (w && worldPages[i] && worldPages[i]->world == w->worldNumber)
            index = static_cast<int>(i);
    ShowWorld(index, true);
}

// Null for an index out of range, an unset page or a page without a RectTransform; callers must
// check.
engine::RectTransform* UILevelSelectControllerDynamic::currentPage() const {
    if (currentWorld < 0 || currentWorld >= static_cast<int>(worldPages.size())) return nullptr;
    auto& page = worldPages[static_cast<std::size_t>(currentWorld)];
    return page ? page->getComponent<engine::RectTransform>() : nullptr;
}

// Makes a page current and updates what goes with it: selection, title, music, dot and tint. An
// instant call also places the strip at once, while otherwise update scrolls it there.
void UILevelSelectControllerDynamic::ShowWorld(int index, bool instant) {
    const int last = static_cast<int>(worldPages.size()) - 1;
    if (last < 0) return;
    // The first and last worlds stop the movement.
    const int next = std::clamp(index, 0, last);
    // An instant call refreshes everything even on the same page, as when the screen is enabled
    // again. A turn past the last page clamps back to it, counts as no change and restarts neither
    // title nor music.
    const bool changed = next != currentWorld || instant;
    currentWorld = next;
    if (instant && pages) pages->anchoredPosition.x = targetX();
    if (!changed) return;
    WorldViewDynamic* page = worldPages[static_cast<std::size_t>(currentWorld)].get();
    World* w = page ? WorldsManager::Instance().GetWorld(page->world) : nullptr;
    if (!w) return;
    WorldsManager::Instance().selectedWorld = w;
    SetTitle(w->GetWorldName());
    SoundManager::PlayWorldMusic(w->worldNumber);
    if (pageControl) pageControl->SetCurrentPage(currentWorld);
    if (background) background->SetRendererColor(ColorUtil::WorldTint(w->worldNumber));
}

// Edges are tracked before the strip moves, so they see the page where the previous frame left it.
// The easing pauses during a drag, which sets the position itself.
void UILevelSelectControllerDynamic::update() {
    if (engine::RectTransform* page = currentPage()) {
        if (leftEdge) leftEdge->track(*page);
        if (rightEdge) rightEdge->track(*page);
    }
    if (!pages) return;
    float& x = pages->anchoredPosition.x;
    if (!dragging_) {
        const float dt = engine::Engine::get().time().unscaledDeltaTime;
        // The cap of 1 matters on slow frames: above 1/12 s the share would exceed the whole
        // distance and the strip would overshoot.
        x += (targetX() - x) * std::min(1.0f, dt * kScrollRate);
        // Easing alone only gets closer and closer. Snapping within half a unit makes the position
        // equal the target exactly, which the test for movement below relies on to hide the other
        // pages.
        if (std::fabs(targetX() - x) < 0.5f) x = targetX();
    }
    // Pages out of sight are not drawn; a drag or a scroll shows them all.
    const bool moving = dragging_ || x != targetX();
    for (std::size_t i = 0; i < worldPages.size(); ++i)
        if (worldPages[i])
            worldPages[i]->gameObject()->setActive(moving || static_cast<int>(i) == currentWorld);
}

void UILevelSelectControllerDynamic::onBeginDrag(const engine::PointerEvent&) {
    dragging_ = true;
}

void UILevelSelectControllerDynamic::onDrag(const engine::PointerEvent& e) {
    if (!pages) return;
    const auto* canvas = getComponentInParent<engine::Canvas>();
    // The pointer's movement is divided by the canvas scale: 30 at scale 2 moves the strip 15. A
    // missing canvas or a scale of 0 or less counts as 1, so there is no division by zero.
    const float scale = canvas && canvas->currentScale() > 0.0f ? canvas->currentScale() : 1.0f;
    pages->anchoredPosition.x += e.delta.x / scale;
}

void UILevelSelectControllerDynamic::onEndDrag(const engine::PointerEvent&) {
    // Cleared before any early return, so update can ease the strip again. If neither edge holds
    // the page's centre, the strip glides back to the current page.
    dragging_ = false;
    engine::RectTransform* page = currentPage();
    if (!page) return;
    // Where the page stands now, not where it stood at the last update.
    if (leftEdge && leftEdge->track(*page)) {
        // Dragging left brings the next page in from the right, so the left edge means forward and
        // the right edge back. The left edge is tested first.
        NextWorld();
    } else if (rightEdge && rightEdge->track(*page)) {
        PreviousWorld();
    }
}

void UILevelSelectControllerDynamic::MainMenuPressed() {
    engine::Engine::get().loadSceneAsync(kMenuScene);
}

// Adds the concrete screens and the trigger. The shared back and title operations are registered
// on the two base classes, the page-turning ones on the dynamic screen.
void registerSelectControllers(engine::ComponentRegistry& registry) {
    registry.add<UIWorldSelectControllerStatic>("UIWorldSelectControllerStatic");
    registry.add<UIWorldSelectController>("UIWorldSelectController");
    registry.add<UILevelSelectController>("UILevelSelectController");
    registry.add<UILevelSelectWorldController>("UILevelSelectWorldController");
    registry.add<UILevelSelectControllerDynamic>("UILevelSelectControllerDynamic");
    registry.add<WorldTrigger>("WorldTrigger");
    engine::registerOperation<WorldSelectBase>("BackPressed", &WorldSelectBase::BackPressed);
    engine::registerOperation<LevelSelectBase>("BackPressed", &LevelSelectBase::BackPressed);
    engine::registerOperation<LevelSelectBase>("SetTitle", &LevelSelectBase::SetTitle);
    using D = UILevelSelectControllerDynamic;
    engine::registerOperation<D>("NextWorld", &D::NextWorld);
    engine::registerOperation<D>("PreviousWorld", &D::PreviousWorld);
    engine::registerOperation<D>("MainMenuPressed", &D::MainMenuPressed);
}
