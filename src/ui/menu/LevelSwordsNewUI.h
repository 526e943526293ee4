#pragma once
// Numbers the swords of the level list and readies them when the menu starts.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class LevelSwordNewUI;

class LevelSwordsNewUI : public engine::Component {
  public:
    std::vector<engine::Ref<LevelSwordNewUI>> world1;  // in level order
    std::vector<engine::Ref<LevelSwordNewUI>> world2;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
};
