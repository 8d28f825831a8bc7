#pragma once

#include <cstdint>

namespace engine {

// A colour with 8-bit red, green, blue and alpha components.
struct Rgba8 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Rgba8() = default;
    constexpr Rgba8(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr bool operator==(const Rgba8& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Rgba8& o) const { return !(*this == o); }
};

} // namespace engine
