/*
 * Presents the outline's points to a field visitor, after the base fields.
 */
#include "sim/EdgeOutline.h"

#include "platform/scene/Fields.h"

void EdgeOutline::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("points", points);
}
