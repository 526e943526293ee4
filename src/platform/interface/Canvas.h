#pragma once
// Canvases: screen overlays drawn after the world, in sort order, and the layout pass that
// resolves every rectangle in them (see Interface.h for how a canvas is put together).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/interface/RectTransform.h"

namespace engine {

class Button;
class Graphic;
class Outline;
class Selectable;

// Expand: the reference resolution is scaled to fit inside the screen whatever its shape, so a
// layout made for it is never cut; the screen's extra width or height is added to the canvas.
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, Expand };

class Canvas : public Component {
  public:
    int sortOrder = 0;  // higher draws later, on top, and is hit first
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920.0f, 1080.0f};
    // 0 scales with the width, 1 with the height, between the two a blend (in log space, so
    // that a screen twice as wide and half as tall as the reference keeps the scale).
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;  // ConstantPixelSize: pixels per canvas unit
    // Pressed by Escape or the controller's Start when this is the topmost enabled canvas whose
    // cancel button can be pressed.
    Ref<Button> cancelButton;
    // Its selectables take the keyboard focus (arrows, Tab, Enter). Off for a canvas whose
    // buttons are only pressed or cancelled, so the arrows stay the game's.
    bool keyboardFocus = true;

    void describe(FieldVisitor& v) override;
    void awake() override;
    void onDestroy() override;

    // Pixels per canvas unit for a screen of this size.
    float scaleFor(Vec2 screenPixels) const;
    // Scale of the last layout pass.
    float currentScale() const { return scale_; }

    // Every awake canvas, in the order they woke.
    static const std::vector<Canvas*>& all();

    void setCurrentScale(float s) { scale_ = s; }  // the layout pass

  private:
    float scale_ = 1.0f;
};

// Multiplies the alpha of everything below it; can make its part of the tree ignore presses.
class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;    // selectables below answer presses and focus
    bool blocksRaycasts = true;  // false: presses pass through its graphics to what lies under

    void describe(FieldVisitor& v) override;
};

// One graphic to draw, in drawing order, with what its ancestors give it.
struct InterfaceItem {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;  // its own, or the nearest ancestor's
    Outline* outline = nullptr;     // on the graphic's object, if any
    Canvas* canvas = nullptr;       // the root canvas it is drawn on
    float alpha = 1.0f;             // product of the canvas groups above it
    bool raycast = false;           // a raycast target no group lets presses through
    bool clipped = false;           // inside a scroll view: drawn and hit only inside clip
    Rect clip{};                    // screen pixels
};

// A selectable the layout pass met, in drawing order.
struct InterfaceSelectable {
    Selectable* selectable = nullptr;
    Canvas* canvas = nullptr;
    bool interactable = true;  // no canvas group above it says otherwise
    float alpha = 1.0f;        // product of the canvas groups above it
};

struct InterfaceCanvasRange {
    Canvas* canvas = nullptr;
    std::size_t first = 0;  // into items
    std::size_t count = 0;
};

// The result of the last layout pass: what the backend draws and the event system hits.
// Its vectors keep their capacity from frame to frame.
struct InterfaceFrame {
    Vec2 screen{};
    std::vector<InterfaceCanvasRange> canvases;  // enabled root canvases, in sort order
    std::vector<InterfaceItem> items;
    std::vector<InterfaceSelectable> selectables;
    std::uint64_t pass = 0;  // counts layout passes
};

const InterfaceFrame& interfaceFrame();

// Resolves every rectangle of every enabled canvas for a screen of this size (pixels) and
// rebuilds interfaceFrame(). The engine runs it each frame after the input is read and again
// before drawing; call it after changing a layout that code must measure at once.
void layoutInterface(Vec2 screenPixels);
// The same for the input's screen size.
void layoutInterface();

// The group values above an object (alpha, interactable), for code that asks between passes.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState groupStateOf(const GameObject& object);

}  // namespace engine
