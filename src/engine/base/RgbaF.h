#pragma once

#include "engine/base/Rgba8.h"

namespace engine {

// A colour with red, green, blue and alpha components from 0 to 1.
struct RgbaF {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr RgbaF() = default;
    constexpr RgbaF(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    // The same colour with 8-bit components (each rounded to the nearest step, clamped to 0-255).
    Rgba8 toRgba8() const {
        return {toByte(r), toByte(g), toByte(b), toByte(a)};
    }

    constexpr bool operator==(const RgbaF& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }

private:
    static uint8_t toByte(float v) {
        const float s = v * 255.0f + 0.5f;
        return static_cast<uint8_t>(s <= 0.0f ? 0.0f : (s >= 255.0f ? 255.0f : s));
    }
};

} // namespace engine
