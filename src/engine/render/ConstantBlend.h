#pragma once

#include <cstdint>

namespace engine {

// Blends with one opacity over the pixels of a frame on the CPU, with exactly the arithmetic of
// SDL's software renderer for its blended copies and fills (each channel
// c * a / 255 + d * (255 - a) / 255, every division rounded down), so a frame looks the same
// pixel for pixel whichever draws it; written for the compiler to vectorise, several times
// faster than SDL's blit of one pixel at a time. Used where a whole picture fades over the
// screen (the splash over the table) and for dim layers.
//
// Pixels are 32 bits in SDL's packed formats; the frame is SDL_PIXELFORMAT_RGB888 (no alpha) or
// SDL_PIXELFORMAT_ARGB8888, the picture SDL_PIXELFORMAT_ARGB8888 or SDL_PIXELFORMAT_ABGR8888.
class ConstantBlend {
public:
    // Whether a frame of this format can be blended over (an SDL pixel format).
    static bool framesIn(uint32_t frameFormat);
    // Whether an opaque picture of this format can be blended over a frame of that format.
    static bool picturesIn(uint32_t pictureFormat, uint32_t frameFormat);

    // Blends width x height pixels of an opaque picture (every alpha 255), with opacity alpha,
    // over the frame's pixels. Pitches are in bytes.
    static void blendPicture(const void* picture, int picturePitch, uint32_t pictureFormat, void* frame,
                             int framePitch, uint32_t frameFormat, int width, int height, uint8_t alpha);

    // Blends a colour with opacity alpha over width x height pixels of the frame.
    static void blendColour(void* frame, int framePitch, uint32_t frameFormat, int width, int height, uint8_t r,
                            uint8_t g, uint8_t b, uint8_t alpha);
};

} // namespace engine
