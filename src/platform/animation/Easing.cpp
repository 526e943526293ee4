/*
 * Computes easing curves from closed formulas and translates between curves and their names.
 * ease() picks one of three formula groups by the position of the curve in the enum, and the name
 * table is indexed by that same position, so the order of Ease, the two limits in ease() and the
 * table must change together. Bounce and spring are written only in their out form; the in and
 * in-out forms are mirrored from it. Nothing here keeps state, and t is expected within 0 to 1.
 */
#include "platform/animation/Easing.h"

#include <array>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPiF = 3.1415927f;
constexpr float kBack = 1.70158f;  // about 10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0943952f;       // 2 pi / 3
constexpr float kElasticInOut = 1.3962634f;  // 2 pi / 4.5

float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A damped wobble that settles on 1.
float outSpring(float t) {
    // u is what remains of the way. At t = 1 it makes both the wobble and the extra factor vanish,
    // leaving exactly 1; at t = 0 the sine is 0. Past 1 it turns negative, and pow() with a
    // fractional exponent then gives NaN.
    const float u = 1.0f - t;
    return (std::sin(t * kPiF * (0.2f + 2.5f * t * t * t)) * std::pow(u, 2.2f) + t) *
           (1.0f + 1.2f * u);
}

// Curves whose in-out halves mirror their own in and out forms.
float mirroredIn(float (*out)(float), float t) {
    // Turns the curve by half a turn about its centre. For the bounce, t = 0.25 gives 1 -
    // outBounce(0.75), about 0.027.
    return 1.0f - out(1.0f - t);
}
// Runs the in form at double speed and half height, then the out form likewise. The halves meet at
// 0.5 because out(0) is 0. For the bounce, t = 0.75 gives (1 + outBounce(0.5)) / 2, about 0.883.
float mirroredInOut(float (*out)(float), float t) {
    return t < 0.5f ? (1.0f - out(1.0f - 2.0f * t)) * 0.5f : (1.0f + out(2.0f * t - 1.0f)) * 0.5f;
}

float polynomial(Ease curve, float t) {
    // Zero at the end and negative before it, so the out forms add odd powers to 1 and subtract
    // even ones.
    const float u = t - 1.0f;
    switch (curve) {
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return u * u * u + 1.0f;
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // Equals 2u, so the line below is 4u³ + 1. At t = 0.75, u is -0.25 and v is -0.5,
            // giving 0.9375.
            const float v = 2.0f * t - 2.0f;
            return u * v * v + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - u * u * u * u;
        case Ease::InOutQuart:
            // The factor 8 makes each half reach 0.5 in the middle: 8 * 0.5^4 = 0.5. The fifth
            // power needs 16 for the same reason.
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return u * u * u * u * u + 1.0f;
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * t * t * t * t * t : 16.0f * u * u * u * u * u + 1.0f;
        // Linear has no case of its own and is answered here.
        default:
            return t;
    }
}

float trigonometric(Ease curve, float t) {
    switch (curve) {
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -(std::cos(kPiF * t) - 1.0f) * 0.5f;
        case Ease::InExpo:
            // The power alone would start at 2^-10, about 0.001, so the end point is returned
            // exactly. OutExpo does the same at 1.
            return t == 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f || t == 1.0f) return t;
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc:
            // Beyond 1 the root would be taken of a negative number and give NaN, so the circle
            // curves rely on a clamped t.
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc: {
            const float v = t < 0.5f ? 2.0f * t : -2.0f * t + 2.0f;
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - v * v)) * 0.5f
                            : (std::sqrt(1.0f - v * v) + 1.0f) * 0.5f;
        }
        default:
            return t;
    }
}

float overshooting(Ease curve, float t) {
    const float u = t - 1.0f;
    switch (curve) {
        case Ease::InBack:
            // The subtracted square pulls the curve below 0 at first: at t = 0.5 it is about
            // -0.088.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        case Ease::InOutBack: {
            const float v = 2.0f * t;
            const float w = 2.0f * t - 2.0f;
            return t < 0.5f ? v * v * ((kBackInOut + 1.0f) * v - kBackInOut) * 0.5f
                            : (w * w * ((kBackInOut + 1.0f) * w + kBackInOut) + 2.0f) * 0.5f;
        }
        case Ease::InElastic:
            // The decaying power never quite reaches 0, so both ends are returned as they are to
            // keep them exact.
            if (t == 0.0f || t == 1.0f) return t;
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
        case Ease::OutElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
        case Ease::InOutElastic: {
            if (t == 0.0f || t == 1.0f) return t;
            // One wave serves both halves. At t = 0.5 the sine is -1, and either formula gives
            // 0.5.
            const float s = std::sin((20.0f * t - 11.125f) * kElasticInOut);
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) * 0.5f
                            : std::exp2(-20.0f * t + 10.0f) * s * 0.5f + 1.0f;
        }
        case Ease::InBounce:
            return mirroredIn(outBounce, t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return mirroredInOut(outBounce, t);
        case Ease::InSpring:
            return mirroredIn(outSpring, t);
        case Ease::OutSpring:
            return outSpring(t);
        case Ease::InOutSpring:
            return mirroredInOut(outSpring, t);
        default:
            return t;
    }
}

// Indexed by the value of Ease, so the order must follow the enum. A list that is too short still
// compiles and leaves empty names at its end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "linear",          "easeInQuad",     "easeOutQuad",      "easeInOutQuad",   "easeInCubic",
    "easeOutCubic",    "easeInOutCubic", "easeInQuart",      "easeOutQuart",    "easeInOutQuart",
    "easeInQuint",     "easeOutQuint",   "easeInOutQuint",   "easeInSine",      "easeOutSine",
    "easeInOutSine",   "easeInExpo",     "easeOutExpo",      "easeInOutExpo",   "easeInCirc",
    "easeOutCirc",     "easeInOutCirc",  "easeInBack",       "easeOutBack",     "easeInOutBack",
    "easeInElastic",   "easeOutElastic", "easeInOutElastic", "easeInBounce",    "easeOutBounce",
    "easeInOutBounce", "easeInSpring",   "easeOutSpring",    "easeInOutSpring",
};

// Lower case without separators or the "ease" prefix: "inoutquint".
std::string folded(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == '-' || c == '_' || c == ' ') continue;
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    // A bare "ease" is kept whole, so it does not shrink to an empty key; it matches no curve.
    if (out.starts_with("ease") && out.size() > 4) out.erase(0, 4);
    return out;
}

}  // namespace

// Compares enum positions: up to InOutQuint, then up to InOutCirc, then the rest. A new curve must
// be placed inside the range of the function that computes it.
float ease(Ease curve, float t) {
    if (curve <= Ease::InOutQuint) return polynomial(curve, t);
    if (curve <= Ease::InOutCirc) return trigonometric(curve, t);
    return overshooting(curve, t);
}

std::optional<Ease> easeByName(std::string_view name) {
    const std::string key = folded(name);
    // Not a name in the table, so it needs its own test before the search.
    if (key == "spring") return Ease::OutSpring;
    for (int i = 0; i < kEaseCount; ++i)
        if (folded(kNames[i]) == key) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view easeName(Ease curve) {
    // A value outside the enum is reported as "linear" instead of reading past the table.
    const auto i = static_cast<std::size_t>(curve);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

}  // namespace engine
