#pragma once
// A view onto content larger than itself: drag to scroll horizontally, vertically or both, with
// inertia after the release and elastic (or clamped) ends; or turn the mouse wheel, which moves
// it by whole steps and never past an end. The content shows only inside the viewport.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Selectable.h"

namespace engine {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollView : public Component, public PointerHandler {
    static inline int count_ = 0;

  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rectangle when empty
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // seconds the content takes to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;   // the part of the speed left after one second
    float scrollSensitivity = 120.0f;  // canvas units per wheel notch

    ScrollView() { ++count_; }
    ~ScrollView() override { --count_; }
    // Scroll views in memory: each reads the last layout every frame.
    static int count() { return count_; }

    void describe(FieldVisitor& v) override;
    void update() override;

    // 0 at the left / bottom end of the content, 1 at the right / top end.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    Vec2 velocity() const { return velocity_; }  // canvas units per second
    void stopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    bool wantsDrag() const override { return true; }
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    bool wantsScroll() const override { return true; }
    void onScroll(const PointerEvent& e) override;

  private:
    RectTransform* view() const;
    // The content's bounds and the view's, both in the view's own space.
    bool bounds(Rect& contentBounds, Rect& viewBounds) const;
    // How far the content must move to sit inside the allowed range (0 when it does).
    Vec2 overshoot(Vec2 delta) const;
    // Canvas units of the content's parent per screen pixel.
    float unitsPerPixel() const;

    Vec2 velocity_{};
    bool dragging_ = false;
    Vec2 dragStartContent_{};
    Vec2 dragStartPointer_{};
    Vec2 lastContent_{};
    Vec2 springSpeed_{};
};

}  // namespace engine
