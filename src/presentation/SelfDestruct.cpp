/*
 * Asks the engine once, at start, for a delayed destroy; changing the delay afterwards has no
 * effect here.
 */
#include "presentation/SelfDestruct.h"

#include "platform/Engine.h"
#include "platform/Fields.h"

void SelfDestruct::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("time", time);
}

void SelfDestruct::start() {
    engine::destroy(gameObject(), time);
}
