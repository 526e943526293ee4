#include "presentation/PlaySoundOnStart.h"

#include "platform/media/Audio.h"
#include "platform/scene/Fields.h"

void PlaySoundOnStart::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("audioID", audioID);
}

void PlaySoundOnStart::start() {
    // The package plays without a position; the game's sound is not spatial.
    if (!audioID.empty()) engine::audio().play(audioID);
}
