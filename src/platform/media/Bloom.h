#pragma once
// A bloom on the camera's picture: the part of each pixel brighter than the threshold is blurred
// and added back. The game only sets these; the front end draws it.
#include "platform/core/Component.h"

namespace engine {

class BloomEffect : public Component {
  public:
    float threshold = 0.5f;  // 0..1 of a pixel's brightest channel; lower glows more
    float intensity = 1.0f;  // times the blurred bright part added back
    float blurSize = 2.5f;   // radius of the blur, in pixels of the picture at 1/4 size
    int blurIterations = 2;  // box passes; two look close to a gaussian

    void describe(FieldVisitor& v) override;
};

}  // namespace engine
