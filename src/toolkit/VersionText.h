#pragma once
// Shows the version on a label: {0} the application's version, {1} the build number.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class TextLabel;
}

namespace Orvik {

class BuildVersion;

class VersionText : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> text;
    BuildVersion* build = nullptr;  // the build's own asset when not set
    std::string format = "{0}.{1}";

    void describe(engine::FieldVisitor& v) override;
    void awake() override;

    static std::string compose(const std::string& format, const std::string& version, int build);
};

}  // namespace Orvik
