#pragma once
// The older in-game interface's elements: each animates in and out through the widget tweens on
// its own object (the first position, scale and alpha tween of group 0), and the subclasses add
// what their piece of the interface shows.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace engine {
class TextLabel;
class TweenAlpha;
class TweenPosition;
class TweenScale;
}  // namespace engine

class GUIElement : public engine::Component {
  public:
    bool hidden = false;

    void describe(engine::FieldVisitor& v) override;

    virtual void ToggleShow();
    virtual void Show(bool show);
    virtual void Show();
    virtual void Hide();
    virtual void MoveIn();
    virtual void MoveOut();
    virtual void ScaleIn();
    virtual void ScaleOut();
    virtual void FadeIn();
    virtual void FadeOut();

  protected:
    engine::TweenPosition* GetTweenPosition() const;
    engine::TweenScale* GetTweenScale() const;
    engine::TweenAlpha* GetTweenAlpha() const;
    // Sets the position tween's delay, if there is one.
    void setMoveDelay(float seconds) const;
};

class GUIPanel : public GUIElement {};

class GameMenuButton : public GUIElement {
  public:
    // Enables or disables the button widget on its object, if there is one.
    void SetEnabled(bool enabled);
};

// Banners and the record label come in a moment after the rest.
class BannerElement : public GUIElement {
  public:
    void Show() override;
    void Hide() override;
};

class CurrentRecord : public GUIElement {
  public:
    engine::Ref<engine::TextLabel> recordLabel;

    void describe(engine::FieldVisitor& v) override;
    void Show() override;
    void Hide() override;
    void SetRecord(const std::string& record);
};

class PauseButton : public GameMenuButton {
  public:
    void Show() override;
    void Hide() override;
};

class InfoText : public GameMenuButton {
  public:
    static constexpr float defaultDuration = 3.0f;
    engine::Ref<engine::TextLabel> textLabel;

    void describe(engine::FieldVisitor& v) override;
    void ShowText(const std::string& text) { ShowText(text, defaultDuration); }
    // Shows the text for `duration` seconds; a new text restarts the period.
    void ShowText(const std::string& text, float duration);

  private:
    engine::Task showThenHide(float duration);
    engine::CoroutineId sequence_ = 0;
};

class ScoreBoard : public GUIElement {
  public:
    std::int32_t numStars = 0;
    engine::Ref<GUIElement> starsPanel;
    engine::Ref<GUIElement> firstStar;
    engine::Ref<GUIElement> secondStar;
    engine::Ref<GUIElement> thirdStar;
    engine::Ref<engine::TextLabel> centiLabel;
    engine::Ref<engine::TextLabel> milliLabel;

    void describe(engine::FieldVisitor& v) override;
    void start() override { Reset(); }

    void Show() override;
    void Hide() override;
    void Reset();
    void ShowStarsPanel();
    void HideStarsPanel();
    void ToggleStarsPanel(bool show);
    void StarCollected();
    void StarLost();
    void SetProgressPercentage(int progressPercent);

  private:
    GUIElement* star(int count) const;  // the star shown at this count, 1 to 3
};

class ScoreBoardEndless : public GUIElement {
  public:
    engine::Ref<engine::TextLabel> scoreLabel;

    void describe(engine::FieldVisitor& v) override;
    void SetScore(int score);
};
