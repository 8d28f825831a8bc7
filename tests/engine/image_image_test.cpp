/*
 * Takes small pictures through decoding, saving and cropping and compares the pixels. SDL_image
 * writes the PNG and JPEG sources, which engine::Image then decodes; saved results are checked
 * twice, as raw header bytes and by loading them again. Colours are compared as 0xRRGGBBAA
 * numbers, the form pixelAt() returns. The fixture's scratch directory holds the files, while the
 * crop cases work in memory.
 */
#include "engine/image/Image.h"
#include "support/ScratchDirectory.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// A 3 × 2 picture with distinct, partly transparent pixels, as 0xRRGGBBAA.
const std::uint32_t kPixels[6] = {
    0xff000000u | 0xffu, 0x00ff00ffu, 0x0000ffffu,
    0x11223344u, 0xffffff00u, 0x80808080u,
};

// RGBA32 means the bytes lie in memory as R, G, B, A on any machine, so each channel is written as
// a byte instead of storing the whole number. The caller frees the surface.
SDL_Surface* makeSurface() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const std::uint32_t p = kPixels[y * 3 + x];
            // Rows start pitch bytes apart, which may be more than 3 * 4 = 12.
            std::uint8_t* out = bytes + y * surface->pitch + x * 4;
            out[0] = p >> 24;
            out[1] = (p >> 16) & 0xff;
            out[2] = (p >> 8) & 0xff;
            out[3] = p & 0xff;
        }
    }
    return surface;
}

// A file that cannot be opened gives an empty vector, so callers check the size before they index
// into the result.
std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
    return std::ifstream(path).good();
}

// Encodes the test picture with SDL_image itself, into a file in a scratch directory.
class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch_.ok()); }

    std::string path(const std::string& name) { return scratch_.file(name); }

    std::vector<unsigned char> encodedPng() {
        SDL_Surface* surface = makeSurface();
        const std::string file = path("source.png");
        EXPECT_EQ(IMG_SavePNG(surface, file.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
        return readFile(file);
    }

    std::vector<unsigned char> encodedJpeg(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 24, SDL_PIXELFORMAT_RGB24);
        // One flat colour, saved at quality 95, keeps the compression loss within the caller's
        // narrow tolerance.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
        const std::string file = path("source.jpg");
        EXPECT_EQ(IMG_SaveJPG(surface, file.c_str(), 95), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
        return readFile(file);
    }

    testsupport::ScratchDirectory scratch_{"image"};
};

TEST_F(ImageFiles, DecodesPngExactlyWithAlpha) {
    const auto bytes = encodedPng();
    engine::Image image;
    ASSERT_TRUE(image.decode(bytes.data(), bytes.size()));
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    // The pixel 0xffffff00 is fully transparent and must still come back white: colours are
    // neither multiplied by alpha nor dropped where it is 0.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixelAt(x, y), kPixels[y * 3 + x]) << "pixel " << x << "," << y;
    EXPECT_EQ(image.pixels().size(), 3u * 2u * 4u);
    EXPECT_FALSE(image.isOpaque()) << "three pixels are see-through";
}

TEST_F(ImageFiles, DecodesJpegToOpaqueColour) {
    const auto bytes = encodedJpeg(200, 40, 90);
    engine::Image image;
    ASSERT_TRUE(image.decode(bytes.data(), bytes.size()));
    ASSERT_EQ(image.width(), 16);
    ASSERT_EQ(image.height(), 8);
    const std::uint32_t p = image.pixelAt(7, 3);
    // JPEG is lossy: allow a few steps per channel.
    EXPECT_NEAR(int(p >> 24), 200, 4);
    EXPECT_NEAR(int((p >> 16) & 0xff), 40, 4);
    EXPECT_NEAR(int((p >> 8) & 0xff), 90, 4);
    EXPECT_EQ(p & 0xff, 0xffu);
    EXPECT_TRUE(image.isOpaque());
}

TEST_F(ImageFiles, RefusesBytesThatAreNoPicture) {
    const auto png = encodedPng();
    std::vector<std::vector<unsigned char>> refused;
    refused.push_back({});
    refused.push_back({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    // Signature and header take 8 + 25 = 33 bytes, so the cut at 40 falls into the next chunk.
    refused.push_back(std::vector<unsigned char>(png.begin(), png.begin() + 40));  // truncated PNG
    std::vector<unsigned char> damaged = png;
    // The last 12 bytes are the closing IEND chunk; sparing them keeps the file's end intact, so
    // the damage lies in the middle alone.
    for (std::size_t i = 40; i < damaged.size() - 12; ++i)
        damaged[i] ^= 0x5a;  // damaged compressed data, intact signature and header
    refused.push_back(damaged);

    // A new seed each run varies the noise; a failure prints it so that the same bytes can be made
    // again.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::vector<unsigned char> noise(4096);
    for (auto& b : noise)
        b = static_cast<unsigned char>(random());
    refused.push_back(noise);

    for (std::size_t i = 0; i < refused.size(); ++i) {
        engine::Image image;
        // A good picture goes in first, so the refusal has to clear it; an image that kept its old
        // pixels would fail the checks.
        ASSERT_TRUE(image.decode(png.data(), png.size()));
        EXPECT_FALSE(image.decode(refused[i].data(), refused[i].size())) << "case " << i << " seed " << seed;
        EXPECT_TRUE(image.empty()) << "case " << i;
        EXPECT_EQ(image.width(), 0);
    }
    engine::Image image;
    EXPECT_FALSE(image.decode(nullptr, 10));
    EXPECT_FALSE(image.loadFile(scratch_.file("missing.png")));
}

TEST_F(ImageFiles, SavesRgbPngThatReadsBack) {
    const auto bytes = encodedPng();
    engine::Image image;
    ASSERT_TRUE(image.decode(bytes.data(), bytes.size()));
    const std::string out = path("saved.png");
    path("saved.png.part");
    ASSERT_TRUE(image.savePng(out));

    const auto written = readFile(out);
    // The header fields have fixed places: 8 signature bytes, 4 of length, 4 of type, then 4 each
    // for width and height put the bit depth at byte 24.
    ASSERT_GT(written.size(), 26u);
    // IHDR: 8-bit depth (byte 24), colour type 2 = RGB without alpha (byte 25).
    EXPECT_EQ(written[24], 8);
    EXPECT_EQ(written[25], 2);
    EXPECT_FALSE(fileExists(out + ".part"));

    engine::Image reread;
    ASSERT_TRUE(reread.loadFile(out));
    ASSERT_EQ(reread.width(), 3);
    ASSERT_EQ(reread.height(), 2);
    // Alpha is dropped, not blended in: 0x11223344 comes back as 0x112233ff. Index 4 is column 4 %
    // 3 = 1 in row 4 / 3 = 1.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(reread.pixelAt(i % 3, i / 3), (kPixels[i] & 0xffffff00u) | 0xffu) << "pixel " << i;
}

TEST_F(ImageFiles, SavesRgbaPngWhenAskedAndReplacesOldFile) {
    const auto bytes = encodedPng();
    engine::Image image;
    ASSERT_TRUE(image.decode(bytes.data(), bytes.size()));
    const std::string out = path("saved_rgba.png");
    // The temporary stream closes at the end of this statement, so the old content is written out
    // before the save.
    std::ofstream(out) << "old content";
    ASSERT_TRUE(image.savePng(out, true));

    const auto written = readFile(out);
    ASSERT_GT(written.size(), 26u);
    EXPECT_EQ(written[25], 6);  // RGBA
    engine::Image reread;
    ASSERT_TRUE(reread.loadFile(out));
    EXPECT_EQ(reread.pixelAt(0, 1), kPixels[3]);
}

TEST_F(ImageFiles, RefusesToSaveEmptyImageOrIntoMissingFolder) {
    engine::Image empty;
    EXPECT_FALSE(empty.savePng(path("empty.png")));
    EXPECT_FALSE(fileExists(scratch_.file("empty.png")));

    engine::Image image;
    ASSERT_TRUE(image.assign(1, 1, {1, 2, 3, 4}));
    EXPECT_FALSE(image.savePng(scratch_.file("no/such/folder/x.png")));
    // A 2 x 2 picture needs 16 bytes, so 4 are refused. Unlike a failed decode, this keeps the
    // earlier 1 x 1 picture.
    EXPECT_FALSE(image.assign(2, 2, {1, 2, 3, 4}));
    EXPECT_EQ(image.pixelAt(0, 0), 0x01020304u);
}

TEST(ImageCrop, CutsThePartInsideThePicture) {
    // A 3 x 2 picture whose pixel (x, y) is 0xXY0000FF.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 16 + y), 0, 0, 255});
    engine::Image image;
    ASSERT_TRUE(image.assign(3, 2, rgba));
    // The rectangle is clipped to the picture. From x = -1 with width 3, columns -1, 0 and 1 are
    // asked for and two remain; from y = 1 with height 5, just row 1 remains. The corner is then
    // pixel (0, 1), with red 0x01.
    const struct {
        const char* name;
        int x, y, width, height;
        int expectedWidth, expectedHeight;
        std::uint32_t topLeft;
    } cases[] = {
        {"the middle column", 1, 0, 1, 2, 1, 2, 0x100000FFu},
        {"the lower right corner", 1, 1, 2, 1, 2, 1, 0x110000FFu},
        {"reaching out of the picture", -1, 1, 3, 5, 2, 1, 0x010000FFu},
        {"the whole picture", 0, 0, 3, 2, 3, 2, 0x000000FFu},
        {"outside it", 3, 0, 2, 2, 0, 0, 0u},
        {"of no size", 0, 0, 0, 2, 0, 0, 0u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Image part = image.cropped(c.x, c.y, c.width, c.height);
        EXPECT_EQ(part.width(), c.expectedWidth);
        EXPECT_EQ(part.height(), c.expectedHeight);
        // A part of no size answers 0 here, which the last two cases expect.
        EXPECT_EQ(part.pixelAt(0, 0), c.topLeft);
        // One column to the right adds 16 to red, which is 0x10000000 in the whole number; a part
        // one column wide has no such neighbour.
        if (c.expectedWidth > 1) {
            EXPECT_EQ(part.pixelAt(1, 0), c.topLeft + 0x10000000u);
        }
    }
}

} // namespace
