/*
 * Runs three visual components from their per-frame updates. The grid compares its live children
 * with the cell count it wants and rebuilds all of them on a mismatch. The tween picks a random
 * length and start on enable, then samples its gradient by elapsed time. The fade moves a canvas
 * group's alpha towards a target set by FadeIn or FadeOut and reports arrival through one static
 * callback, shared by all callers.
 */
#include "toolkit/Graphics.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Time.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/RectTransform.h"
#include "platform/media/Rendering.h"
#include "platform/scene/Fields.h"

namespace Orvik {

std::function<void(bool)> FadeToBlack::Completed;

namespace {
// The callback is static and would otherwise carry over into the next run with whatever it
// captured.
engine::ResetHook fadeReset([] { FadeToBlack::Completed = nullptr; });
}

void AlphaGrid::describe(engine::FieldVisitor& v) {
    ABehaviour::describe(v);
    v.field("gridSize", gridSize);
    v.field("size", size);
    v.field("sprite", sprite);
    v.field("color", color);
    v.field("type", type);
    v.field("alpha", alpha);
}

void AlphaGrid::update() {
    if (!trans) trans = &transform();
    const int columns = static_cast<int>(std::floor(gridSize.x));
    const int rows = static_cast<int>(std::floor(gridSize.y));
    // A negative size counts as zero cells. The alpha list only grows, with new cells opaque, so
    // entries beyond a shrunken grid are kept for when it grows again.
    const int cells = std::max(0, columns) * std::max(0, rows);
    while (static_cast<int>(alpha.size()) < cells) alpha.push_back(255);
    // Children destroyed by the last rebuild are still counted until the frame ends.
    int children = 0;
    for (engine::Transform* c : trans->children())
        if (!c->gameObject()->destroyPending()) ++children;
    // Only the number of cells is compared. Going from 2x3 to 3x2, or changing colour or sprite,
    // leaves the count at six and needs a call to Rebuild().
    if (children != cells) Rebuild(columns, rows);
}

void AlphaGrid::Rebuild(int columns, int rows) {
    // A bad type from data must not take the frame loop down: it is logged and builds nothing.
    if (type != Type::Sprite && type != Type::Image) {
        if (std::exchange(badTypeLogged_, true)) return;
        engine::log().error("AlphaGrid: cell type " + std::to_string(static_cast<int>(type)) +
                            " is out of range");
        return;
    }
    if (!trans) trans = &transform();
    Extensions::DestroyChildren(*trans);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            const std::string name =
                "Child [" + std::to_string(col) + "],[" + std::to_string(row) + "]";
            engine::GameObject* cell = engine::createObject(name, trans);
            cell->transform().localPosition = {static_cast<float>(col) * size.x,
                                               -static_cast<float>(row) * size.y, 0.0f};
            // With 4 columns, column 1 of row 2 is entry 1 + 2 * 4 = 9. A direct Rebuild can run
            // before update has filled the list, so a missing entry means opaque.
            const std::size_t i = static_cast<std::size_t>(col + row * columns);
            const float a = i < alpha.size() ? static_cast<float>(alpha[i]) / 255.0f : 1.0f;
            engine::Rgba c = color;
            c.a *= a;
            if (type == Type::Sprite) {
                auto* r = cell->addComponent<engine::SpriteRenderer>();
                r->sprite = sprite;
                r->color = c;
                // A fully transparent cell keeps its object and only switches its renderer off;
                // leaving the object out would make the child count differ and cause a rebuild
                // every frame.
                r->setEnabled(a > 0.0f);
                cell->transform().localScale = {size.x, size.y, 0.0f};
            } else {
                auto* rt = cell->addComponent<engine::RectTransform>();
                rt->sizeDelta = size;
                auto* image = cell->addComponent<engine::Image>();
                image->sprite = sprite;
                image->color = c;
                image->raycastTarget = false;
                image->setEnabled(a > 0.0f);
            }
        }
    }
}

void ColorTween::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("spriteRenderer", spriteRenderer);
    v.field("graphic", graphic);
    gradient.describe(v);
    v.field("lengthMin", length.min);
    v.field("lengthMax", length.max);
    v.field("startOffsetMin", startOffset.min);
    v.field("startOffsetMax", startOffset.max);
}

// Drawn anew on each enable. A negative offset leaves the tween idle until ResetTime.
void ColorTween::onEnable() {
    currentLength = length.RandomValue();
    currentTime = startOffset.RandomValue();
}

void ColorTween::update() {
    if (currentTime < 0.0f) return;
    // Repeats the gradient: at time 5 with a length of 2, the remainder 1 gives t = 0.5. The
    // colour is set before time advances, so the first frame shows the start offset itself.
    const float t = std::fmod(currentTime, currentLength) / currentLength;
    if (engine::SpriteRenderer* r = spriteRenderer.get()) r->color = gradient.Evaluate(t);
    if (engine::Graphic* g = graphic.get()) g->color = gradient.Evaluate(t);
    currentTime += engine::time().deltaTime;
}

void FadeToBlack::describe(engine::FieldVisitor& v) {
    Singleton::describe(v);
    v.field("fade", fade);
    v.field("speed", speed);
}

void FadeToBlack::onEnable() {
    Singleton::onEnable();
    target = 0.0f;
    if (fade) fade->alpha = 0.0f;
    started = false;
}

void FadeToBlack::update() {
    if (!fade) return;
    const float step = speed * engine::time().unscaledDeltaTime;
    // The step is clamped at the target: from 0.95 with a step of 0.1 towards 1, alpha becomes
    // exactly 1. That exact landing is what lets the arrival test below use so tiny a tolerance.
    fade->alpha = fade->alpha < target ? std::min(target, fade->alpha + step)
                                       : std::max(target, fade->alpha - step);
    if (started && std::fabs(fade->alpha - target) <= std::numeric_limits<float>::denorm_min()) {
        // Cleared so that the callback runs once per fade. It receives true after a fade to full
        // alpha and false after a fade out.
        started = false;
        if (Completed) Completed(fade->alpha >= 1.0f);
    }
}

// A new fade replaces the callback of an unfinished one, which is then never called. Alpha
// continues from its present value, and the callback comes from update, never from inside this
// call.
void FadeToBlack::FadeIn(std::function<void(bool)> callback) {
    Completed = std::move(callback);
    target = 1.0f;
    started = true;
}

void FadeToBlack::FadeOut(std::function<void(bool)> callback) {
    Completed = std::move(callback);
    target = 0.0f;
    started = true;
}

}  // namespace Orvik
