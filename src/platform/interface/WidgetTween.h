#pragma once
// The widget tweens of the older interface: a position, alpha, scale or colour tween that sits on
// a widget's object beside its RectTransform and plays forward (from to to) or in reverse, from
// wherever it stands. Several may sit on one object; tweenGroup sorts them, and the widget code
// takes the first of a kind in group 0 (firstWidgetTween).
//
//   { "type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.25, "ease": "easeOutQuad" }
//   { "type": "TweenPosition", "from": [0, 200], "to": [0, -40], "delay": 0.1 }
//
// A faded-out widget (alpha at most 0.01) takes no presses: TweenAlpha drives a CanvasGroup on
// its object (made when missing) and clears its blocksRaycasts while it is out.
#include <string>

#include "platform/animation/Tween.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

class WidgetTween : public Component {
  public:
    float duration = 0.3f;  // seconds
    float delay = 0.0f;     // seconds before it moves, each time it is played
    std::string ease = "linear";
    int tweenGroup = 0;
    bool ignoreTimeScale = true;  // interface animations run while the game is paused

    void describe(FieldVisitor& v) override;
    void awake() override;
    void update() override;

    void playForward() { play(true); }
    void playReverse() { play(false); }
    void play(bool forward);
    // Jumps to an end without animating: 1 the "to" end, 0 the "from" end.
    void setFactor(float factor);
    float factor() const { return clock_.factor; }
    bool playing() const { return playing_; }
    bool forward() const { return clock_.forward; }

  protected:
    virtual void sample(float eased) = 0;

  private:
    TweenClock clock_;
    bool playing_ = false;
};

class TweenPosition : public WidgetTween {
  public:
    Vec2 from{};  // anchored positions
    Vec2 to{};
    void describe(FieldVisitor& v) override;

  protected:
    void sample(float eased) override;
};

class TweenScale : public WidgetTween {
  public:
    Vec3 from{1.0f, 1.0f, 1.0f};
    Vec3 to{1.0f, 1.0f, 1.0f};
    void describe(FieldVisitor& v) override;

  protected:
    void sample(float eased) override;
};

class TweenAlpha : public WidgetTween {
  public:
    float from = 0.0f;
    float to = 1.0f;
    void describe(FieldVisitor& v) override;

  protected:
    void sample(float eased) override;
};

// Tints the graphic on its object.
class TweenColor : public WidgetTween {
  public:
    Rgba from{1.0f, 1.0f, 1.0f, 1.0f};
    Rgba to{1.0f, 1.0f, 1.0f, 1.0f};
    void describe(FieldVisitor& v) override;

  protected:
    void sample(float eased) override;
};

// The first tween of kind T on the object whose group is `group`, or nullptr.
template <class T>
T* firstWidgetTween(const GameObject& object, int group = 0) {
    for (T* t : object.getComponents<T>())
        if (t->tweenGroup == group) return t;
    return nullptr;
}

// Places its children's rectangles in a grid: left to right, then top to bottom, from its top
// left corner, `columns` to a row (0: one row). Inactive children take no cell.
class WidgetGrid : public Component {
  public:
    Vec2 cellSize{100.0f, 100.0f};
    int columns = 0;

    void describe(FieldVisitor& v) override;
    void start() override { reposition(); }
    void reposition();
};

}  // namespace engine
