#pragma once

#include "engine/base/Color4B.h"

namespace engine {

// A colour with red, green, blue and alpha components from 0 to 1.
struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    // The same colour with 8-bit components (each rounded to the nearest step, clamped to 0-255).
    Color4B toColor4B() const {
        return {toByte(r), toByte(g), toByte(b), toByte(a)};
    }

    constexpr bool operator==(const Color4F& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }

private:
    static uint8_t toByte(float v) {
        const float s = v * 255.0f + 0.5f;
        return static_cast<uint8_t>(s <= 0.0f ? 0.0f : (s >= 255.0f ? 255.0f : s));
    }
};

} // namespace engine
