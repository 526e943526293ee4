/*
 * Passes the four bloom settings to a field visitor by name, after the base component's fields.
 */
#include "platform/media/Bloom.h"

#include "platform/scene/Fields.h"

namespace engine {

void BloomEffect::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("threshold", threshold);
    v.field("intensity", intensity);
    v.field("blurSize", blurSize);
    v.field("blurIterations", blurIterations);
}

}  // namespace engine
