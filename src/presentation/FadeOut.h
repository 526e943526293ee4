#pragma once
// Sets its object's alpha at once, then fades it linearly to toValue after a delay.
#include "platform/core/Component.h"

class FadeOut : public engine::Component {
  public:
    float fromValue = 1.0f;
    float toValue = 0.0f;
    float duration = 1.5f;  // seconds
    float startDelay = 0.0f;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
};
