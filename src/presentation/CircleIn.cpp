/*
 * Schedules the whole opening in start as separate tweens on one image: the fill, the contraction
 * and, when asked, the burst and the fade. Nothing chains them, so their order rests on the delays
 * alone. The callbacks keep plain pointers to the image and its object, which must live as long as
 * the tweens run.
 */
#include "presentation/CircleIn.h"

#include "platform/animation/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/interface/Graphics.h"
#include "platform/scene/Fields.h"
#include "presentation/WipeHelpers.h"

void CircleIn::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("startdelay", startdelay);
    v.field("circleDuration", circleDuration);
    v.field("secondStartdelay", secondStartdelay);
    v.field("explodeStartdelay", explodeStartdelay);
    v.field("scalexplodeSize", scalexplodeSize);
    v.field("contractDuration", contractDuration);
    v.field("contractSize", contractSize);
    v.field("easeIn", easeIn);
    v.field("explodeEase", explodeEase);
    v.field("scaleExplode", scaleExplode);
    v.field("fadeOut", fadeOut);
    v.field("image", image);
}

void CircleIn::start() {
    if (!image) image = getComponent<engine::Image>();
    if (!image) return;
    engine::Tweens& t = engine::tweens();
    engine::GameObject* owner = gameObject();
    engine::Image* img = image.get();
    engine::GameObject* scaled = img->gameObject();
    t.value(
         0.0f, 1.0f, circleDuration, [img](float v) { img->fillAmount = v; }, owner)
        .delay(startdelay)
        .ease(engine::Ease::Linear)
        .ease(easeIn);
    auto scale = [scaled](float v) { setUniformScale(*scaled, v); };
    // The first scale is read now, not after the delay. With the defaults the contraction runs
    // from 2.7 to 3.4 seconds, just when the burst starts from the same contractSize, so the size
    // does not jump.
    t.value(scaled->transform().localScale.x, contractSize, contractDuration, scale, owner)
        .delay(secondStartdelay)
        .ease(engine::Ease::InQuint);
    // Leaving here skips the fade too: fadeOut counts only together with scaleExplode.
    if (!scaleExplode) return;
    t.value(contractSize, scalexplodeSize, 1.5f, scale, owner)
        .delay(explodeStartdelay)
        .ease(engine::Ease::Linear)
        .ease(explodeEase);
    // Same delay and length as the burst, so both end together.
    if (fadeOut)
        t.value(
             1.0f, 0.0f, 1.5f, [img](float v) { img->color.a = v; }, owner)
            .delay(explodeStartdelay)
            .ease(engine::Ease::OutQuad);
}
