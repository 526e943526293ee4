/*
 * Makes an image opaque at the start, then lowers its alpha each frame in proportion to the time
 * passed.
 */
#include "presentation/Fade.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/interface/Graphics.h"
#include "platform/scene/Fields.h"

void Fade::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("image", image);
    v.field("speed", speed);
}

engine::Image* Fade::target() {
    return image ? image.get() : getComponent<engine::Image>();
}

void Fade::start() {
    if (engine::Image* i = target()) i->color.a = 1.0f;
}

void Fade::update() {
    engine::Image* i = target();
    // The last step can pass zero, so the fade ends at zero or below.
    if (!i || i->color.a <= 0.0f) return;
    i->color.a -= engine::time().deltaTime * speed;
}
