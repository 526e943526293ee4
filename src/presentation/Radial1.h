#pragma once
// A radial wipe: an image fills round its centre while it turns back upright and grows.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
}

class Radial1 : public engine::Component {
  public:
    static constexpr float ROTATE_DURATION = 1.6f;
    float startdelay = 0.0f;
    float targetscale = 1.0f;
    float targetscale3 = 1.0f;
    float rotateBy = 0.0f;  // degrees
    bool scaleSecond = false;
    float startScale = -1.0f;  // -1 keeps the scale the object has
    bool playOnStart = false;  // runs startAnimation when it starts, for scenes with no caller
    engine::Ref<engine::Image> image;  // its own when not set

    void describe(engine::FieldVisitor& v) override;
    void start() override;

    void startAnimation();
    void radialFromIn(float startRoation, float rotateAmount, float duration);
    void fillUpdate(float v);
    void scaleUpdate(float v);
    void alphaUpdate(float v);
};
