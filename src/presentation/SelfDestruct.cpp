/*
 * Hands engine::destroy the delay once, in start, and needs no update of its own.
 */
#include "presentation/SelfDestruct.h"

#include "platform/core/Engine.h"
#include "platform/scene/Fields.h"

void SelfDestruct::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("time", time);
}

void SelfDestruct::start() {
    engine::destroy(gameObject(), time);
}
