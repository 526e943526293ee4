#pragma once
// Keeps a scene object (typically scenery) within a band: it jumps back when it leaves the band
// of x or y positions, or leapfrogs forward once the camera has got far enough ahead of it, so
// that a few objects stand in for an endless row. Acts each frame; keeps no state.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class RepeaterComponent : public engine::Component {
  public:
    enum class RepeatSettings : std::int32_t {
        Off = 0,
        ifXLessThanValue = 1,
        ifXMoreThanValue = 2,
        xBothWays = 3,
        ifYLessThanValue = 4,
        ifYMoreThanValue = 5,
        yBothWays = 6,
        XandY = 7,
        ifXNLessThanCam = 8,  // the camera leapfrog
    };

    RepeatSettings repeatSettings = RepeatSettings::Off;
    float ifXLessThan = 0.0f;
    float ifLessXShouldBe = 0.0f;
    float ifXMoreThan = 0.0f;
    float ifMoreXShouldBe = 0.0f;
    float ifYLessThan = 0.0f;
    float ifLessYShouldBe = 0.0f;
    float ifYMoreThan = 0.0f;
    float ifMoreYShouldBe = 0.0f;
    float ifXLessThanCam = 0.0f;          // how far the camera may get ahead of the object
    float ifXLessThanCamThenAdd = 0.0f;   // the x step once it is further ahead
    engine::Ref<engine::GameObject> cam;  // the camera (setting 8 only)

    void describe(engine::FieldVisitor& v) override;
    void update() override;
};
