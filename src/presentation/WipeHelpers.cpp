/*
 * Two setters that let a caller scale or fade an object without knowing which component draws it.
 */
#include "presentation/WipeHelpers.h"

#include "platform/core/GameObject.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Graphics.h"
#include "platform/media/Rendering.h"

void setUniformScale(engine::GameObject& object, float s) {
    object.transform().localScale = {s, s, 1.0f};
}

// Only the first component found is written: on an object with both a canvas group and a graphic,
// the graphic's own alpha stays as it was. An object with none of the three is left unchanged.
void setObjectAlpha(engine::GameObject& object, float alpha) {
    if (auto* g = object.getComponent<engine::CanvasGroup>())
        g->alpha = alpha;
    else if (auto* graphic = object.getComponent<engine::Graphic>())
        graphic->color.a = alpha;
    else if (auto* sprite = object.getComponent<engine::SpriteRenderer>())
        sprite->color.a = alpha;
}
