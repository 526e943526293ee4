/*
 * Builds the debug menu in code when it awakes: a framed grid of buttons that drive the older
 * interface's UIController, and a frame-rate label that is rewritten every update. The buttons are
 * placed by row and column, two columns to the panel's width. Each one looks up the controller
 * when pressed, so the panel can be built before a controller is known. The panel can also hide
 * the other canvases, and its close button works with the static flag of DebugOverlayKey.
 */
#include "ui/debug/DebugPanel.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reset.h"
#include "platform/core/Time.h"
#include "platform/interface/Interface.h"
#include "platform/scene/Fields.h"
#include "presentation/FramerateSuperHero.h"
#include "ui/debug/DebugOverlay.h"
#include "ui/legacy/UIController.h"

// When set, this supplies the level shown after the frame rate in place of the FramerateSuperHero
// in the scene.
std::function<int()> DebugPanel::shedLevel;

namespace {
// Drops the function at a reset, along with anything it has captured.
engine::ResetHook resetPanel([] { DebugPanel::shedLevel = nullptr; });

const engine::Rgba kBoxColor{0.1f, 0.12f, 0.2f, 0.8f};
const engine::Rgba kButtonColor{0.2f, 0.45f, 0.75f, 1.0f};
const engine::Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};

engine::TextLabel* addLabel(engine::GameObject* o, const std::string& text, float size) {
    auto* label = o->addComponent<engine::TextLabel>();
    label->text = text;
    label->fontSize = size;
    label->color = kWhite;
    label->bold = true;
    return label;
}
}  // namespace

void DebugPanel::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("uiController", uiController);
    v.field("panelOffsetY", panelOffsetY);
    v.field("panelWidth", panelWidth);
    v.field("itemHeight", itemHeight);
    v.field("showFPS", showFPS);
}

// A rectangle x from the centre and y down from the top, its top left corner there.
engine::GameObject* DebugPanel::box(const std::string& name, float x, float y, float w, float h) {
    engine::GameObject* o = engine::createObject(name, &transform());
    auto* rt = o->addComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
    rt->pivot = {0.0f, 1.0f};
    // The y axis of the interface points up, so a distance down from the top is negated.
    rt->anchoredPosition = {x, -y};
    rt->sizeDelta = {w, h};
    return o;
}

void DebugPanel::button(int row, int column, int span, const std::string& text,
                        std::function<void()> onClick) {
    // This is the width of one column. With panelWidth 200, itemHeight 20 and no offset, row 3,
    // column 1 starts at x 1 and y 61 and is 98 by 18. A span of 2 in column 0 makes it 198 wide.
    const float half = panelWidth / 2.0f;
    // A unit of gap keeps neighbouring buttons apart.
    engine::GameObject* o =
        box(text, -half + column * half + 1.0f, panelOffsetY + row * itemHeight + 1.0f,
            span * half - 2.0f, itemHeight - 2.0f);
    auto* image = o->addComponent<engine::Image>();
    image->color = kButtonColor;
    image->shape = "uiPill";
    auto* b = o->addComponent<engine::Button>();
    b->listeners.push_back(std::move(onClick));
    engine::GameObject* caption = engine::createObject("Label", &o->transform());
    auto* rt = caption->addComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the caption over the whole button, so
    // its text follows the button's size.
    rt->anchorMin = {0.0f, 0.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->sizeDelta = {};
    addLabel(caption, text, itemHeight * 0.7f);
}

void DebugPanel::awake() {
    const float half = panelWidth / 2.0f;
    // The frame reaches 10 units past the buttons on both sides. It starts 10 units below the
    // offset and is nine rows high, so it ends 10 units below row 8, the last one. Adding a row
    // means raising the 9.
    engine::GameObject* frame =
        box("Box", -half - 10.0f, panelOffsetY + 10.0f, panelWidth + 20.0f, 9.0f * itemHeight);
    frame->addComponent<engine::Image>()->color = kBoxColor;
    addLabel(box("Title", -half, panelOffsetY + 10.0f, panelWidth, itemHeight), "Debug Menu",
             itemHeight * 0.75f);
    using U = UIController;
    // Each button calls the controller, found again when the scene has changed.
    const auto drive = [this](void (*call)(U&)) {
        // The outer lambda returns the listener, which keeps its own copy of the function pointer.
        // The lambdas passed in below must therefore capture nothing, or they would not convert to
        // that pointer. Without a controller in the scene the press does nothing.
        return [this, call] {
            if (!uiController) uiController = engine::findObjectOfType<UIController>();
            if (U* ui = uiController.get()) call(*ui);
        };
    };
    // Rows start at 2 because the title takes the space above them.
    button(2, 0, 1, "Hidden", drive([](U& u) { u.Hide(); }));
    button(2, 1, 1, "Playing", drive([](U& u) { u.ResumePressed(); }));
    button(3, 0, 1, "Paused", drive([](U& u) { u.PausePressed(); }));
    // The "Lock" and "Unlock" buttons call the same method and differ only in the flag, true for
    // "Lock".
    button(3, 1, 1, "Win/Lock", drive([](U& u) { u.LevelCompleted(true); }));
    button(4, 0, 1, "Win/Unlock", drive([](U& u) { u.LevelCompleted(false); }));
    button(4, 1, 1, "Lose/Lock", drive([](U& u) { u.GameOver(true); }));
    button(5, 0, 1, "Lose/Unlock", drive([](U& u) { u.GameOver(false); }));
    button(5, 1, 1, "Show", drive([](U& u) { u.Show(); }));
    button(6, 0, 1, "- Star", drive([](U& u) { u.StarLost(); }));
    button(6, 1, 1, "+ Star", drive([](U& u) { u.StarCollected(); }));
    button(7, 0, 2, "Show Info View", drive([](U& u) { u.ShowInfoText("GHOST!"); }));
    // The in-game canvases out of sight, to see the older interface alone.
    button(8, 0, 1, "Canvases", [this] { showOtherCanvases(!otherCanvasesShown_); });
    // Closed until F3 opens it again.
    button(8, 1, 1, "Close (F3)", [this] {
        // The flag has to be cleared along with hiding the panel. F3 inverts it, so if it stayed
        // true the next press would turn it to false and the overlay would need a second press to
        // return.
        DebugOverlayKey::open = false;
        // The root is switched off, not just the panel, because the key switches the whole overlay
        // object on again.
        transform().root()->gameObject()->setActive(false);
    });

    // The frame-rate label, at the top left corner of the screen.
    engine::GameObject* fps = engine::createObject("FPS", &transform());
    auto* rt = fps->addComponent<engine::RectTransform>();
    // Anchors and pivot all in the top left corner place the label there without an offset,
    // relative to the panel's own rectangle.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 1.0f};
    rt->sizeDelta = {100.0f, 100.0f};
    fpsLabel_ = addLabel(fps, "", itemHeight);
    fpsLabel_->alignment = engine::TextAlignment::UpperLeft;
}

void DebugPanel::showOtherCanvases(bool shown) {
    otherCanvasesShown_ = shown;
    const engine::Canvas* own = getComponentInParent<engine::Canvas>();
    const UIController* ui = uiController.get();
    for (engine::Canvas* c : engine::Canvas::all()) {
        // The panel's own canvas stays, or the button that brings the others back would vanish
        // too. The older interface's canvas is spared only when it sits on the controller's own
        // object.
        if (c == own || (ui && c->gameObject() == ui->gameObject())) continue;
        auto* group = c->getComponent<engine::CanvasGroup>();
        // A canvas without a group gets one, which stays on it for later switches.
        if (!group) group = c->gameObject()->addComponent<engine::CanvasGroup>();
        // The canvases are made transparent instead of inactive, so their components keep running.
        // Raycasts and interaction are switched off as well, since an invisible canvas could
        // otherwise still take presses.
        group->alpha = shown ? 1.0f : 0.0f;
        group->blocksRaycasts = shown;
        group->interactable = shown;
    }
}

void DebugPanel::start() {
    // Fallback for a panel that was not handed a controller by DebugOverlayKey.
    if (!uiController) uiController = engine::findObjectOfType<UIController>();
}

std::string DebugPanel::fpsText(float unscaledDeltaTime) {
    // The rate comes from this one frame and is cut to a whole number: 0.016 seconds give 62.5,
    // shown as 62. A zero or negative time gives 0 instead of a division by zero.
    const int fps = unscaledDeltaTime > 0.0f ? static_cast<int>(1.0f / unscaledDeltaTime) : 0;
    int level = 0;
    if (shedLevel) {
        // The scene is searched only without this function and with a running engine. If neither
        // source is there, the level stays 0 and the text reads like "62(L0)".
        level = shedLevel();
    } else if (engine::Engine::exists()) {
        // How much the frame-rate guard has shed.
        if (const auto* guard = engine::findObjectOfType<FramerateSuperHero>())
            level = guard->deactivateLevel;
    }
    return std::to_string(fps) + "(L" + std::to_string(level) + ")";
}

void DebugPanel::update() {
    engine::TextLabel* label = fpsLabel_.get();
    if (!label) return;
    // Only the label's object is switched, not the panel's, so this update keeps running and can
    // show the label again when showFPS is turned on.
    label->gameObject()->setActive(showFPS);
    // Unscaled time keeps the reading true to real frames while the game is paused or slowed.
    if (showFPS) label->text = fpsText(engine::time().unscaledDeltaTime);
}
