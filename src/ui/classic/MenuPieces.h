/*
 * Declares menu parts that hold references to scene objects and change them in place. References
 * may be unset, and the methods check them before use. Switches keep their own value, and the
 * settings panel reads it when a change is reported.
 */
#pragma once
// Small pieces of the classic menus: the sliding panel, the tinted background, the version
// label, switches and the settings panel, the page dots.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Fields.h"
#include "ui/legacy/GUIElement.h"

namespace engine {
class Graphic;
class Image;
class RectTransform;
class TextLabel;
class WidgetGrid;
class ComponentRegistry;
}  // namespace engine

// Has two pairs of motions: Show and Hide fade the panel, Next and Prev slide it in and out.
class MainMenuPanel : public GUIElement {
  public:
    void Show() override { FadeIn(); }
    void Hide() override { FadeOut(); }
    void Next() { MoveIn(); }
    void Prev() { MoveOut(); }
};

// Eases its graphic's colour toward a target, back and forth over 2 × duration seconds.
class AnimatedBackground : public engine::Component {
  public:
    engine::Ref<engine::Graphic> bgRenderer;
    engine::Rgba targetColor{};
    // Captured at start, and used by SetOriginalColor to undo a tint.
    engine::Rgba originalColor{};
    float duration = 10.0f;  // seconds

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    void SetRendererColor(engine::Rgba c);
    // Restores the target colour alone; a duration changed by SetRendererColor stays.
    void SetOriginalColor() { targetColor = originalColor; }
    // PingPong(t, length) / length: 0 to 1 and back over 2 × length.
    static float pingPongFraction(float t, float length);
};

// Writes the label once on awake, so later changes to the text are not overwritten.
class VersionNumber : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> label;
    void describe(engine::FieldVisitor& v) override;
    void awake() override;
};

class Toggle : public GUIElement {
  public:
    engine::Ref<engine::TextLabel> topLabel;
    engine::Ref<engine::TextLabel> bottomLabel;
    // Kept in step with the tweens by SetOn and Toggled; assigning it directly moves nothing.
    bool on = true;

    void describe(engine::FieldVisitor& v) override;
    void SetOn(bool isOn);
    bool IsOn() const { return on; }
    void SetText(const std::string& text);
    // Flips the value and plays the change, whereas SetOn jumps to a given value.
    void Toggled();

  private:
    void animate(bool instant);
};

// Its handlers expect the matching switch to have flipped already.
class SettingsController : public GUIElement {
  public:
    engine::Ref<Toggle> soundToggle;
    engine::Ref<Toggle> musicToggle;
    engine::Ref<Toggle> bloodToggle;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void SoundToggled();
    void MusicToggled();
    void BloodToggled();
};

class PageDot : public engine::Component {
  public:
    // Counted from 0, like PageControl's currentPage.
    int page = 0;
    void describe(engine::FieldVisitor& v) override;
};

class PageControl : public GUIElement {
  public:
    static constexpr const char* kActiveSprite = "DotActive@2x";
    static constexpr const char* kInactiveSprite = "DotInactive@2x";

    int numPages = 0;
    int currentPage = 0;
    engine::Ref<engine::WidgetGrid> dotsGrid;
    // Instantiated by name; a PageDot is added when the template has none.
    engine::TemplateRef dotPrefab;

    void describe(engine::FieldVisitor& v) override;
    void SetNumberOfPages(int n);
    void SetCurrentPage(int p);

  private:
    // Filled by SetNumberOfPages, so SetCurrentPage has no effect on dots before that call.
    std::vector<PageDot*> dots_;
};

void registerMenuPieces(engine::ComponentRegistry& registry);
