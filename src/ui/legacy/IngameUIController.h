#pragma once
// Holds the older in-game interface's main pieces for the scene's editors; no behaviour.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class IngameUIController : public engine::Component {
  public:
    engine::Ref<engine::GameObject> scores;
    engine::Ref<engine::GameObject> gameMenu;
    engine::Ref<engine::GameObject> achievements;
    engine::Ref<engine::GameObject> countDown;

    void describe(engine::FieldVisitor& v) override;
};
