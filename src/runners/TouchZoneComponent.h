#pragma once
// A zone that hears touches which begin inside its outline. The menu's touch buttons derive from
// it and override the three reactions.
#include "platform/core/Math.h"
#include "sim/ZoneComponent.h"

class TouchZoneComponent : public ZoneComponent {
  public:
    void update() override;

    virtual void touchStart() {}
    // The touch ended inside the zone.
    virtual void touchUp() {}
    // The touch ended outside the zone, or was cancelled elsewhere.
    virtual void touchCancel() {}

  private:
    void touchUpdate();
    void touchCheck(engine::Vec2 screenTouch, int fId);
    void endCheck(engine::Vec2 screenTouch, int fId);
    // The screen point at the zone's depth, through the main camera; false without a camera.
    bool worldPoint(engine::Vec2 screenTouch, engine::Vec2& out) const;

    int fingerId = 0;
    bool touching = false;
};
