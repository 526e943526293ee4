#pragma once
// The one easing table of the game: the tween library, the widget tweens and the canvas
// tweeners all ease through it. Each curve maps 0 to 0 and 1 to 1; back, elastic and spring
// overshoot on the way.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    InSpring,
    OutSpring,
    InOutSpring,
};
constexpr int kEaseCount = static_cast<int>(Ease::InOutSpring) + 1;

// The curve at t as given: no clamping, so callers that may overrun clamp first.
float ease(Ease curve, float t);

// "easeInOutQuint", "ease-in-out-quint", "InOutQuint", "in_out_quint" and the like: case,
// dashes, underscores, spaces and a leading "ease" do not matter. "linear" and "spring" (the
// settling curve, OutSpring) stand alone. Nothing for an unknown name.
std::optional<Ease> easeByName(std::string_view name);
// The canonical name: "linear", "easeInQuad", ... "easeInOutSpring".
std::string_view easeName(Ease curve);

}  // namespace engine
