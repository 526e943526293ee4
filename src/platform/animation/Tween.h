#pragma once
// The tween library: move, rotate, scale, fade and value tweens on scene objects, run by the
// frame loop after update(). Each tween waits its delay, then runs its duration along an easing
// curve (Easing.h), forward (from to to) or in reverse, on the game clock or the unscaled one.
//
//   engine::tweens().moveTo(object, {0, 2, 0}, 0.5f).delay(0.3f).ease(engine::Ease::OutBack);
//   engine::tweens().value(0, 1, 1.6f, [this](float v) { fillUpdate(v); }, gameObject())
//       .name("fill").ease(engine::Ease::InOutQuint);
//   engine::tweens().stop("fill");
//
// Move sets a RectTransform's anchoredPosition when the object has one, else its local
// position; rotate the local rotation (degrees about z); scale the local scale; fade a
// CanvasGroup's alpha, else its first image's or label's alpha, else its sprite's. The start value
// is read when the delay is over unless from() gave one. A tween ends with its object (or, for
// a value tween, the owner it was given). Steady running allocates nothing: slots, names and
// small callbacks are reused.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/Easing.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class Component;
class GameObject;

enum class TweenKind : std::uint8_t { Move, Rotate, Scale, Fade, Value };

// The timing of one tween: a delay, then a factor running 0 to 1 (or back) over the duration.
// The widget tweens keep one of their own.
struct TweenClock {
    float duration = 1.0f;  // seconds; 0 ends at the first step
    float delay = 0.0f;     // seconds before the factor moves
    Ease curve = Ease::Linear;
    bool unscaled = false;  // runs on the unscaled clock (while the game is paused)
    bool forward = true;
    float delayLeft = 0.0f;
    float factor = 0.0f;  // linear progress, 0..1

    // Restarts the delay; the factor starts at 0 forward, at 1 in reverse.
    void restart(bool playForward) {
        forward = playForward;
        delayLeft = delay;
        factor = playForward ? 0.0f : 1.0f;
    }
    bool delaying() const { return delayLeft > 0.0f; }
    // Advances by dt seconds; true once the factor has reached its end.
    bool advance(float dt);
    bool finished() const { return forward ? factor >= 1.0f : factor <= 0.0f; }
    float eased() const { return ease(curve, factor); }
};

struct TweenHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no tween
    explicit operator bool() const { return generation != 0; }
};

class Tweens;

// Sets up a tween just started. Calls chain; each reaches the tween through the pool.
class TweenRef {
  public:
    TweenRef(Tweens& pool, TweenHandle h) : pool_(&pool), handle_(h) {}
    TweenRef& delay(float seconds);
    TweenRef& ease(Ease curve);
    TweenRef& ease(std::string_view curveName);  // an unknown name leaves the curve as it is
    TweenRef& name(std::string_view tweenName);
    TweenRef& from(Vec3 value);
    TweenRef& from(float value) { return from(Vec3{value, 0.0f, 0.0f}); }
    TweenRef& reversed();  // runs from the end value back to the start value
    TweenRef& unscaled(bool on = true);
    // Each step with the value (value tweens) or the eased factor (the others).
    TweenRef& onUpdate(std::function<void(float)> fn);
    TweenRef& onComplete(std::function<void()> fn);
    TweenHandle handle() const { return handle_; }

  private:
    Tweens* pool_;
    TweenHandle handle_;
};

class Tweens {
  public:
    Tweens();

    TweenRef moveTo(GameObject* target, Vec3 to, float duration);
    TweenRef moveBy(GameObject* target, Vec3 by, float duration);
    TweenRef rotateTo(GameObject* target, float degrees, float duration);
    TweenRef rotateBy(GameObject* target, float degrees, float duration);
    TweenRef scaleTo(GameObject* target, Vec3 to, float duration);
    TweenRef fadeTo(GameObject* target, float alpha, float duration);
    // Runs a float from `from` to `to`, handing each value to fn. With an owner it ends when the
    // owner is destroyed.
    TweenRef value(float from, float to, float duration, std::function<void(float)> fn,
                   GameObject* owner = nullptr);

    // Stops every tween of this name (without its completion call); the number stopped.
    int stop(std::string_view tweenName);
    void stop(TweenHandle h);
    // Stops every tween on (or owned by) the object.
    void stopAll(const GameObject* target);
    void clear();
    // Turns a running tween round where it stands.
    void reverse(TweenHandle h);
    bool running(TweenHandle h) const;
    bool running(std::string_view tweenName) const;
    int count() const { return active_; }

    // One frame: the frame loop calls it after update().
    void update(float scaledDt, float unscaledDt);

  private:
    friend class TweenRef;
    enum class Drive : std::uint8_t {
        None,
        LocalPosition,
        AnchoredPosition,
        Rotation,
        Scale,
        GroupAlpha,
        GraphicAlpha,
        SpriteAlpha
    };
    struct Slot {
        std::uint32_t generation = 1;
        bool active = false;
        bool relative = false;  // to is an offset from the start value
        bool fromGiven = false;
        bool captured = false;
        std::uint64_t startedInPass = 0;  // started during that update: runs from the next
        TweenKind kind = TweenKind::Value;
        TweenClock clock;
        Ref<GameObject> target;  // the object, or a value tween's owner
        bool hasTarget = false;
        Drive drive = Drive::None;
        Ref<Component> driven;  // the component whose field it sets, found once
        Vec3 from{};
        Vec3 to{};
        std::string name;
        std::function<void(float)> onUpdate;
        std::function<void()> onComplete;
    };
    TweenRef start(TweenKind kind, GameObject* target, Vec3 to, float duration, bool relative);
    Slot* slot(TweenHandle h);
    const Slot* slot(TweenHandle h) const;
    void release(std::uint32_t index);
    // Finds what the tween drives and reads its start value; false when there is nothing.
    static bool capture(Slot& s, GameObject& target);
    static void write(const Slot& s, GameObject& target, Vec3 value);
    // false when the tween is over (or its target gone).
    bool step(std::uint32_t index, float scaledDt, float unscaledDt);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    int active_ = 0;
    std::uint64_t pass_ = 0;
};

// The game's tween pool, run by the engine's frame loop and emptied by resetStatics().
Tweens& tweens();

}  // namespace engine
