/*
 * Adds both chain links to the fields the edge base describes.
 */
#include "sim/PlatformComponent.h"

#include "platform/scene/Fields.h"

void PlatformComponent::describe(engine::FieldVisitor& v) {
    EdgeComponent::describe(v);
    v.field("left", left);
    v.field("right", right);
}
