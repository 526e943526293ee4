#pragma once
// A circle that draws itself round, contracts and, when asked, bursts outwards as it fades: the
// opening of a scene.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
}

class CircleIn : public engine::Component {
  public:
    float startdelay = 0.0f;
    float circleDuration = 1.6f;
    float secondStartdelay = 2.7f;
    float explodeStartdelay = 3.4f;
    float scalexplodeSize = 1.5f;
    float contractDuration = 0.7f;
    float contractSize = 1.0f;
    std::string easeIn = "easeInOutQuint";
    std::string explodeEase = "easeOutQuint";
    bool scaleExplode = false;
    bool fadeOut = true;
    engine::Ref<engine::Image> image;  // its own when not set

    void describe(engine::FieldVisitor& v) override;
    void start() override;
};
