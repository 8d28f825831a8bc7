#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Decodes JPEG pictures with libjpeg itself rather than through SDL_image, for what SDL_image
// cannot do: shrink the picture by 1/2, 1/4 or 1/8 while decoding (a 50-megapixel photo then
// never exists at full size in memory) and hold the decoder's working memory to a cap.
class JpegDecoder {
public:
    // The most working memory the decoder may take (the whole-picture buffer of a progressive
    // JPEG is the large part): enough for a progressive 30-megapixel photo. Baseline JPEGs,
    // which cameras write, need little whatever their size.
    static constexpr long kMaxWorkingMemory = 96L << 20;

    // Decodes a JPEG shrunk by 1/denominator (1, 2, 4 or 8) into rgba: width x height pixels of
    // 8-bit R, G, B, A (A always 255), rows top to bottom. False, leaving the outputs empty,
    // for bytes that do not decode, a decoder that would need more than kMaxWorkingMemory, or
    // too little memory for the pixels.
    static bool decode(const unsigned char* data, std::size_t size, int denominator, int& width, int& height,
                       std::vector<std::uint8_t>& rgba);

private:
    JpegDecoder() = delete;
};

} // namespace engine
