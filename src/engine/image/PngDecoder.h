#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Decodes PNG pictures with libpng, straight into the caller's rows as 8-bit R, G, B, A: no
// copy of the picture is made on the way, and libpng itself refuses a picture of another size
// than the one the caller allows for.
class PngDecoder {
public:
    // Decodes a PNG of exactly width x height into height rows of pitch bytes. False for
    // bytes that are no PNG of that size or do not decode; rows already written are then
    // undefined.
    static bool decode(const unsigned char* data, std::size_t size, int width, int height, std::uint8_t* pixels,
                       std::size_t pitch);

private:
    PngDecoder() = delete;
};

} // namespace engine
