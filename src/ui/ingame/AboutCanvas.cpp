/*
 * Adds the page's two references to the fields the base canvas describes.
 */
#include "ui/ingame/AboutCanvas.h"

#include "platform/Fields.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"

void AboutCanvas::describe(engine::FieldVisitor& v) {
    CanvasController::describe(v);
    v.field("curtain", curtain);
    v.field("background", background);
}
