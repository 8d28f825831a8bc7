#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine {

// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// The product outer * inner applies inner first, then outer.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // The map that leaves every point where it is.
    static constexpr AffineTransform identity() { return {}; }

    // A pure translation by (x, y).
    static AffineTransform translation(float x, float y);

    // A pure scale about the origin.
    static AffineTransform scaling(float sx, float sy);

    // A counter-clockwise rotation about the origin, in degrees.
    static AffineTransform rotation(float degrees);

    // The image of point p.
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // The image of offset v (the translation is ignored).
    Vec2 applyToVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // The axis-aligned box around the image of r.
    Rect applyToRect(const Rect& r) const;

    // The determinant of the linear part; 0 when the map flattens the plane.
    float determinant() const { return a * d - b * c; }

    // The inverse map. When the map is singular, ok (if given) is set false and every component
    // of the result is NaN, so that any point mapped through it compares unequal to everything.
    AffineTransform inverted(bool* ok = nullptr) const;

    // The map that applies inner first, then this one.
    AffineTransform operator*(const AffineTransform& inner) const;
};

} // namespace engine
