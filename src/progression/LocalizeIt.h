#pragma once
// Shows the localised text of `key` on the text label of its own object, once, when it starts.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/interface/TextLabel.h"

class LocalizeIt : public engine::Component {
  public:
    std::string key;
    engine::Ref<engine::TextLabel> text;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
};
