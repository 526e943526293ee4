/*
 * Drives an image's fill, scale and rotation with tweens that call back into fillUpdate and
 * scaleUpdate. startAnimation plays the full delayed wipe, and radialFromIn a shorter one with
 * fill and turn only. The image is looked up in start, and until one is set the fill and alpha
 * updates do nothing.
 */
#include "presentation/Radial1.h"

#include "platform/animation/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/interface/Graphics.h"
#include "platform/scene/Fields.h"
#include "presentation/WipeHelpers.h"

void Radial1::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("startdelay", startdelay);
    v.field("targetscale", targetscale);
    v.field("targetscale3", targetscale3);
    v.field("rotateBy", rotateBy);
    v.field("scaleSecond", scaleSecond);
    v.field("startScale", startScale);
    v.field("playOnStart", playOnStart);
    v.field("image", image);
}

void Radial1::start() {
    if (!image) image = getComponent<engine::Image>();
    if (playOnStart) startAnimation();
}

void Radial1::startAnimation() {
    fillUpdate(0.0f);
    if (startScale != -1.0f) scaleUpdate(startScale);
    engine::Tweens& t = engine::tweens();
    engine::GameObject* owner = gameObject();
    t.value(
         0.0f, 1.0f, ROTATE_DURATION, [this](float v) { fillUpdate(v); }, owner)
        .delay(startdelay)
        .ease(engine::Ease::InOutQuint);
    // Reads the scale after startScale has been applied, so the growth begins there. Its delay is
    // fixed: with a startdelay of 1 the fill runs from 1 to 2.6 seconds, the growth still from
    // 1.35 to 2.21.
    t.value(
         transform().localScale.x, targetscale, 0.86f, [this](float v) { scaleUpdate(v); }, owner)
        .delay(1.35f)
        .ease(engine::Ease::OutQuart);
    if (scaleSecond)
        t.value(
             targetscale, targetscale3, 1.1f, [this](float v) { scaleUpdate(v); }, owner)
            .delay(1.95f)
            .ease(engine::Ease::InOutExpo);
    // Set at once, so the object waits out startdelay already turned back, then comes upright in
    // step with the fill, which has the same delay, duration and ease.
    transform().localRotation = -rotateBy;
    t.rotateTo(owner, 0.0f, ROTATE_DURATION).delay(startdelay).ease(engine::Ease::InOutQuint);
}

// The turn is relative and starts without delay: from 90 with a rotateAmount of -90 it ends at 0.
void Radial1::radialFromIn(float startRoation, float rotateAmount, float duration) {
    transform().localRotation = startRoation;
    engine::Tweens& t = engine::tweens();
    t.rotateBy(gameObject(), rotateAmount, duration).ease(engine::Ease::InOutQuint);
    t.value(
         0.0f, 1.0f, duration, [this](float v) { fillUpdate(v); }, gameObject())
        .ease(engine::Ease::InOutQuint);
}

void Radial1::fillUpdate(float v) {
    if (image) image->fillAmount = v;
}

void Radial1::scaleUpdate(float v) {
    setUniformScale(*gameObject(), v);
}

void Radial1::alphaUpdate(float v) {
    if (image) image->color.a = v;
}
