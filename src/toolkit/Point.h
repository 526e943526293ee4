/*
 * Holds whole-number grid positions with their arithmetic, and a float interval that can be
 * sampled at random. Points are plain values: the direction methods return a neighbour and leave
 * the original alone. Conversions from engine vectors are explicit because they lose the fraction.
 */
#pragma once
// An integer grid coordinate. West is +x and east is -x here, and Left and Right follow it.
#include <cmath>
#include <string>

#include "platform/core/Math.h"

namespace Orvik {

struct Point {
    int x = 0;
    int y = 0;

    constexpr Point() = default;
    constexpr Point(int px, int py) : x(px), y(py) {}
    // Floors before the cast, because a cast alone rounds towards zero: -0.5 belongs to cell -1,
    // not 0.
    explicit Point(engine::Vec2 v)
        : x(static_cast<int>(std::floor(v.x))), y(static_cast<int>(std::floor(v.y))) {}
    // The z part is dropped, and converting back gives z = 0.
    explicit Point(engine::Vec3 v)
        : x(static_cast<int>(std::floor(v.x))), y(static_cast<int>(std::floor(v.y))) {}

    static const Point zero, one, north, south, west, east;

    Point Up() const;
    Point Down() const;
    Point Left() const;
    Point Right() const;

    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(int k) const { return {x * k, y * k}; }
    constexpr bool operator==(const Point&) const = default;

    // Equal points hash equally, but (3,5) and (5,3) share the value 6, and every point with x
    // equal to y gives 0.
    int GetHashCode() const { return x ^ y; }
    std::string ToString() const;  // "[3,-2]"
    explicit operator engine::Vec2() const {
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    explicit operator engine::Vec3() const {
        return {static_cast<float>(x), static_cast<float>(y), 0.0f};
    }
};

// Defined out here because Point is still incomplete inside its own body.
inline const Point Point::zero{0, 0};
inline const Point Point::one{1, 1};
inline const Point Point::north{0, 1};
inline const Point Point::south{0, -1};
inline const Point Point::west{1, 0};
inline const Point Point::east{-1, 0};

inline Point Point::Up() const {
    return *this + north;
}
inline Point Point::Down() const {
    return *this + south;
}
inline Point Point::Left() const {
    return *this + west;
}
inline Point Point::Right() const {
    return *this + east;
}

// A float interval set in the scene.
struct Range {
    float min = 0.0f;
    float max = 0.0f;
    float Length() const { return max - min; }
    // Both ends possible.
    float RandomValue() const;
};

}  // namespace Orvik
