#pragma once
// Turns touches on the two halves of the screen into jump requests: the right half for the first
// runner, the left half for the second. It also answers the tutorial's two tap instructions, and
// maps the desktop's keys, controller buttons and mouse onto the same taps and held fingers.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class NinjaKembo;

class InputControl : public engine::Component {
  public:
    void awake() override;
    void start() override;
    void update() override;

    // The mouse behaves as one more finger; touch devices never report this id.
    static constexpr int kMouseFingerId = -1;

  private:
    void touchUpdate();
    void desktopUpdate();
    void fingerBegan(int fingerId, engine::Vec2 pos);
    void fingerEnded(int fingerId);
    void touching(engine::Vec2 pos);
    engine::Task controllerPoll();
    static bool levelHalted();
    // The pause button's corner, outside the tutorial.
    static bool inPauseCorner(engine::Vec2 pos);

    engine::Ref<NinjaKembo> ninja1;  // right half
    engine::Ref<NinjaKembo> ninja2;  // left half
    int leftFingerId = 0;
    int rightFingerId = 0;
    bool leftIsDown = false;
    bool rightIsDown = false;
    bool connected = false;
};
