/*
 * Adds the page's two scene references to the fields the base canvas describes, under their own
 * names.
 */
#include "ui/ingame/AboutCanvas.h"

#include "platform/interface/Graphics.h"
#include "platform/interface/RectTransform.h"
#include "platform/scene/Fields.h"

void AboutCanvas::describe(engine::FieldVisitor& v) {
    CanvasController::describe(v);
    v.field("curtain", curtain);
    v.field("background", background);
}
