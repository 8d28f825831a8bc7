#pragma once

namespace engine {

// A colour with red, green, blue and alpha components, each from 0 to 1.
struct Rgba {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    // Opaque white.
    constexpr Rgba() = default;

    // A colour from its four components (alpha defaults to opaque).
    constexpr Rgba(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    // A colour from 0-255 components, as pictures and layout files give them.
    static constexpr Rgba fromBytes(int red, int green, int blue, int alpha = 255) {
        return Rgba(red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f);
    }

    // Component-wise product, used to modulate one colour by another.
    constexpr Rgba operator*(const Rgba& o) const { return Rgba(r * o.r, g * o.g, b * o.b, a * o.a); }

    constexpr bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Rgba& o) const { return !(*this == o); }
};

} // namespace engine
