#pragma once

#include <cstdint>

namespace engine {

// An opaque colour with 8-bit red, green and blue components.
struct Rgb8 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Rgb8() = default;
    constexpr Rgb8(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}

    constexpr bool operator==(const Rgb8& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Rgb8& o) const { return !(*this == o); }

    static constexpr Rgb8 white() { return {255, 255, 255}; }
    static constexpr Rgb8 black() { return {0, 0, 0}; }
};

} // namespace engine
