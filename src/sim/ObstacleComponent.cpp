/*
 * Hands the inherited edge fields to the visitor before the obstacle's own.
 */
#include "sim/ObstacleComponent.h"

#include "platform/Fields.h"

void ObstacleComponent::describe(engine::FieldVisitor& v) {
    EdgeComponent::describe(v);
    v.field("speedReflectFactor", speedReflectFactor);
}
