/*
 * Lets a menu runner hop on the spot while its half of the screen is held. update first settles a
 * hop in progress, then reads the pointer, so a held finger starts the next hop in the same frame
 * as the landing.
 */
#include "runners/MenuKembo.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/media/Input.h"
#include "platform/scene/Fields.h"

void MenuKembo::describe(engine::FieldVisitor& v) {
    FunGridComponent::describe(v);
    v.field("left", left);
}

void MenuKembo::start() {
    initY = transform().position().y;
    anim = getComponentInChildren<engine::Animator>();
}

void MenuKembo::jump() {
    // update calls this in each frame of a hold; without the guard the hop would restart in
    // mid-air.
    if (jumping) return;
    if (anim) anim->play("jumpUp");
    speed.y = jumpSpeedY;
    acceleration.y = -1.0f;
    jumping = true;
}

void MenuKembo::update() {
    if (jumping) {
        // It falls faster than it rose.
        if (speed.y < 0.0f) acceleration.y = -2.0f;
        if (transform().position().y <= initY) {
            // Where the landing is noticed it stays; it is not put back on initY.
            jumping = false;
            speed.y = 0.0f;
            acceleration.y = 0.0f;
            if (anim) anim->play("run");
        } else if (speed.y < -3.0f) {
            if (anim) anim->play("jumpDown");
        } else if (speed.y > 10.0f) {
            if (anim) anim->play("jumpUp");
        }
    }

    const engine::Input& in = engine::input();
    bool held = in.getMouseButton(0);
    engine::Vec2 at = in.mousePosition();
    // The mouse wins over touches, and of the touches just the first counts.
    if (!held && in.touchCount() > 0) {
        held = true;
        at = in.getTouch(0).position;
    }
    if (!held) return;
    const float middle = static_cast<float>(in.screenWidth()) * 0.5f;
    // Both tests are strict, so a pointer exactly on the middle moves neither side.
    if (left ? at.x < middle : at.x > middle) jump();
}
