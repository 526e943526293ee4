#pragma once
// The debug overlay's panel: buttons that drive the older in-game interface through its states,
// and the frame-rate label when showFPS is set. It builds its widgets from its fields when it
// wakes: a box titled "Debug Menu" below panelOffsetY, rows of half-width buttons itemHeight
// tall (canvas units, y measured down from the top, x about the centre).
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

class UIController;

class DebugPanel : public engine::Component {
  public:
    engine::Ref<UIController> uiController;  // the scene's, when data does not name one
    float panelOffsetY = 50.0f;
    float panelWidth = 220.0f;
    float itemHeight = 20.0f;
    bool showFPS = false;

    // The frame-rate guard's shedding level for the label; 0 without one.
    static std::function<int()> shedLevel;

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;

    // "60(L0)": the frame rate of the engine's clock and the shedding level.
    static std::string fpsText(float unscaledDeltaTime);
    // Shows or hides every canvas but this overlay's and the older interface's.
    void showOtherCanvases(bool shown);

  private:
    engine::GameObject* box(const std::string& name, float x, float y, float w, float h);
    void button(int row, int column, int span, const std::string& text,
                std::function<void()> onClick);
    engine::Ref<engine::TextLabel> fpsLabel_;
    bool otherCanvasesShown_ = true;
};
