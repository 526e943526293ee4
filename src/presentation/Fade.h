#pragma once
// Fade: an image that starts opaque and loses speed alpha per second until it is clear.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
}

class Fade : public engine::Component {
  public:
    engine::Ref<engine::Image> image;  // its own when not set
    float speed = 1.0f;                // alpha per second

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

  private:
    engine::Image* target();
};
