#pragma once
// One ready-built piece of the endless track. Its platforms, obstacles and zones are children
// that move with it; up to four switchable elements, a ghost and a TNT are shown or hidden (by
// their local y) each time the piece is placed, more of them the longer the run lasts.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class EndlessComponent : public engine::Component {
  public:
    // Local y of an element that is hidden: far below the piece.
    static constexpr float kHiddenY = -1000.0f;

    float width = 0.0f;  // the piece's length along x, from its position
    bool free = false;   // behind the runners: may be recycled
    engine::Ref<engine::GameObject> toggle1;
    float toggle1Y = 0.0f;  // local y when shown, taken at start
    engine::Ref<engine::GameObject> toggle2;
    float toggle2Y = 0.0f;
    engine::Ref<engine::GameObject> toggle3;
    float toggle3Y = 0.0f;
    engine::Ref<engine::GameObject> toggle4;
    float toggle4Y = 0.0f;
    engine::Ref<engine::GameObject> ghost;
    float ghostY = 0.0f;
    engine::Ref<engine::GameObject> tnt;
    float tntY = 0.0f;

    void describe(engine::FieldVisitor& v) override;
    void start() override;

    // The random selection, then the piece is in use again.
    void reposition();
    // The random selection of the shown elements; the range grows with the pieces moved so far.
    void togglings();
};
