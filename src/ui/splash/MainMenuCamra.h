#pragma once
// The menu's camera: drifts between two framings until a zoom takes over, and lets the back key
// quit from its scene.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"

class MainMenuCamra : public engine::Component {
  public:
    engine::Vec3 position1{-0.3f, 0.93f, -10.0f};
    engine::Vec3 position2{0.0f, 1.1f, -10.0f};
    bool isLocal = false;  // move in the parent's space

    // Every camera tween bears this name, so one stop ends whichever runs.
    static constexpr const char* cAMANIM = "CAM_ANIM";
    static constexpr float RANDOM_DURATION = 6.0f;

    void describe(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void zoomIn();
    void zoomOut();
    void zoomInTriangle();

    bool idling() const { return idle_ != 0; }
    // Ends the idle loop and the running camera tween: a zoom or a flight takes the camera over.
    void stopMoves();
    static void registerOperations();

  private:
    engine::Task idleLoop();
    void moveTo(engine::Vec3 to, float seconds);
    engine::CoroutineId idle_ = 0;
};
