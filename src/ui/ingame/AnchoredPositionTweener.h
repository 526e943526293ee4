#pragma once
// Slides a part of a canvas between where the scene placed it and its hidden position.
#include "platform/core/Math.h"
#include "ui/ingame/NewUITweener.h"

namespace engine {
class RectTransform;
}

class AnchoredPositionTweener : public NewUITweener {
  public:
    engine::Vec2 initPosition{};  // taken at start
    engine::Vec2 hidePosition{};
    engine::Ref<engine::RectTransform> rectTransform;  // its own

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
    void start() override;

  protected:
    void tween(bool towardsShown, float t) override;
};
