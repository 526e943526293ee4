#pragma once
// The audio package's presence in a scene. Game code asks for music only while one exists, and
// reads from it the cross-fade used when one piece of music replaces another.
#include "platform/core/Component.h"

namespace engine {

class AudioController : public Component {
  public:
    float musicCrossFadeTime = 1.0f;  // seconds, for fading the old music out and the new one in

    void describe(FieldVisitor& v) override;
};

}  // namespace engine
