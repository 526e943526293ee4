#pragma once
// The studio mark's animations on the splash. All their delays count from the splash's start in
// scaled time; the splash runs the clock 1.2 times faster (SplashAnimManager).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class MeshFilter;
}

// The camera's dolly toward the mark.
class ZommInOnOrvikLogo : public engine::Component {
  public:
    float toZPosition = 13.0f;
    float startDelay = 1.3f;
    float duration = 9.0f;
    std::string easeType = "easeInOutQuad";

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void zoomUpdate(float z);
};

// The circle that travels along a path, passing through its scale keyframes evenly.
class MoveOrvikCircle : public engine::Component {
  public:
    std::vector<engine::Vec3> path;
    std::vector<engine::Vec3> scale;
    float duration = 2.5f;
    float delay = 0.9f;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    // The point at t (0..1) of the curve from `from` through the path points.
    static engine::Vec3 pointOnPath(engine::Vec3 from, const std::vector<engine::Vec3>& path,
                                    float t);
};

// The ring that draws itself round: its start and end angles open up together.
class ExpandOrvikOutline : public engine::Component {
  public:
    engine::Ref<engine::MeshFilter> circle;

    static constexpr float kDelay = 6.9f;
    static constexpr float kDuration = 2.0f;

    void start() override;
    void startUpdate(float degrees);
    void endUpdate(float degrees);
};

class RotateProtons : public engine::Component {
  public:
    void start() override;
};

class PopIconIn : public engine::Component {
  public:
    void start() override;
    void scaleUpdate(float v);
};

// Rises to the mark's height, then hands the height over to its FollowYCoord.
class MoveCameraAndEnableFollow : public engine::Component {
  public:
    static constexpr float TARGET_Y_COORD = 2.881887f;

    void start() override;
    void completeCallback();
};
