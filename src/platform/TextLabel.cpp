/*
 * Shows a visitor the base component's fields, then the text and colour.
 */
#include "platform/TextLabel.h"

#include "platform/Fields.h"

namespace engine {

void TextLabel::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("text", text);
    v.field("color", color);
}

}  // namespace engine
