/*
 * Plain float pairs combined component by component, with distance() taken as the length() of the
 * difference, so both rest on one square root.
 */
#pragma once

#include <cmath>

namespace engine {

// A point or offset in the plane, in design units.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // s must not be zero: under IEEE floats (3, 0) / 0 gives (infinity, NaN).
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    // Exact, without tolerance, so differently rounded results compare unequal, and a NaN
    // component makes a vector unequal even to itself.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    // Length of the vector.
    float length() const { return std::sqrt(x * x + y * y); }

    // Distance to another point.
    float distance(const Vec2& o) const { return (*this - o).length(); }
};

} // namespace engine
