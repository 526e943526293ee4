#pragma once
// Shows its children's sprites from another sheet: after the animations have set their frames,
// each sprite is replaced by the one of the same name in "Characters/" + spriteSheetName.
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/media/SpriteSheet.h"

namespace engine {
class SpriteRenderer;
}

class ReSkinAnimation : public engine::Component {
  public:
    std::string spriteSheetName;

    void describe(engine::FieldVisitor& v) override;
    void lateUpdate() override;

  private:
    // The sheet of the last name asked for: a frame asks the cache nothing while it stays.
    std::string loadedName_;
    const engine::SpriteSheet* sheet_ = nullptr;
    // What each renderer showed when last looked at, so the log names a sprite once per change.
    std::map<const engine::SpriteRenderer*, std::string> seen_;
};
