/*
 * Small stateless helpers for wrapping numbers, searching lists, setting alpha, reading digits and
 * clearing children. The SetListener overloads for buttons and toggles check their pointer, then
 * hand its listener list to the shared template, which replaces the whole list with one action.
 */
#include "toolkit/Extensions.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/Selectable.h"
#include "platform/media/Rendering.h"

namespace Orvik {

float Extensions::Wrap(float number, float min, float max) {
    // For 0..360, 370 gives 10 and 360 itself gives 0, but -10 stays -10.
    return std::fmod(number - min, max - min) + min;
}

int Extensions::Wrap(int value, int min, int max) {
    const int n = max - min + 1;
    // % keeps the sign of a negative operand, so value is first raised by whole ranges to min or
    // above. For 0..4, n is 5 and -7 rises by 10 to 3. max must not be below min, or n could be 0.
    if (value < min) value += ((min - value) / n + 1) * n;
    return min + (value - min) % n;
}

int Extensions::ClosestIndex(const std::vector<float>& list, float position) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(list.size()); ++i)
        if (std::fabs(list[static_cast<std::size_t>(i)] - position) <
            std::fabs(list[static_cast<std::size_t>(best)] - position))
            best = i;
    return best;
}

void Extensions::SetAlpha(engine::SpriteRenderer* renderer, float alpha) {
    if (renderer) renderer->color.a = alpha;
}

void Extensions::SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
}

void Extensions::SetListener(engine::Button* button, std::function<void()> action) {
    if (!button) {
        engine::log().error("Button is null");
        return;
    }
    SetListener(&button->listeners, std::move(action));
}

void Extensions::SetListener(engine::Toggle* toggle, std::function<void(bool)> action) {
    if (!toggle) {
        engine::log().error("The event is null");
        return;
    }
    SetListener(&toggle->listeners, std::move(action));
}

int Extensions::Value(const std::string& text, int min, int max) {
    // Only digits count: a sign is not numeric, so "-5" reads as nothing.
    std::size_t end = 0;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    int number = 0;
    // Digits too large for an int fail here and count as 0, not as max: for 1..99, "99999999999"
    // gives 1 after the clamp. "12abc" reads as 12.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + end, number);
    if (end == 0 || ec != std::errc() || ptr != text.data() + end) {
        engine::log().warning("Could not parse '" + text + "'");
        number = 0;
    }
    return std::clamp(number, min, max);
}

bool Extensions::IsSingleTouch(int pointerId, int button, bool touchDevice) {
    return touchDevice ? pointerId == 0 : button == 0;
}

void Extensions::DestroyChildren(engine::Transform& transform) {
    const auto& children = transform.children();
    // The test comes before the decrement, so the unsigned index stops at 0 without wrapping
    // round.
    for (std::size_t i = children.size(); i-- > 0;)
        engine::Engine::get().destroy(children[i]->gameObject());
}

bool Extensions::sameName(std::string_view a, std::string_view b) {
    // Passing both ends makes names of different length unequal. The casts matter because tolower
    // is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace Orvik
