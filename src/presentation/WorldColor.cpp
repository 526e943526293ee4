/*
 * Picks a colour from a per-world list once, when the component starts, and gives it to the image
 * on the same object. The world comes from the currentWorld callback, so it must be set before
 * start() runs; a later change of world does not recolour the image.
 */
#include "presentation/WorldColor.h"

#include "platform/core/GameObject.h"
#include "platform/interface/Graphics.h"
#include "platform/scene/Fields.h"

std::function<int()> WorldColor::currentWorld;

void WorldColor::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("worldColors", worldColors);
}

void WorldColor::start() {
    const int world = currentWorld ? currentWorld() : 0;
    // World 2 reads index 1. World 0, an unset callback or a world beyond the list leaves the
    // image's own colour in place.
    if (world < 1 || world > static_cast<int>(worldColors.size())) return;
    if (auto* image = getComponent<engine::Image>())
        image->color = worldColors[static_cast<std::size_t>(world - 1)];
}
