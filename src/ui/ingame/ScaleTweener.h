#pragma once
// Grows a part of a canvas from its hidden scale to the scale the scene gave it, and back.
#include "platform/core/Math.h"
#include "ui/ingame/NewUITweener.h"

namespace engine {
class RectTransform;
}

class ScaleTweener : public NewUITweener {
  public:
    engine::Vec3 initScale{1.0f, 1.0f, 1.0f};  // taken at start
    engine::Vec3 hideScale{};
    engine::Ref<engine::RectTransform> rectTransform;  // its own

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
    void start() override;

  protected:
    void tween(bool towardsShown, float t) override;
};
