/*
 * Holds the constant-opacity blends to SDL's software renderer, bit for bit. Each comparison
 * builds two frames with identical starting noise, lets SDL draw into one and ConstantBlend into
 * the other, then copies out both buffers and counts the pixels that differ. The frames' rows
 * carry padding, which is compared too, so writing past a row's end is noticed. A last test covers
 * which formats are accepted.
 */
#include "engine/render/ConstantBlend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using engine::ConstantBlend;

namespace {

// An odd size, so that rows end in the middle of any vector the blend works in, with a
// frame pitch wider than its rows.
constexpr int kW = 61, kH = 37, kFramePitch = (kW + 3) * 4;

// The same seed gives the same pixels on every call, which is what lets two frames start out
// equal. The orBits are set in each pixel: 0xff000000 makes it opaque in both ARGB8888 and
// ABGR8888, where alpha is the top byte.
std::vector<uint32_t> noise(unsigned seed, uint32_t orBits, size_t count) {
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(count);
    for (uint32_t& p : pixels)
        p = static_cast<uint32_t>(random()) | orBits;
    return pixels;
}

// Plain handles without a destructor: each frame has to be passed to release once, and a copy
// refers to the same surface.
struct Frame {
    SDL_Surface* surface;
    SDL_Renderer* sdl;
};

// A frame of the format over noise, drawn by SDL's software renderer.
Frame noiseFrame(uint32_t format) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, kW, kH, 32, kFramePitch, format);
    surface->pixels = SDL_malloc(static_cast<size_t>(kFramePitch) * kH);
    // SDL marks a surface made from given pixels as not owning them. Clearing the mark hands the
    // buffer to SDL_FreeSurface, which is why it must come from SDL_malloc.
    surface->flags &= ~SDL_PREALLOC;
    // Fills the padding as well: 256 / 4 = 64 pixels a row, 2368 for 37 rows.
    const std::vector<uint32_t> start = noise(5, 0, static_cast<size_t>(kFramePitch / 4) * kH);
    SDL_memcpy(surface->pixels, start.data(), start.size() * 4);
    return Frame{surface, SDL_CreateSoftwareRenderer(surface)};
}

std::vector<uint32_t> pixelsOf(const Frame& frame) {
    const uint32_t* p = static_cast<const uint32_t*>(frame.surface->pixels);
    return std::vector<uint32_t>(p, p + (kFramePitch / 4) * kH);
}

void release(Frame& frame) {
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(frame.sdl);
    SDL_FreeSurface(frame.surface);
}

const uint32_t kFrameFormats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888};
// Both ends with their neighbours, and both sides of the middle, where rounding is most likely to
// differ.
const uint8_t kAlphas[] = {0, 1, 77, 127, 128, 200, 254, 255};

// Every bit of every pixel, the unused byte of RGB888 included, as SDL's own blended copy of
// an opaque picture with the same opacity leaves it.
TEST(ConstantBlend, AnOpaquePictureBlendsToExactlySdlsPixels) {
    for (const uint32_t frameFormat : kFrameFormats)
        for (const uint32_t pictureFormat : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888})
            for (const uint8_t alpha : kAlphas) {
                SCOPED_TRACE(std::string(SDL_GetPixelFormatName(frameFormat)) + " under " +
                             SDL_GetPixelFormatName(pictureFormat) + " at " + std::to_string(alpha));
                const std::vector<uint32_t> picture = noise(9, 0xff000000u, static_cast<size_t>(kW) * kH);
                Frame bySdl = noiseFrame(frameFormat);
                SDL_Texture* texture =
                    SDL_CreateTexture(bySdl.sdl, pictureFormat, SDL_TEXTUREACCESS_STATIC, kW, kH);
                SDL_UpdateTexture(texture, nullptr, picture.data(), kW * 4);
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                // The picture's own alpha is 255 throughout, so the modulation alone sets the
                // opacity: 255 * 77 / 255 = 77.
                SDL_SetTextureAlphaMod(texture, alpha);
                // Source and target are both 61 by 37, so the copy is not scaled and pixels
                // correspond one to one.
                SDL_RenderCopy(bySdl.sdl, texture, nullptr, nullptr);
                // SDL may queue drawing commands; the surface's pixels can be read directly only
                // once they have been carried out.
                SDL_RenderFlush(bySdl.sdl);
                SDL_DestroyTexture(texture);

                Frame ours = noiseFrame(frameFormat);
                ConstantBlend::blendPicture(picture.data(), kW * 4, pictureFormat, ours.surface->pixels,
                                            kFramePitch, frameFormat, kW, kH, alpha);
                const std::vector<uint32_t> expected = pixelsOf(bySdl), got = pixelsOf(ours);
                // Counting first gives one failure with a total instead of up to 2257 separate
                // ones.
                int differing = 0;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x)
                        differing += expected[y * (kFramePitch / 4) + x] != got[y * (kFramePitch / 4) + x];
                EXPECT_EQ(differing, 0);
                // Past the end of each row the frame is left alone.
                for (int y = 0; y < kH; ++y)
                    EXPECT_EQ(got[y * (kFramePitch / 4) + kW], expected[y * (kFramePitch / 4) + kW]);
                release(bySdl);
                release(ours);
            }
}

// A colour with an opacity (a dim layer) over the frame, as SDL's blended fill leaves it.
TEST(ConstantBlend, AColourBlendsToExactlySdlsFill) {
    // The fourth value is not read; the opacity comes from kAlphas.
    const SDL_Color colours[] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {10, 200, 99, 0}, {255, 0, 128, 0}};
    for (const uint32_t frameFormat : kFrameFormats)
        for (const SDL_Color& c : colours)
            for (const uint8_t alpha : kAlphas) {
                SCOPED_TRACE(std::string(SDL_GetPixelFormatName(frameFormat)) + " colour " + std::to_string(c.r) +
                             "," + std::to_string(c.g) + "," + std::to_string(c.b) + " at " + std::to_string(alpha));
                Frame bySdl = noiseFrame(frameFormat);
                // A renderer's draw blend mode starts as none, with which the fill would overwrite
                // the frame whatever its alpha.
                SDL_SetRenderDrawBlendMode(bySdl.sdl, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(bySdl.sdl, c.r, c.g, c.b, alpha);
                SDL_RenderFillRect(bySdl.sdl, nullptr);
                SDL_RenderFlush(bySdl.sdl);

                Frame ours = noiseFrame(frameFormat);
                ConstantBlend::blendColour(ours.surface->pixels, kFramePitch, frameFormat, kW, kH, c.r, c.g, c.b,
                                           alpha);
                const std::vector<uint32_t> expected = pixelsOf(bySdl), got = pixelsOf(ours);
                int differing = 0;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x <= kW; ++x)
                        differing += expected[y * (kFramePitch / 4) + x] != got[y * (kFramePitch / 4) + x];
                EXPECT_EQ(differing, 0);
                release(bySdl);
                release(ours);
            }
}

TEST(ConstantBlend, FormatsItCannotMatchAreRefused) {
    // The accepted pair shares its frame format with the refused one below, so that refusal is
    // down to the picture's format, which keeps alpha in the lowest byte.
    EXPECT_TRUE(ConstantBlend::picturesIn(SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888));
    EXPECT_FALSE(ConstantBlend::picturesIn(SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_RGB888));
    EXPECT_FALSE(ConstantBlend::framesIn(SDL_PIXELFORMAT_RGB565));
    // BGR888 has 32-bit pixels like RGB888 but with red and blue exchanged, so pixel size alone
    // must not decide.
    EXPECT_FALSE(ConstantBlend::framesIn(SDL_PIXELFORMAT_BGR888));
}

} // namespace
