/*
 * Builds a rectangle's mesh as strips of blended vertex colour, and keeps a single button current
 * for the pointer. BuildMesh takes the key times from RefreshKeys, adds both ends, evaluates the
 * colour at each stop and joins neighbouring stops with two triangles. The buttons share the
 * static CurrentButton: one that is entered or pressed takes it if it is free, and gives it up on
 * exit, after a release without hover, or when disabled. Clicks and submits press just the button
 * that holds it.
 */
#include "toolkit/Gradient.h"

#include <algorithm>

#include "platform/core/Reset.h"
#include "platform/interface/RectTransform.h"
#include "platform/scene/Fields.h"

namespace Orvik::UI {

engine::Ref<SingleButton> SingleButton::CurrentButton;

namespace {
engine::ResetHook singleButtonReset([] { SingleButton::CurrentButton.reset(); });

void inner(const std::vector<float>& times, std::vector<float>& keys) {
    // Times at 0 and 1 are left out because BuildMesh adds those ends itself. Repeats are skipped,
    // since colour and alpha keys often share a time and a second stop there would make a strip of
    // no width.
    for (float t : times)
        if (t > 0.0f && t < 1.0f && std::find(keys.begin(), keys.end(), t) == keys.end())
            keys.push_back(t);
}
}  // namespace

void Gradient::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    gradient.describe(v);
    v.field("direction", direction);
}

void Gradient::RefreshKeys() {
    keys.clear();
    inner(gradient.colorTimes, keys);
    inner(gradient.alphaTimes, keys);
}

void Gradient::BuildMesh(const engine::Rect& r, Mesh& out) {
    RefreshKeys();
    // A copy is sorted, so keys stays in the order found. The ends can then be added without
    // another sort, as the inner times lie strictly between 0 and 1.
    std::vector<float> stops = keys;
    std::sort(stops.begin(), stops.end());
    stops.insert(stops.begin(), 0.0f);
    stops.push_back(1.0f);
    out.vertices.clear();
    out.triangles.clear();
    const float x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax();
    for (float t : stops) {
        const engine::Color32 c = toColor32(gradient.Evaluate(t));
        if (direction == Direction::Horizontal) {
            const float x = x0 + (x1 - x0) * t;
            out.vertices.push_back({{x, y0}, c, {t, 0.0f}});
            out.vertices.push_back({{x, y1}, c, {t, 1.0f}});
        } else {
            // This direction runs down from yMax: t = 0 lies at y1 with a second texture
            // coordinate of 1, and t = 1 at y0 with 0.
            const float y = y1 - (y1 - y0) * t;
            out.vertices.push_back({{x0, y}, c, {0.0f, 1.0f - t}});
            out.vertices.push_back({{x1, y}, c, {1.0f, 1.0f - t}});
        }
    }
    // Each stop adds two vertices, so k moves by one stop at a time. Stops 0, 0.5 and 1 give six
    // vertices, and k = 0 and 2 give four triangles.
    for (int k = 0; k + 3 < static_cast<int>(out.vertices.size()); k += 2)
        out.triangles.insert(out.triangles.end(), {k, k + 1, k + 2, k + 1, k + 2, k + 3});
}

Mesh Gradient::mesh() {
    Mesh m;
    const auto* rt = getComponent<engine::RectTransform>();
    BuildMesh(rt ? rt->rect() : engine::Rect{}, m);
    return m;
}

void SingleButton::onPointerEnter(const engine::PointerEvent& e) {
    Button::onPointerEnter(e);
    if (!CurrentButton) CurrentButton = this;
}

void SingleButton::onPointerExit(const engine::PointerEvent& e) {
    Button::onPointerExit(e);
    // Only the holder lets go; the exit of another button must not free it.
    if (CurrentButton == this) CurrentButton.reset();
}

// A touch has no hover: it enters with its press and leaves after its release.
void SingleButton::onPointerDown(const engine::PointerEvent& e) {
    Button::onPointerDown(e);
    if (!CurrentButton) CurrentButton = this;
}

void SingleButton::onPointerUp(const engine::PointerEvent& e) {
    Button::onPointerUp(e);
    // The release is just noted here and handled in update, so a click that arrives in between
    // still finds this button current.
    released_ = true;
}

void SingleButton::update() {
    Button::update();
    // A mouse still over the button keeps it current after the release; a touch, which no longer
    // hovers, gives it up.
    if (released_ && !hovered() && CurrentButton == this) CurrentButton.reset();
    released_ = false;
}

void SingleButton::onPointerClick(const engine::PointerEvent&) {
    // Goes through submit and not the base handler, so a click passes the same test for the
    // current button.
    submit();
}

void SingleButton::submit() {
    if (CurrentButton == this && isActiveAndEnabled() && isInteractable()) press();
}

void SingleButton::onDisable() {
    Button::onDisable();
    // Without this, a button disabled under the pointer could stay current and keep others from
    // taking over, since they do so only when none is set.
    if (CurrentButton == this) CurrentButton.reset();
}

}  // namespace Orvik::UI
