#pragma once
// Parallax helpers: an interface rectangle that follows another's x by a factor, and an object
// that drifts towards a target's height, capped.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class InheritPosition : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> rect;  // moved; its own when not set
    engine::Ref<engine::RectTransform> old;   // followed
    float multi = 1.0f;

    void describe(engine::FieldVisitor& v) override;
    void update() override;
};

class FollowYCoord : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target;

    // The highest height followed: the single-precision value one step above 68.
    static constexpr float kCeiling = 68.000008f;

    void describe(engine::FieldVisitor& v) override;
    void update() override;
};
