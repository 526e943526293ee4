/*
 * Passes the music cross-fade time to a field visitor, after the base fields.
 */
#include "platform/media/AudioController.h"

#include "platform/scene/Fields.h"

namespace engine {

void AudioController::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("musicCrossFadeTime", musicCrossFadeTime);
}

}  // namespace engine
