#pragma once
// Reading a clip from a data file, for the clip files and the clips written in a controller.
#include <memory>

#include "platform/animation/AnimationClip.h"
#include "platform/scene/DataReader.h"

namespace engine {

// nullptr after recording the first fault in v's document.
std::shared_ptr<const AnimationClip> readClip(const data::Value& v);

}  // namespace engine
