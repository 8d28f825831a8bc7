#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Decodes the first picture of a GIF, as a still picture: the frames after it are never looked
// at, and the picture is drawn onto a canvas whose size is known before any pixel is decoded
// (the logical screen, widened to the first frame where that reaches beyond it). Whatever the
// data holds, the decoder writes only inside that canvas and takes no memory of its own beyond
// a few kilobytes, so a file cannot make it decode a hidden frame of any size.
class GifDecoder {
public:
    // The canvas of a GIF: the size decode() will fill. False when data is no GIF or holds no
    // complete image descriptor before its first unknown block (such a file has no picture).
    static bool canvasSize(const unsigned char* data, std::size_t size, std::int64_t& width,
                           std::int64_t& height);

    // Decodes the first frame onto a canvas of width x height (which must be canvasSize's):
    // height rows of pitch bytes, each starting with width pixels of 8-bit R, G, B, A. Pixels the
    // frame does not cover, and its transparent ones, are left fully transparent. False when
    // the sizes disagree or the frame has no image data at all; a frame whose data ends early
    // keeps what was decoded, as picture viewers show it.
    static bool decode(const unsigned char* data, std::size_t size, int width, int height,
                       std::uint8_t* pixels, std::size_t pitch);

private:
    GifDecoder() = delete;
};

} // namespace engine
