/*
 * Animates the scale and colour of a circle image, one way to cover the screen and the other way
 * to uncover it. init and exit place the circle and restart the clock through begin; update then
 * advances the wipe each frame and, at its end, runs the calls bound to that direction. Without a
 * circle nothing advances, so those calls are not made.
 */
#include "presentation/CircleFiller.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/interface/Graphics.h"
#include "platform/scene/Operations.h"

void CircleFiller::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("filled", filled);
    v.field("filling", filling);
    v.field("fillTime", fillTime);
    v.field("elapsedTime", elapsedTime);
    v.field("minScale", minScale);
    v.field("maxScale", maxScale);
    v.field("minColor", minColor);
    v.field("maxColor", maxColor);
    v.field("circle", circle);
    v.field("black", black);
    v.field("onCircleFilled", onCircleFilled);
    v.field("onCircleEmptied", onCircleEmptied);
}

void CircleFiller::start() {
    if (circle) {
        circle->transform().localScale = {0.0f, 0.0f, 1.0f};
        circle->setEnabled(false);
    }
    if (black) {
        black->setEnabled(false);
        black->color = maxColor;
    }
}

void CircleFiller::init(engine::Vec3 worldPosition) {
    if (circle) circle->transform().setPosition(worldPosition);
    begin(true);
}

void CircleFiller::settigang(engine::GameObject* o) {
    if (o) init(o->transform().position());
}

void CircleFiller::settigangNamed(const std::string& nameOrPath) {
    settigang(engine::Engine::get().find(nameOrPath));
}

void CircleFiller::exit(engine::Vec3 localPosition) {
    if (circle) circle->transform().localPosition = localPosition;
    begin(false);
}

// A wipe begun while another runs starts over from its own first scale, and the calls of the
// unfinished one are dropped.
void CircleFiller::begin(bool fill) {
    if (circle) circle->setEnabled(true);
    if (black) black->setEnabled(false);
    elapsedTime = 0.0f;
    filling = fill;
    filled = false;
    running_ = true;
}

void CircleFiller::update() {
    if (!running_ || !circle) return;
    elapsedTime += engine::time().deltaTime;
    // A fillTime of zero or less ends the wipe in one frame instead of dividing by zero. With the
    // defaults, 0.25 of 0.5 seconds gives u = 0.5, and a filling circle has scale 5.55, halfway
    // from 10 to 1.1.
    const float u = fillTime > 0.0f ? engine::clamp01(elapsedTime / fillTime) : 1.0f;
    const float from = filling ? maxScale : minScale;
    const float to = filling ? minScale : maxScale;
    const float s = engine::lerp(from, to, u);
    circle->transform().localScale = {s, s, 1.0f};
    circle->color =
        filling ? engine::lerp(minColor, maxColor, u) : engine::lerp(maxColor, minColor, u);
    if (u < 1.0f) return;
    // The wipe is marked as over before its calls run, so a call may start the next one without it
    // being stopped here.
    running_ = false;
    circle->setEnabled(false);
    if (filling) {
        filled = true;
        if (black) black->setEnabled(true);
        engine::invokeCalls(onCircleFilled);
    } else {
        engine::invokeCalls(onCircleEmptied);
    }
}
