/*
 * Passes an edge's fields and its reflect factor to the visitor.
 */
#include "sim/ObstacleComponent.h"

#include "platform/scene/Fields.h"

void ObstacleComponent::describe(engine::FieldVisitor& v) {
    EdgeComponent::describe(v);
    v.field("speedReflectFactor", speedReflectFactor);
}
