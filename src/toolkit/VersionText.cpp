/*
 * Fills a label once, on awake, with the application version and build number; a label already set
 * in the scene takes precedence over one on the same object.
 */
#include "toolkit/VersionText.h"

#include "platform/interface/TextLabel.h"
#include "platform/scene/Fields.h"
#include "toolkit/Format.h"
#include "toolkit/ScriptableSingleton.h"

namespace Orvik {

void VersionText::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("text", text);
    v.field("format", format);
}

void VersionText::awake() {
    if (!build) build = BuildVersion::Instance();
    if (!text) text = getComponent<engine::TextLabel>();
    if (text) text->text = compose(format, applicationVersion(), build->Number());
}

// With "{0}.{1}", version "1.4" and build 27 this gives "1.4.27".
std::string VersionText::compose(const std::string& format, const std::string& version, int build) {
    return formatComposite(format, {version, std::to_string(build)});
}

}  // namespace Orvik
