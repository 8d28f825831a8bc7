#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Decodes JPEG pictures with libjpeg, straight into the caller's rows: it can shrink the picture
// by 1/2, 1/4 or 1/8 while decoding (a 50-megapixel photo then never exists at full size in
// memory) and holds the decoder's working memory to a cap.
class JpegDecoder {
public:
    // The most working memory the decoder may take (the whole-picture buffer of a progressive
    // JPEG is the large part): enough for a progressive 30-megapixel photo. Baseline JPEGs,
    // which cameras write, need little whatever their size.
    static constexpr long kMaxWorkingMemory = 96L << 20;

    // The length of a side of the picture shrunk by 1/denominator, as decode() makes it.
    static int shrunk(int side, int denominator) { return (side + denominator - 1) / denominator; }

    // Decodes a JPEG shrunk by 1/denominator (1, 2, 4 or 8) into height rows of pitch bytes,
    // each starting with width pixels of 8-bit R, G, B, A (A always 255). False for bytes that
    // are no JPEG of exactly that size once shrunk, that do not decode, or a decoder that would
    // need more than kMaxWorkingMemory; rows already written are then undefined.
    static bool decode(const unsigned char* data, std::size_t size, int denominator, int width, int height,
                       std::uint8_t* pixels, std::size_t pitch);

private:
    JpegDecoder() = delete;
};

} // namespace engine
