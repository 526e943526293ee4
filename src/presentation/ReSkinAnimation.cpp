/*
 * Swaps sprite names in lateUpdate, since the animations write theirs anew. A sprite with no
 * namesake in the sheet stays as it is.
 */
#include "presentation/ReSkinAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/Rendering.h"
#include "platform/media/SpriteSheet.h"
#include "platform/scene/Fields.h"

void ReSkinAnimation::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("spriteSheetName", spriteSheetName);
}

void ReSkinAnimation::lateUpdate() {
    // Loads again only when the name changes, so spriteSheetName can be switched while running.
    if (!sheet_ || loadedName_ != spriteSheetName) {
        sheet_ = &engine::loadSpriteSheet("Characters/" + spriteSheetName);
        loadedName_ = spriteSheetName;
    }
    const engine::SpriteSheet& sheet = *sheet_;
    for (engine::SpriteRenderer* r :
         gameObject()->getComponentsInChildren<engine::SpriteRenderer>()) {
        if (r->sprite.empty()) continue;
        std::string& last = seen_[r];
        if (last != r->sprite) {
            engine::log().message(r->sprite);
            last = r->sprite;
        }
        auto it = sheet.find(engine::nameInSheet(r->sprite));
        if (it != sheet.end()) {
            r->sprite = it->second;
            // Remembers the replacement, so the swap made here is not logged as a change next
            // time.
            last = r->sprite;
        }
    }
}
