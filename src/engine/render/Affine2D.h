#pragma once

namespace engine {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// Composition reads right to left, as with matrices: (p * q) applies q first, then p.
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    // The identity transform.
    static constexpr Affine2D identity() { return Affine2D(); }

    // A translation by (x, y).
    static constexpr Affine2D translation(float x, float y) {
        Affine2D t;
        t.tx = x;
        t.ty = y;
        return t;
    }

    // A scale by (sx, sy) about the origin.
    static constexpr Affine2D scaling(float sx, float sy) {
        Affine2D t;
        t.a = sx;
        t.d = sy;
        return t;
    }

    // The transform that applies o first and then this one.
    constexpr Affine2D operator*(const Affine2D& o) const {
        Affine2D r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }

    // Applies the transform to the point (x, y); results go to (outX, outY).
    constexpr void apply(float x, float y, float& outX, float& outY) const {
        outX = a * x + c * y + tx;
        outY = b * x + d * y + ty;
    }

    // The inverse transform; the identity when this one is singular.
    Affine2D inverse() const {
        const float det = a * d - b * c;
        if (det == 0.0f)
            return Affine2D();
        Affine2D r;
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        r.tx = (c * ty - d * tx) / det;
        r.ty = (b * tx - a * ty) / det;
        return r;
    }
};

} // namespace engine
