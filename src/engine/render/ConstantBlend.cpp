#include "engine/render/ConstantBlend.h"

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace engine {

namespace {

// x * y / 255 rounded down, for x, y up to 255, without a division (the sum stays in 16 bits).
inline uint16_t productBy255(uint16_t product) {
    return static_cast<uint16_t>((product + 1 + (product >> 8)) >> 8);
}

// Every byte of a row (all four channels of each pixel alike): c * a / 255 + d * (255 - a) / 255.
void blendBytes(const uint8_t* __restrict picture, uint8_t* __restrict frame, size_t count, uint16_t alpha) {
    const uint16_t rest = static_cast<uint16_t>(255 - alpha);
    for (size_t i = 0; i < count; ++i)
        frame[i] = static_cast<uint8_t>(productBy255(static_cast<uint16_t>(picture[i] * alpha)) +
                                        productBy255(static_cast<uint16_t>(frame[i] * rest)));
}

// Every byte of a row: d * (255 - a) / 255.
void dimBytes(uint8_t* __restrict frame, size_t count, uint16_t rest) {
    for (size_t i = 0; i < count; ++i)
        frame[i] = static_cast<uint8_t>(productBy255(static_cast<uint16_t>(frame[i] * rest)));
}

// Pixels of ABGR8888 with red and blue swapped: ARGB8888.
void swapRedAndBlue(const uint32_t* __restrict from, uint32_t* __restrict to, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t p = from[i];
        to[i] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    }
}

// Adds a premultiplied colour to every pixel (no channel carries: each sum stays within 255)
// and keeps only the bits the frame's format has (RGB888 holds zero in its unused byte).
void addColour(uint32_t* __restrict row, int count, uint32_t colour, uint32_t kept) {
    for (int i = 0; i < count; ++i)
        row[i] = (row[i] + colour) & kept;
}

// The bits of a frame pixel SDL writes: RGB888 leaves its unused top byte zero.
uint32_t keptBits(uint32_t frameFormat) {
    return frameFormat == SDL_PIXELFORMAT_RGB888 ? 0x00ffffffu : 0xffffffffu;
}

uint8_t* rowOf(void* pixels, int pitch, int y) {
    return static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(pitch) * y;
}

} // namespace

bool ConstantBlend::framesIn(uint32_t frameFormat) {
    return frameFormat == SDL_PIXELFORMAT_RGB888 || frameFormat == SDL_PIXELFORMAT_ARGB8888;
}

bool ConstantBlend::picturesIn(uint32_t pictureFormat, uint32_t frameFormat) {
    return framesIn(frameFormat) &&
           (pictureFormat == SDL_PIXELFORMAT_ARGB8888 || pictureFormat == SDL_PIXELFORMAT_ABGR8888);
}

void ConstantBlend::blendPicture(const void* picture, int picturePitch, uint32_t pictureFormat, void* frame,
                                 int framePitch, uint32_t frameFormat, int width, int height, uint8_t alpha) {
    if (width <= 0 || height <= 0 || !picturesIn(pictureFormat, frameFormat))
        return;
    // A picture with red and blue the other way round is turned a row at a time, so that the
    // blend works on bytes in the same order.
    const bool swapped = pictureFormat == SDL_PIXELFORMAT_ABGR8888;
    std::vector<uint32_t> turned(swapped ? static_cast<size_t>(width) : 0);
    // At full opacity SDL copies the picture, its alpha of 255 into RGB888's unused byte too.
    const uint32_t kept = alpha == 255 ? 0xffffffffu : keptBits(frameFormat);
    for (int y = 0; y < height; ++y) {
        const uint32_t* source =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture) + static_cast<ptrdiff_t>(picturePitch) * y);
        if (swapped) {
            swapRedAndBlue(source, turned.data(), width);
            source = turned.data();
        }
        uint8_t* row = rowOf(frame, framePitch, y);
        // The picture's alpha of 255 blends the frame's alpha channel as SDL does: a + d * (255 - a) / 255.
        blendBytes(reinterpret_cast<const uint8_t*>(source), row, static_cast<size_t>(width) * 4, alpha);
        if (kept != 0xffffffffu)
            addColour(reinterpret_cast<uint32_t*>(row), width, 0, kept);
    }
}

void ConstantBlend::blendColour(void* frame, int framePitch, uint32_t frameFormat, int width, int height, uint8_t r,
                                uint8_t g, uint8_t b, uint8_t alpha) {
    if (width <= 0 || height <= 0 || !framesIn(frameFormat))
        return;
    const auto premultiplied = [alpha](uint8_t c) {
        return static_cast<uint32_t>(productBy255(static_cast<uint16_t>(c * alpha)));
    };
    const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | (premultiplied(r) << 16) |
                            (premultiplied(g) << 8) | premultiplied(b);
    const uint32_t kept = keptBits(frameFormat);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = rowOf(frame, framePitch, y);
        dimBytes(row, static_cast<size_t>(width) * 4, static_cast<uint16_t>(255 - alpha));
        addColour(reinterpret_cast<uint32_t*>(row), width, colour, kept);
    }
}

} // namespace engine
