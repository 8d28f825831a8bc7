#pragma once

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle given by its lower-left corner and its size (y grows upwards).
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float minY() const { return origin.y; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    constexpr float maxY() const { return origin.y + size.height; }

    // Whether p lies inside or on the border of the rectangle.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }

    // Whether the rectangle covers no area.
    constexpr bool isEmpty() const { return !(size.width > 0 && size.height > 0); }

    // Whether o lies wholly inside the rectangle (or on its border).
    constexpr bool containsRect(const Rect& o) const {
        return o.minX() >= minX() && o.maxX() <= maxX() && o.minY() >= minY() && o.maxY() <= maxY();
    }

    // Whether the two rectangles share some area.
    constexpr bool intersects(const Rect& o) const {
        return minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
    }

    // The smallest rectangle holding both.
    Rect unionWith(const Rect& o) const {
        const float x0 = minX() < o.minX() ? minX() : o.minX();
        const float y0 = minY() < o.minY() ? minY() : o.minY();
        const float x1 = maxX() > o.maxX() ? maxX() : o.maxX();
        const float y1 = maxY() > o.maxY() ? maxY() : o.maxY();
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }

    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

} // namespace engine
