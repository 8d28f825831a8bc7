#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

using engine::AffineTransform;
using engine::Renderer;
using engine::RgbaF;

namespace {

// How many pixels two outputs of the same size disagree on.
int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int differing = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        differing += a[i] != b[i] ? 1 : 0;
    return differing + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

// An output surface filled with seeded noise, so that a blend shows in every bit.
SDL_Surface* noiseOutput(Uint32 format, int w, int h, unsigned seed) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    srand(seed);
    for (int i = 0; i < w * h; ++i)
        static_cast<uint32_t*>(out->pixels)[i] = static_cast<uint32_t>(rand());
    return out;
}

} // namespace

namespace {

// A card-like picture of 40 x 60 texels: transparent rounded corners, a soft half-transparent
// rim, and a middle of fully opaque texels of every colour.
constexpr int kWidth = 40, kHeight = 60;
// The opaque middle: inside the rim, between the rows the corners cut into.
const Renderer::PixelRect kOpaque{1, 5, 38, 50};

std::vector<uint32_t> cardTexels() {
    std::vector<uint32_t> texels(kWidth * kHeight);
    srand(7);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int dx = std::min(x, kWidth - 1 - x), dy = std::min(y, kHeight - 1 - y);
            uint32_t alpha = 255;
            if (dx < 5 && dy < 5 && (5 - dx) * (5 - dx) + (5 - dy) * (5 - dy) > 25)
                alpha = 0;
            else if (dx == 0 || dy == 0 || (dx < 5 && dy < 5))
                alpha = 96 + (x * 7 + y * 3) % 100;
            const uint32_t rgb = static_cast<uint32_t>(rand()) & 0xffffff;
            texels[y * kWidth + x] = alpha == 0 ? 0 : (alpha << 24) | rgb;
        }
    return texels;
}

struct Case {
    const char* name;
    Uint32 outputFormat;
    int x, y;
    // A clip area in output pixels (y down), or none when w is 0.
    SDL_Rect clip;
};

// The output after the card is drawn once over the same noise, its opaque middle named or not;
// only the colour channels, which are all a window shows.
std::vector<uint32_t> drawOnce(const Case& c, const Renderer::PixelRect* opaque) {
    constexpr int kOutW = 120, kOutH = 90;
    SDL_Surface* out = noiseOutput(c.outputFormat, kOutW, kOutH, 11);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(out);
    SDL_Texture* card = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
    const std::vector<uint32_t> texels = cardTexels();
    SDL_UpdateTexture(card, nullptr, texels.data(), kWidth * 4);
    SDL_SetTextureBlendMode(card, SDL_BLENDMODE_BLEND);
    {
        Renderer renderer(sdl);
        // Design units are output pixels, y up.
        if (c.clip.w > 0)
            renderer.pushClip(static_cast<float>(c.clip.x), static_cast<float>(kOutH - c.clip.y - c.clip.h),
                              static_cast<float>(c.clip.w), static_cast<float>(c.clip.h));
        renderer.drawPixels(card, kWidth, kHeight,
                            AffineTransform::translation(static_cast<float>(c.x), static_cast<float>(c.y)),
                            RgbaF(1.0f, 1.0f, 1.0f, 1.0f), opaque);
        SDL_RenderFlush(sdl);
    }
    std::vector<uint32_t> colours(kOutW * kOutH);
    for (int i = 0; i < kOutW * kOutH; ++i) {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(static_cast<uint32_t*>(out->pixels)[i], out->format, &r, &g, &b);
        colours[i] = (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    }
    SDL_DestroyTexture(card);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(out);
    return colours;
}

// The software renderer copies the opaque middle of a picture without blending and blends only
// its rim: what shows must be exactly the one blended copy, wherever the clip area cuts it.
TEST(RenderPixels, AnOpaqueMiddleCopiedUnblendedShowsExactlyTheBlendedCopy) {
    const Case cases[] = {
        {"window format, whole", SDL_PIXELFORMAT_RGB888, 30, 12, {0, 0, 0, 0}},
        {"with alpha, whole", SDL_PIXELFORMAT_ARGB8888, 30, 12, {0, 0, 0, 0}},
        {"clipped through the middle", SDL_PIXELFORMAT_RGB888, 30, 12, {33, 15, 40, 60}},
        {"clipped to a corner and the rim", SDL_PIXELFORMAT_RGB888, 30, 12, {25, 60, 12, 20}},
        {"clipped away", SDL_PIXELFORMAT_RGB888, 30, 12, {100, 0, 20, 10}},
        {"half off the left and top", SDL_PIXELFORMAT_RGB888, -17, -23, {0, 0, 0, 0}},
        {"half off the right and bottom", SDL_PIXELFORMAT_ARGB8888, 97, 61, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> blended = drawOnce(c, nullptr);
        const std::vector<uint32_t> split = drawOnce(c, &kOpaque);
        EXPECT_EQ(differingPixels(blended, split), 0);
    }
}

} // namespace

namespace {

struct FadeCase {
    const char* name;
    Uint32 outputFormat;
    // Where the picture lands and its size on the output (scaled from 50 x 40 texels).
    float x, y, w, h;
    float opacity;
    SDL_Rect clip;
};

// The output after an opaque picture is drawn scaled, at an opacity, over noise; with the
// output surface named the renderer blends it itself, without, SDL does.
std::vector<uint32_t> drawFading(const FadeCase& c, bool nameOutput) {
    constexpr int kOutW = 120, kOutH = 90, kPicW = 50, kPicH = 40;
    SDL_Surface* out = noiseOutput(c.outputFormat, kOutW, kOutH, 13);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(out);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kPicW, kPicH, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int i = 0; i < kPicW * kPicH; ++i)
        static_cast<uint32_t*>(picture->pixels)[i] = static_cast<uint32_t>(rand()) | 0xff000000u;
    std::vector<uint32_t> pixels;
    {
        engine::Texture texture(picture, "fading picture");
        Renderer renderer(sdl, nameOutput ? out : nullptr);
        if (c.clip.w > 0)
            renderer.pushClip(static_cast<float>(c.clip.x), static_cast<float>(kOutH - c.clip.y - c.clip.h),
                              static_cast<float>(c.clip.w), static_cast<float>(c.clip.h));
        // Design units are output pixels, y up; the quad's corner at (0, 0) is its bottom left.
        const AffineTransform place = AffineTransform::translation(c.x, kOutH - c.y - c.h);
        renderer.drawTexture(texture, place, c.w, c.h, RgbaF(1.0f, 1.0f, 1.0f, c.opacity));
        // Twice: the second draw comes from the scaled copy kept by the first.
        renderer.drawTexture(texture, place, c.w, c.h, RgbaF(1.0f, 1.0f, 1.0f, c.opacity));
        SDL_RenderFlush(sdl);
        const uint32_t* p = static_cast<const uint32_t*>(out->pixels);
        pixels.assign(p, p + kOutW * kOutH);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(out);
    return pixels;
}

// A splash fading over the table is blended by the renderer's own loop: every bit of the
// output must be what SDL's blit leaves, wherever the picture lies and the clip cuts it.
TEST(RenderPixels, AnOpaquePictureFadingLeavesExactlySdlsPixels) {
    const FadeCase cases[] = {
        {"window format, scaled up", SDL_PIXELFORMAT_RGB888, 10, 12, 80, 60, 0.5f, {0, 0, 0, 0}},
        {"with alpha, scaled down", SDL_PIXELFORMAT_ARGB8888, 7, 5, 33, 27, 0.3f, {0, 0, 0, 0}},
        {"nearly gone", SDL_PIXELFORMAT_RGB888, 10, 12, 80, 60, 0.01f, {0, 0, 0, 0}},
        {"nearly whole", SDL_PIXELFORMAT_ARGB8888, 10, 12, 80, 60, 0.99f, {0, 0, 0, 0}},
        {"clipped through the middle", SDL_PIXELFORMAT_RGB888, 10, 12, 80, 60, 0.6f, {33, 15, 40, 30}},
        {"clipped away", SDL_PIXELFORMAT_RGB888, 10, 12, 80, 60, 0.6f, {100, 80, 20, 10}},
        {"past every edge", SDL_PIXELFORMAT_RGB888, -30, -20, 180, 130, 0.45f, {0, 0, 0, 0}},
        {"half off the right and bottom", SDL_PIXELFORMAT_ARGB8888, 90, 70, 50, 40, 0.7f, {0, 0, 0, 0}},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> bySdl = drawFading(c, false);
        const std::vector<uint32_t> ours = drawFading(c, true);
        EXPECT_EQ(differingPixels(bySdl, ours), 0);
    }
}

} // namespace

namespace {

// The output after a see-through colour fills a rectangle over noise; with the output surface
// named the renderer blends it itself, without, SDL fills it.
std::vector<uint32_t> drawDimmed(const FadeCase& c, bool nameOutput) {
    constexpr int kOutW = 120, kOutH = 90;
    SDL_Surface* out = noiseOutput(c.outputFormat, kOutW, kOutH, 17);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(out);
    {
        Renderer renderer(sdl, nameOutput ? out : nullptr);
        if (c.clip.w > 0)
            renderer.pushClip(static_cast<float>(c.clip.x), static_cast<float>(kOutH - c.clip.y - c.clip.h),
                              static_cast<float>(c.clip.w), static_cast<float>(c.clip.h));
        renderer.fillRect(AffineTransform::translation(c.x, kOutH - c.y - c.h), c.w, c.h,
                          RgbaF(0.1f, 0.3f, 0.2f, c.opacity));
        SDL_RenderFlush(sdl);
    }
    const uint32_t* p = static_cast<const uint32_t*>(out->pixels);
    std::vector<uint32_t> pixels(p, p + kOutW * kOutH);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(out);
    return pixels;
}

// A dim layer under a dialog is blended by the renderer's own loop: the same pixels as SDL's
// fill, whole or at fractions of a pixel, clipped or past the edges.
TEST(RenderPixels, ADimLayerLeavesExactlySdlsPixels) {
    const FadeCase cases[] = {
        {"the whole output", SDL_PIXELFORMAT_RGB888, 0, 0, 120, 90, 0.5f, {0, 0, 0, 0}},
        {"with alpha", SDL_PIXELFORMAT_ARGB8888, 0, 0, 120, 90, 0.35f, {0, 0, 0, 0}},
        {"at fractions of a pixel", SDL_PIXELFORMAT_RGB888, 10.6f, 12.3f, 50.7f, 20.2f, 0.6f, {0, 0, 0, 0}},
        {"thinner than a pixel", SDL_PIXELFORMAT_RGB888, 10.6f, 12.3f, 0.4f, 20.0f, 0.6f, {0, 0, 0, 0}},
        {"clipped", SDL_PIXELFORMAT_RGB888, 0, 0, 120, 90, 0.8f, {33, 15, 40, 30}},
        {"past every edge", SDL_PIXELFORMAT_ARGB8888, -30, -20, 180, 130, 0.45f, {0, 0, 0, 0}},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> bySdl = drawDimmed(c, false);
        const std::vector<uint32_t> ours = drawDimmed(c, true);
        EXPECT_EQ(differingPixels(bySdl, ours), 0);
    }
}

} // namespace
