#pragma once
// Small value types and helpers of the engine layer. Everything the game computes is 32-bit float.
#include <cmath>
#include <cstdint>

#include "platform/core/FloatChars.h"

namespace engine {

constexpr float kPi = 3.1415927f;
constexpr float kDeg2Rad = 0.017453292f;
constexpr float kRad2Deg = 57.29578f;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    static float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    static float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

// Colour as four floats in 0..1.
struct Rgba {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    constexpr bool operator==(const Rgba&) const = default;
};

// 8-bit colour, used only where the game asks for one.
struct Color32 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    constexpr bool operator==(const Color32&) const = default;
};

// Axis-aligned rectangle: corner (x, y) with the smallest coordinates, then the extent.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    static constexpr Rect fromMinMax(Vec2 lo, Vec2 hi) {
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // The overlap; empty (zero size) when there is none.
    constexpr Rect intersect(const Rect& o) const {
        const float lx = x > o.x ? x : o.x, ly = y > o.y ? y : o.y;
        const float hx = xMax() < o.xMax() ? xMax() : o.xMax();
        const float hy = yMax() < o.yMax() ? yMax() : o.yMax();
        return {lx, ly, hx > lx ? hx - lx : 0.0f, hy > ly ? hy - ly : 0.0f};
    }
    constexpr bool operator==(const Rect&) const = default;
};

constexpr float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}
constexpr int clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Unclamped-t lerps are rare in the game; the default clamps like the engines it was written for.
constexpr float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
constexpr float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}
constexpr Rgba lerp(Rgba a, Rgba b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
// Where t lies between a and b, clamped to 0..1.
constexpr float inverseLerp(float a, float b, float v) {
    return a != b ? clamp01((v - a) / (b - a)) : 0.0f;
}

// One step of a critically damped spring from current towards target (float or Vec3), with the
// smoothing time T in seconds: omega = 2 / T, and k = 1 / (1 + x + 0.48 x^2 + 0.235 x^3)
// approximates exp(-x) for x = omega dt. What counts as overshooting is the caller's.
template <class T>
constexpr T springStep(T current, T target, T& velocity, float smoothTime, float dt) {
    smoothTime = 0.0001f < smoothTime ? smoothTime : 0.0001f;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const T change = current - target;
    const T temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * k;
    return target + (change + temp) * k;
}

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline float roundHalfEven(float v) {
    return std::nearbyint(v);
}  // default FE_TONEAREST
inline int roundHalfEvenToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}

// The decimal a float was written as, in double precision: 0.1f gives 0.1, not 0.10000000149.
// Deadlines built from game seconds use it so that a wait of 0.1 s ends on the frame at 0.1 s.
inline double toDecimalDouble(float v) {
    char buf[32];
    const char* written = floatToChars(buf, buf + sizeof buf, v);
    double d = static_cast<double>(v);
    floatFromChars(buf, written, d);  // locale-independent, unlike strtod
    return d;
}

constexpr float degToRad(float degrees) {
    return degrees * kDeg2Rad;
}
constexpr float radToDeg(float radians) {
    return radians * kRad2Deg;
}

// Rotation of v about the origin by an angle in degrees, counter-clockwise for positive angles.
inline Vec2 rotateDegrees(Vec2 v, float degrees) {
    if (degrees == 0.0f) return v;  // the common case: track objects are never turned
    const float r = degToRad(degrees);
    const float s = std::sin(r);
    const float c = std::cos(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace engine
