#pragma once
// Destroys its object a set time after the object starts (explosions and other one-shot effects).
#include "platform/core/Component.h"

class SelfDestruct : public engine::Component {
  public:
    float time = 0.0f;  // seconds of game time

    void describe(engine::FieldVisitor& v) override;
    void start() override;
};
