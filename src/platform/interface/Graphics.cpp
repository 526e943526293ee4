/*
 * Hands the settings of graphics, images and outlines to a field visitor, base class first. The
 * quoted names are the keys that templates use, so renaming one breaks the data that sets it.
 */
#include "platform/interface/Graphics.h"

#include "platform/scene/Fields.h"

namespace engine {

// The tint is left out because widgets set it at run time.
void Graphic::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("color", color);
    v.field("raycastTarget", raycastTarget);
}

void Image::describe(FieldVisitor& v) {
    Graphic::describe(v);
    v.field("sprite", sprite);
    v.field("shape", shape);
    v.field("fillMethod", fillMethod);
    v.field("fillOrigin", fillOrigin);
    v.field("fillAmount", fillAmount);
    v.field("fillClockwise", fillClockwise);
    v.field("preserveAspect", preserveAspect);
}

void Outline::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("effectColor", effectColor);
    v.field("effectDistance", effectDistance);
    v.field("useGraphicAlpha", useGraphicAlpha);
}

}  // namespace engine
