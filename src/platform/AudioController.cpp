/*
 * Describes the music cross-fade time as a field, after the base's fields.
 */
#include "platform/AudioController.h"

#include "platform/Fields.h"

namespace engine {

void AudioController::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("musicCrossFadeTime", musicCrossFadeTime);
}

}  // namespace engine
