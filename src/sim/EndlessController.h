#pragma once
// Recycles the pieces of the endless track: a piece the rear runner has left 500 units behind
// becomes free, and whenever three or more are free, free pieces are moved one after another to
// the right of the last one, with a random gap and height, keeping two in reserve. Moves
// existing pieces only; nothing is created or destroyed.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class EndlessComponent;
class PhysicsComponent;

class EndlessController : public engine::Component {
  public:
    // A piece is free once the runner is this far beyond its right end.
    static constexpr float kFreeBehind = 500.0f;

    std::vector<engine::Ref<EndlessComponent>> endlessComponents;  // collected at start
    engine::Ref<EndlessComponent> lastComponent;                   // the piece furthest right
    // The runner whose x decides when a piece is left behind: the rear runner (a NinjaKembo;
    // any body serves, which keeps the track below the runners).
    engine::Ref<PhysicsComponent> lastNinja;

    // Pieces moved since the controller started.
    static std::int32_t repositions;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

    // One step of recycling: frees what was left behind, moves pieces while three are free.
    void recycle();

    static void resetStatics();
};
