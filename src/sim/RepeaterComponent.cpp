/*
 * Compares the object's position with the limits the chosen setting enables and writes a new
 * position when one is crossed. The x tests run before the y tests, and the camera test belongs to
 * a setting that enables none of them. The grid manager is told once, after the last write, and
 * not at all in a frame without a move.
 */
#include "sim/RepeaterComponent.h"

#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "sim/FunGridManager.h"

using Settings = RepeaterComponent::RepeatSettings;

void RepeaterComponent::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("repeatSettings", repeatSettings);
    v.field("ifXLessThan", ifXLessThan);
    v.field("ifLessXShouldBe", ifLessXShouldBe);
    v.field("ifXMoreThan", ifXMoreThan);
    v.field("ifMoreXShouldBe", ifMoreXShouldBe);
    v.field("ifYLessThan", ifYLessThan);
    v.field("ifLessYShouldBe", ifLessYShouldBe);
    v.field("ifYMoreThan", ifYMoreThan);
    v.field("ifMoreYShouldBe", ifMoreYShouldBe);
    v.field("ifXLessThanCam", ifXLessThanCam);
    v.field("ifXLessThanCamThenAdd", ifXLessThanCamThenAdd);
    v.field("cam", cam);
}

void RepeaterComponent::update() {
    const Settings s = repeatSettings;
    // XandY enables all four tests; Off and the camera setting enable none.
    const bool xBelow =
        s == Settings::ifXLessThanValue || s == Settings::xBothWays || s == Settings::XandY;
    const bool xAbove =
        s == Settings::ifXMoreThanValue || s == Settings::xBothWays || s == Settings::XandY;
    const bool yBelow =
        s == Settings::ifYLessThanValue || s == Settings::yBothWays || s == Settings::XandY;
    const bool yAbove =
        s == Settings::ifYMoreThanValue || s == Settings::yBothWays || s == Settings::XandY;
    engine::Transform& t = transform();
    bool moved = false;
    // Each test reads the position again: a move by an earlier one is seen by the later ones.
    auto setX = [&](float x) {
        const engine::Vec3 p = t.position();
        t.setPosition({x, p.y, p.z});
        moved = true;
    };
    auto setY = [&](float y) {
        const engine::Vec3 p = t.position();
        t.setPosition({p.x, y, p.z});
        moved = true;
    };
    // The target is absolute, so overshoot is dropped: with limit -10 and target 30, x = -10.5
    // lands on 30, and x = -10 stays.
    if (xBelow && ifXLessThan > t.position().x) setX(ifLessXShouldBe);
    if (xAbove && ifXMoreThan < t.position().x) setX(ifMoreXShouldBe);
    if (yBelow && ifYLessThan > t.position().y) setY(ifLessYShouldBe);
    if (yAbove && ifYMoreThan < t.position().y) setY(ifMoreYShouldBe);
    if (s == Settings::ifXNLessThanCam) {
        if (const engine::GameObject* c = cam.get()) {
            const float x = t.position().x;
            // A relative step, at most one per update, keeps the spacing of a row: with 20 and 60,
            // a camera at 35 sends x = 10 to 70.
            if (c->transform().position().x > ifXLessThanCam + x) setX(x + ifXLessThanCamThenAdd);
        }
    }
    // Scenery rarely carries track, but a repeated piece that does must be found where it went.
    if (moved) FunGridManager::trackMoved(t);
}
