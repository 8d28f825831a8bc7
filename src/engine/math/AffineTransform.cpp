/*
 * Builds, combines and inverts 2D affine maps, in which (a, b) and (c, d) are the images of the
 * unit axes and (tx, ty) that of the origin. The factories start from the identity and set only
 * what differs, and each operation returns a new value.
 */
#include "engine/math/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

AffineTransform AffineTransform::translation(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

AffineTransform AffineTransform::scaling(float sx, float sy) {
    AffineTransform t;
    t.a = sx;
    t.d = sy;
    return t;
}

AffineTransform AffineTransform::rotation(float degrees) {
    const double r = degrees * M_PI / 180.0;
    const float cs = static_cast<float>(std::cos(r));
    const float sn = static_cast<float>(std::sin(r));
    AffineTransform t;
    // At 90 degrees b is 1 and c is -1, so (1, 0) lands on (0, 1).
    t.a = cs;
    t.b = sn;
    t.c = -sn;
    t.d = cs;
    return t;
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                       apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    // Rotation can make any corner the extreme one: the unit square turned by 45 degrees spans
    // about -0.71 to 0.71 in x and 0 to 1.41 in y.
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::inverted(bool* ok) const {
    const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
    // Only an exactly zero or non-finite determinant is refused; a tiny one still yields an
    // inverse with huge components.
    if (det == 0.0 || !std::isfinite(det)) {
        if (ok)
            *ok = false;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    if (ok)
        *ok = true;
    const double inv = 1.0 / det;
    AffineTransform t;
    t.a = static_cast<float>(d * inv);
    t.b = static_cast<float>(-b * inv);
    t.c = static_cast<float>(-c * inv);
    t.d = static_cast<float>(a * inv);
    // Undoes the translation through the inverted linear part: scale 2 with tx 6 gives -12 / 4 =
    // -3.
    t.tx = static_cast<float>((c * static_cast<double>(ty) - d * static_cast<double>(tx)) * inv);
    t.ty = static_cast<float>((b * static_cast<double>(tx) - a * static_cast<double>(ty)) * inv);
    return t;
}

AffineTransform AffineTransform::operator*(const AffineTransform& in) const {
    AffineTransform t;
    t.a = a * in.a + c * in.b;
    t.b = b * in.a + d * in.b;
    t.c = a * in.c + c * in.d;
    t.d = b * in.c + d * in.d;
    // The inner offset passes through the outer linear part, so order matters: scaling by 2 after
    // moving by 3 gives tx 6, the reverse gives 3.
    t.tx = a * in.tx + c * in.ty + tx;
    t.ty = b * in.tx + d * in.ty + ty;
    return t;
}

} // namespace engine
