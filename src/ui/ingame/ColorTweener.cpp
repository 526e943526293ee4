/*
 * Gathers the images and labels at start, remembers each one's colour at the same index in a
 * parallel list, and later blends between that colour and the hidden one. The tween relies on
 * those pairs, so the graphics and their colours have to be collected together.
 */
#include "ui/ingame/ColorTweener.h"

#include "platform/core/GameObject.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/Fields.h"

namespace {
engine::Rgba lerpColor(engine::Rgba from, engine::Rgba to, float t) {
    using T = NewUITweener;
    return {T::LerpUnclamped(from.r, to.r, t), T::LerpUnclamped(from.g, to.g, t),
            T::LerpUnclamped(from.b, to.b, t), T::LerpUnclamped(from.a, to.a, t)};
}

template <class G>
void collect(const engine::GameObject& object, bool children, std::vector<engine::Ref<G>>& out) {
    // Emptied first, so entries already in the list are replaced and not doubled.
    out.clear();
    const std::vector<G*> found =
        children ? object.getComponentsInChildren<G>(true) : object.getComponents<G>();
    for (G* g : found) out.emplace_back(g);
}

template <class G>
void tweenAll(const std::vector<engine::Ref<G>>& graphics, const std::vector<engine::Rgba>& init,
              engine::Rgba hidden, bool towardsShown, float t) {
    // Stops at the shorter list, so a graphic without a remembered colour is left alone.
    for (std::size_t i = 0; i < graphics.size() && i < init.size(); ++i) {
        G* g = graphics[i].get();
        // A reference that no longer resolves is skipped, and the others keep their index.
        if (!g) continue;
        g->color = towardsShown ? lerpColor(hidden, init[i], t) : lerpColor(init[i], hidden, t);
    }
}
}  // namespace

void ColorTweener::describe(engine::FieldVisitor& v) {
    NewUITweener::describe(v);
    v.field("images", images);
    v.field("texts", texts);
    v.field("imagesInitColors", imagesInitColors);
    v.field("textsInitColors", textsInitColors);
    v.field("hideColor", hideColor);
    v.field("includeChildren", includeChildren);
}

void ColorTweener::start() {
    collect(*gameObject(), includeChildren, images);
    collect(*gameObject(), includeChildren, texts);
    imagesInitColors.clear();
    // Colours are pushed in the order of the list just collected, which is what pairs index i in
    // both.
    for (const auto& image : images) imagesInitColors.push_back(image->color);
    textsInitColors.clear();
    for (const auto& text : texts) textsInitColors.push_back(text->color);
}

void ColorTweener::tween(bool towardsShown, float t) {
    tweenAll(images, imagesInitColors, hideColor, towardsShown, t);
    tweenAll(texts, textsInitColors, hideColor, towardsShown, t);
}
