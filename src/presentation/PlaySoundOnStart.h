#pragma once
// Plays one audio item once when its object starts.
#include <string>

#include "platform/core/Component.h"

class PlaySoundOnStart : public engine::Component {
  public:
    std::string audioID;  // item name; empty plays nothing

    void describe(engine::FieldVisitor& v) override;
    void start() override;
};
