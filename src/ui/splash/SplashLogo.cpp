/*
 * Animates the studio mark on the splash. Each component here sets up its tweens once in start()
 * and has no update() of its own; from then on the tweens either move the object directly or call
 * back into a small setter. The components do not call each other: what keeps them in step is
 * their delays alone. The zoom and the circle add the shared START_DELAY to their own delay, while
 * the others use complete figures.
 */
#include "ui/splash/SplashLogo.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/media/Mesh.h"
#include "platform/scene/Fields.h"
#include "presentation/Followers.h"
#include "ui/splash/SplashAnimManager.h"

using engine::Vec3;

namespace {
constexpr float kStart = SplashAnimManager::START_DELAY;
}

void ZommInOnOrvikLogo::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("toZPosition", toZPosition);
    v.field("startDelay", startDelay);
    v.field("duration", duration);
    v.field("easeType", easeType);
}

void ZommInOnOrvikLogo::start() {
    // The starting z is read here, not when the move begins. With the default startDelay the move
    // begins 1.3 + 4.0 = 5.3 s in.
    engine::tweens()
        .value(
            transform().position().z, toZPosition, duration, [this](float z) { zoomUpdate(z); },
            gameObject())
        .delay(startDelay + kStart)
        .ease(easeType);
}

void ZommInOnOrvikLogo::zoomUpdate(float z) {
    Vec3 p = transform().position();
    p.z = z;
    transform().setPosition(p);
}

void MoveOrvikCircle::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("path", path);
    v.field("scale", scale);
    v.field("duration", duration);
    v.field("delay", delay);
}

// A Catmull-Rom curve through the start and the path points, each span an equal share of t, so
// the circle swings through its points instead of turning sharp corners at them.
Vec3 MoveOrvikCircle::pointOnPath(Vec3 from, const std::vector<Vec3>& path, float t) {
    // Without path points there is no span to travel, so the circle stays where it is.
    if (path.empty()) return from;
    std::vector<Vec3> p;
    p.reserve(path.size() + 1);
    p.push_back(from);
    p.insert(p.end(), path.begin(), path.end());
    const int spans = static_cast<int>(p.size()) - 1;
    // The whole part of u picks the span and the rest is the position within it. Three path points
    // plus the start make 3 spans, so t = 0.5 gives u = 1.5: span 1, halfway between the first and
    // second path points.
    const float u = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(spans);
    // At t = 1, u equals spans; the cap keeps the last span with s = 1, which lands exactly on the
    // final point.
    const int i = std::min(static_cast<int>(u), spans - 1);
    const float s = u - static_cast<float>(i);
    // The curve needs a neighbour on both sides of a span. Past either end the end point is
    // repeated.
    auto at = [&](int k) { return p[static_cast<std::size_t>(std::clamp(k, 0, spans))]; };
    const Vec3 a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
    const float s2 = s * s, s3 = s2 * s;
    auto blend = [&](float pa, float pb, float pc, float pd) {
        // At s = 0 this reduces to pb and at s = 1 to pc, so neighbouring spans meet at their
        // shared point; pa and pd only shape the bend between.
        return 0.5f * (2.0f * pb + (pc - pa) * s + (2.0f * pa - 5.0f * pb + 4.0f * pc - pd) * s2 +
                       (3.0f * pb - pa - 3.0f * pc + pd) * s3);
    };
    return {blend(a.x, b.x, c.x, d.x), blend(a.y, b.y, c.y, d.y), blend(a.z, b.z, c.z, d.z)};
}

void MoveOrvikCircle::start() {
    engine::Tweens& t = engine::tweens();
    engine::GameObject* o = gameObject();
    const float startAt = delay + kStart;
    if (!path.empty()) {
        // The start is read when the move begins: the path is not jumped to.
        auto from = std::make_shared<Vec3>();
        // Both values are held through shared pointers, so they outlive start() and copies of the
        // callback see the same state.
        auto begun = std::make_shared<bool>(false);
        t.value(
             0.0f, 1.0f, duration,
             [this, from, begun](float f) {
                 if (!*begun) *from = transform().localPosition, *begun = true;
                 transform().localPosition = pointOnPath(*from, path, f);
             },
             o)
            .delay(startAt)
            .ease(engine::Ease::Linear);
    }
    // Each scale gets an equal share of the duration: four scales over 2.5 s take 0.625 s each,
    // and the third starts 1.25 s after startAt. The test avoids dividing by zero.
    const float step = scale.empty() ? 0.0f : duration / static_cast<float>(scale.size());
    for (std::size_t i = 0; i < scale.size(); ++i)
        t.scaleTo(o, scale[i], step)
            .delay(startAt + static_cast<float>(i) * step)
            .ease(engine::Ease::Linear);
}

void ExpandOrvikOutline::start() {
    circle = getComponent<engine::MeshFilter>();
    if (!circle) return;
    // Both angles begin at 0, so the ring has no arc during the delay. The two tweens share delay,
    // length and ease, so the arc widens steadily: at half value it runs from 44.51 to 180
    // degrees, and at the end from 89.02 to 360.
    startUpdate(0.0f);
    endUpdate(0.0f);
    engine::Tweens& t = engine::tweens();
    t.value(
         0.0f, 89.02f, kDuration, [this](float v) { startUpdate(v); }, gameObject())
        .delay(kDelay)
        .ease(engine::Ease::InOutQuint);
    t.value(
         0.0f, 360.0f, kDuration, [this](float v) { endUpdate(v); }, gameObject())
        .delay(kDelay)
        .ease(engine::Ease::InOutQuint);
}

void ExpandOrvikOutline::startUpdate(float degrees) {
    if (!circle) return;
    circle->fromDegrees = degrees;
    // The mesh is rebuilt at every change of either angle, so a step that moves both builds it
    // twice.
    circle->rebuild();
}

void ExpandOrvikOutline::endUpdate(float degrees) {
    if (!circle) return;
    circle->toDegrees = degrees;
    circle->rebuild();
}

void RotateProtons::start() {
    // A full turn relative to the current angle, so it ends where it began. The delay and length
    // equal the ring's kDelay and kDuration but are written out separately; change them together.
    engine::tweens()
        .rotateBy(gameObject(), -360.0f, 2.0f)
        .delay(6.9f)
        .ease(engine::Ease::InOutQuint);
}

void PopIconIn::start() {
    // Shrunk to nothing first, so the icon does not show during the 3.4 s delay. OutBack then
    // carries it past 170 before it settles there.
    scaleUpdate(0.0f);
    engine::tweens()
        .value(
            0.0f, 170.0f, 0.8f, [this](float v) { scaleUpdate(v); }, gameObject())
        .delay(3.4f)
        .ease(engine::Ease::OutBack);
}

void PopIconIn::scaleUpdate(float v) {
    transform().localScale = {v, v, 1.0f};
}

void MoveCameraAndEnableFollow::start() {
    const Vec3 p = transform().position();
    engine::tweens()
        .moveTo(gameObject(), {p.x, TARGET_Y_COORD, p.z}, 3.5f)
        .delay(1.5f)
        .ease(engine::Ease::InOutQuint)
        .onComplete([this] { completeCallback(); });
}

void MoveCameraAndEnableFollow::completeCallback() {
    // Enabled only once the move is complete, so the follower and the tween do not both set the
    // height.
    if (auto* follow = getComponent<FollowYCoord>()) follow->setEnabled(true);
}
