/*
 * Lists a label's data fields and, on start, overwrites its text with the looked-up string; an
 * empty key leaves the written text as it is.
 */
#include "platform/interface/TextLabel.h"

#include "platform/scene/Fields.h"
#include "platform/storage/Localization.h"

namespace engine {

void TextLabel::describe(FieldVisitor& v) {
    Graphic::describe(v);
    v.field("text", text);
    v.field("localizationKey", localizationKey);
    v.field("fontSize", fontSize);
    v.field("alignment", alignment);
    v.field("bold", bold);
}

void TextLabel::start() {
    if (!localizationKey.empty()) text = localization().get(localizationKey);
}

}  // namespace engine
