/*
 * Checks that PNG, GIF, BMP and WebP pictures come out with exact colours and that misleading or
 * damaged ones are refused. The tests build the bytes of a picture along with what is expected of
 * it, and compare pixels as 0xRRGGBBAA. The fixture lends a scratch directory to the tests that
 * need files, since a texture is decoded from a path rather than from bytes. The last test drives
 * PictureDecoder directly, where opening and decoding are separate steps.
 */
#include "engine/image/GifDecoder.h"
#include "engine/image/Image.h"
#include "engine/image/PictureDecoder.h"
#include "engine/render/Texture.h"
#include "support/HostilePictures.h"
#include "support/ScratchDirectory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <webp/encode.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using engine::Image;

namespace {

// The stream is a temporary, so it is flushed and closed when the statement ends, before a decoder
// opens the file. Truncating matters because the hostile cases share one path: a shorter picture
// must not keep the tail of a longer one.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Colour i of the palette hostile::gifOf writes, as 0xRRGGBBAA.
std::uint32_t paletteColour(int i) {
    // Blue wraps above 85: index 9 gives 0x09f61bff, while index 100 has 300 & 0xff = 44 as its
    // blue. Alpha is 0xff for every index, so no palette colour equals 0, the value of a
    // transparent pixel.
    return std::uint32_t(i) << 24 | std::uint32_t(255 - i) << 16 | std::uint32_t((3 * i) & 0xFF) << 8 | 0xFF;
}

// Colour indices with runs and repeats, as real pictures have: they fill the LZW string table,
// so that the decoder follows long strings and the code being defined.
std::vector<std::uint8_t> indicesWithRuns(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> indices;
    while (static_cast<int>(indices.size()) < count) {
        const std::uint8_t colour = static_cast<std::uint8_t>(random() % 12);
        // A run is 1 to 9 pixels of one of 12 colours and may pass the wanted count by up to 8;
        // the resize below cuts that off.
        indices.insert(indices.end(), 1 + random() % 9, colour);
    }
    indices.resize(count);
    return indices;
}

// The row of a frame that the n-th stored row fills when the frame is interlaced.
int interlacedRow(int n, int height) {
    // Each pair is a pass: its first row and the distance between its rows. n is reduced by the
    // rows of earlier passes until it falls inside one. With a height of 11 the passes hold 2, 1,
    // 3 and 5 rows, so n = 4 leaves 2 after the first, 1 after the second, and gives row 2 + 1 * 4
    // = 6.
    for (auto [first, step] : {std::pair<int, int>{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
        const int rows = (height - first + step - 1) / step;
        if (n < rows)
            return first + n * step;
        n -= rows;
    }
    return -1;
}

// The three ways a picture is decoded in the game: bytes handed over by the gallery (whole
// and shrunk to fit the table) and a picture file read for a texture.
struct Outcome {
    bool decoded = false;
    bool fitted = false;
    bool texture = false;
    int width = 0;
    int height = 0;
};

// Runs the three decodes on the same bytes, with a fresh Image for each of the first two. The file
// is written even if the decodes in memory failed, so each flag speaks for its own path.
Outcome decodeEveryWay(const std::string& bytes, const std::string& file) {
    Outcome outcome;
    Image image;
    outcome.decoded = image.decode(hostile::bytesOf(bytes), bytes.size());
    outcome.width = image.width();
    outcome.height = image.height();
    Image fitted;
    outcome.fitted = fitted.decodeToFit(hostile::bytesOf(bytes), bytes.size(), 720, 1280);
    writeFile(file, bytes);
    SDL_Surface* surface = engine::Texture::decodeFile(file);
    outcome.texture = surface != nullptr;
    SDL_FreeSurface(surface);
    return outcome;
}

class PictureDecoderFiles : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes into a
    // directory that could not be made.
    void SetUp() override { ASSERT_TRUE(scratch_.ok()); }
    testsupport::ScratchDirectory scratch_{"picture-decoder"};
};

} // namespace

TEST_F(PictureDecoderFiles, HostileFilesAreRefusedOnEveryPath) {
    // Each names a small picture in its header and holds something else: a decoder that looks
    // at the bytes again (or skips what it does not know) finds a much larger picture there.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"WebP header, then SVG", hostile::svgAfter(hostile::webpHeaderWithoutZeros(), 64)},
        {"JPEG header, then SVG", hostile::svgAfter(hostile::jpegHeaderWithoutZeros(), 64)},
        {"SVG", hostile::svgAfter("", 64)},
        {"GIF of 1 x 1 with a stray byte before a 3000 x 3000 frame",
         hostile::gifOf(1, 1, {{0, 0, 3000, 3000, std::vector<std::uint8_t>(64, 7)}}, std::string(1, '\0'))},
        {"GIF of 1 x 1 whose frame comes after an unknown block",
         hostile::gifOf(1, 1, {{0, 0, 2000, 2000, std::vector<std::uint8_t>(64, 7)}}, "!\xf9\x04\x01\x00\x00\x00\x00x")},
        {"GIF with no frame", hostile::gifOf(16, 16, {})},
        {"GIF whose first frame is 5000 x 5000", hostile::gifOf(1, 1, {{0, 0, 5000, 5000, {1, 2, 3}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = decodeEveryWay(c.bytes, scratch_.file("hostile"));
        EXPECT_FALSE(outcome.decoded);
        EXPECT_FALSE(outcome.fitted);
        EXPECT_FALSE(outcome.texture);
    }
}

TEST_F(PictureDecoderFiles, AGifIsItsFirstFrameOnTheCanvasItsHeaderNames) {
    // A hidden second frame of 20000 x 20000 is never decoded: the picture is the first frame.
    const std::string hidden = hostile::gifOf(2, 1, {{0, 0, 2, 1, {5, 6}}, {0, 0, 20000, 20000, {1, 2, 3}}});
    const Outcome outcome = decodeEveryWay(hidden, scratch_.file("hidden.gif"));
    EXPECT_TRUE(outcome.decoded && outcome.fitted && outcome.texture);
    EXPECT_EQ(outcome.width, 2);
    EXPECT_EQ(outcome.height, 1);

    // A frame inside a larger screen, with a transparent colour: the rest is transparent.
    const std::string framed = hostile::gifOf(5, 4, {{1, 2, 3, 2, {1, 2, 3, 4, 9, 6}, false, 9}});
    Image image;
    ASSERT_TRUE(image.decode(hostile::bytesOf(framed), framed.size()));
    ASSERT_EQ(image.width(), 5);
    ASSERT_EQ(image.height(), 4);
    // The six indices fill 3 x 2 pixels from column 1, row 2. The fifth, index 9, is the
    // transparent one and lands at column 2, row 3. Transparent pixels must be 0 in full, colour
    // included.
    const std::uint32_t expected[4][5] = {
        {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {0, paletteColour(1), paletteColour(2), paletteColour(3), 0},
        {0, paletteColour(4), 0, paletteColour(6), 0},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.pixelAt(x, y), expected[y][x]) << x << "," << y;

    // A frame reaching beyond its screen widens the canvas to it.
    const std::string wide = hostile::gifOf(2, 2, {{3, 0, 2, 1, {1, 1}}});
    // The frame starts at column 3 and is 2 wide, so the width grows to 5, while the screen's
    // height of 2 exceeds the frame's 1 and stays. The 5 x 4 picture still in the Image is
    // replaced.
    ASSERT_TRUE(image.decode(hostile::bytesOf(wide), wide.size()));
    EXPECT_EQ(image.width(), 5);
    EXPECT_EQ(image.height(), 2);
}

TEST_F(PictureDecoderFiles, GifFramesDecodeToTheirColoursWhateverTheirShape) {
    const struct {
        int width, height;
        bool interlaced;
        bool cut; // the data ends half way: the rows decoded so far are kept
    } cases[] = {{1, 1, false, false}, {7, 5, false, false}, {64, 48, false, false}, {64, 48, true, false},
                 {13, 11, true, false}, {300, 9, false, false}, {40, 30, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + (c.interlaced ? " interlaced" : "") +
                     (c.cut ? " cut" : ""));
        const std::vector<std::uint8_t> indices = indicesWithRuns(c.width * c.height, c.width * 31 + c.height);
        std::string gif = hostile::gifOf(c.width, c.height, {{0, 0, c.width, c.height, indices, c.interlaced}});
        // 13 bytes of header and screen, 768 of a palette of 256 colours and 10 of the frame's
        // descriptor stay whole; of what follows, half is kept.
        if (c.cut)
            gif.resize(13 + 768 + 10 + gif.substr(13 + 768 + 10).size() / 2);
        Image image;
        ASSERT_TRUE(image.decode(hostile::bytesOf(gif), gif.size()));
        ASSERT_EQ(image.width(), c.width);
        ASSERT_EQ(image.height(), c.height);
        int shown = 0;
        for (int n = 0; n < c.height; ++n) {
            // The indices are in the order of storage, so stored row n is looked up there but
            // compared with the row it fills. In the interlaced 64 x 48 case n = 1 is row 8, and n
            // = 6, after the six rows of the first pass, is row 4.
            const int row = c.interlaced ? interlacedRow(n, c.height) : n;
            for (int x = 0; x < c.width; ++x) {
                const std::uint32_t pixel = image.pixelAt(x, row);
                // Palette colours are opaque and so differ from 0, which marks a pixel that the
                // cut data did not reach. In the uncut cases a 0 goes on to fail the comparison
                // below.
                if (c.cut && pixel == 0)
                    continue;
                ++shown;
                ASSERT_EQ(pixel, paletteColour(indices[n * c.width + x])) << x << "," << row;
            }
        }
        // Keeps a cut picture from passing because everything was skipped: of 40 x 30 pixels at
        // least 300 must be there.
        EXPECT_GE(shown, c.cut ? c.width * c.height / 4 : c.width * c.height);
        if (c.interlaced || c.cut)
            continue;
        // Another decoder of the format reads the same colours from the same bytes.
        SDL_Surface* other = IMG_Load_RW(SDL_RWFromConstMem(gif.data(), static_cast<int>(gif.size())), 1);
        ASSERT_NE(other, nullptr) << IMG_GetError();
        // RGBA32 puts red first in memory whatever the byte order of the machine, so p[0] is red.
        // Rows may be padded, hence the step by pitch. Alpha is left out of the comparison.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(other, SDL_PIXELFORMAT_RGBA32, 0);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
                ASSERT_EQ(image.pixelAt(x, y) >> 8, std::uint32_t(p[0]) << 16 | p[1] << 8 | p[2]) << x << "," << y;
            }
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(other);
    }
}

namespace {

// A 5 x 3 picture written as a PNG of the given colour type and bit depth with libpng: grey
// values where the type has no colour, the alpha channel where it has one (or a transparent
// palette entry for palette pictures).
std::string pngOf(int type, int depth, bool interlaced, std::vector<std::uint32_t>& expected) {
    const int w = 5, h = 3;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string out;
    // A lambda without captures can serve as libpng's C callback. The string is reached through
    // the I/O pointer, so it must live until png_write_end has returned.
    png_set_write_fn(
        png, &out, [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, depth, type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const int levels = (1 << std::min(depth, 8)) - 1;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{10, 20, 30}, {200, 100, 50}, {0, 255, 0}, {255, 255, 255}};
        // One alpha value covers entry 0 alone; palette entries beyond the tRNS list are opaque.
        png_byte alpha[1] = {0};
        png_set_PLTE(png, info, palette, 4);
        png_set_tRNS(png, info, alpha, 1, nullptr);
    }
    png_write_info(png, info);
    // The rows below hold one sample per byte, which libpng packs to 2 or 4 bits. Samples of 16
    // bits are laid down low byte first, while PNG stores the high byte first, so libpng has to
    // swap them.
    if (depth < 8)
        png_set_packing(png);
    if (depth == 16)
        png_set_swap(png);
    const int channels = png_get_channels(png, info);
    const int bytes = depth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(w * channels * bytes));
    expected.clear();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int k = y * w + x;
            int samples[4] = {k * 37 % (levels + 1), k * 53 % (levels + 1), k * 71 % (levels + 1), k * 19 % (levels + 1)};
            std::uint32_t rgba = 0;
            // Stretches a sample of up to eight bits to the full range. In 4-bit grey, k = 1 gives
            // 37 % 16 = 5, and 5 * 255 / 15 = 85, so the pixel is 0x555555ff.
            auto eight = [&](int v) { return depth == 16 ? v >> 8 : v * 255 / levels; };
            if (type == PNG_COLOR_TYPE_PALETTE) {
                samples[0] = k % 4;
                const png_color colours[4] = {{10, 20, 30}, {200, 100, 50}, {0, 255, 0}, {255, 255, 255}};
                // Entry 0 keeps its colour under an alpha of 0: the decoder must return
                // 0x0a141e00, not 0.
                rgba = std::uint32_t(colours[k % 4].red) << 24 | colours[k % 4].green << 16 | colours[k % 4].blue << 8 |
                       (k % 4 == 0 ? 0 : 255);
            } else if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
                const std::uint32_t g = eight(samples[0]);
                rgba = g << 24 | g << 16 | g << 8 | (type == PNG_COLOR_TYPE_GRAY ? 255 : eight(samples[1]));
            } else {
                rgba = std::uint32_t(eight(samples[0])) << 24 | eight(samples[1]) << 16 | eight(samples[2]) << 8 |
                       (type == PNG_COLOR_TYPE_RGB ? 255 : eight(samples[3]));
            }
            expected.push_back(rgba);
            for (int c = 0; c < channels; ++c) {
                if (bytes == 2) {
                    rows[y][(x * channels + c) * 2] = static_cast<png_byte>(samples[c]);
                    rows[y][(x * channels + c) * 2 + 1] = static_cast<png_byte>(samples[c] >> 8);
                } else {
                    rows[y][x * channels + c] = static_cast<png_byte>(samples[c]);
                }
            }
        }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    // Needs pointers to all rows at once, because an Adam7 picture is written in several passes
    // over them.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

TEST_F(PictureDecoderFiles, EveryKindOfPngDecodesToItsColours) {
    const struct {
        const char* what;
        int type, depth;
        bool interlaced;
    } cases[] = {
        {"RGBA", PNG_COLOR_TYPE_RGBA, 8, false},         {"RGB", PNG_COLOR_TYPE_RGB, 8, false},
        {"RGBA, 16 bits", PNG_COLOR_TYPE_RGBA, 16, false}, {"grey, 4 bits", PNG_COLOR_TYPE_GRAY, 4, false},
        {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false}, {"palette, 2 bits", PNG_COLOR_TYPE_PALETTE, 2, false},
        {"palette, 8 bits, interlaced", PNG_COLOR_TYPE_PALETTE, 8, true}, {"RGB interlaced", PNG_COLOR_TYPE_RGB, 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> expected;
        // pngOf fills expected row by row, hence column k % 5 and row k / 5 below.
        const std::string png = pngOf(c.type, c.depth, c.interlaced, expected);
        Image image;
        ASSERT_TRUE(image.decode(hostile::bytesOf(png), png.size()));
        ASSERT_EQ(image.width(), 5);
        ASSERT_EQ(image.height(), 3);
        for (int k = 0; k < 15; ++k)
            EXPECT_EQ(image.pixelAt(k % 5, k / 5), expected[k]) << "pixel " << k;
    }
}

TEST_F(PictureDecoderFiles, BmpAndWebpDecodeToTheirColours) {
    // 4 x 2 pictures of distinct colours, opaque.
    const std::uint32_t colours[8] = {0xff0000ff, 0x00ff00ff, 0x0000ffff, 0x102030ff,
                                      0xffffffff, 0x000000ff, 0x80406aff, 0x0a0b0cff};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 24, SDL_PIXELFORMAT_RGB24);
    std::vector<std::uint8_t> rgba;
    for (int k = 0; k < 8; ++k) {
        // The same bytes go to the surface saved as BMP and to the buffer encoded as WebP. The
        // shift takes 0x102030ff apart into 0x10, 0x20 and 0x30 for c = 0, 1 and 2.
        auto* p = static_cast<std::uint8_t*>(surface->pixels) + (k / 4) * surface->pitch + (k % 4) * 3;
        for (int c = 0; c < 3; ++c)
            rgba.push_back(p[c] = static_cast<std::uint8_t>(colours[k] >> (24 - 8 * c)));
        rgba.push_back(255);
    }
    const std::string bmpPath = scratch_.file("colours.bmp");
    ASSERT_EQ(SDL_SaveBMP(surface, bmpPath.c_str()), 0);
    SDL_FreeSurface(surface);
    std::ifstream in(bmpPath, std::ios::binary);
    const std::string bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::uint8_t* encoded = nullptr;
    // The stride of 16 is 4 pixels of 4 bytes. Lossless encoding is what allows an exact
    // comparison. The encoder allocates its output, which is copied into a string and then given
    // back with WebPFree.
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), 4, 2, 16, &encoded);
    ASSERT_GT(size, 0u);
    const std::string webp(reinterpret_cast<char*>(encoded), size);
    WebPFree(encoded);

    for (const std::string* bytes : {&bmp, &webp}) {
        SCOPED_TRACE(bytes == &bmp ? "BMP" : "WebP");
        Image image;
        ASSERT_TRUE(image.decode(hostile::bytesOf(*bytes), bytes->size()));
        ASSERT_EQ(image.width(), 4);
        ASSERT_EQ(image.height(), 2);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(image.pixelAt(k % 4, k / 4), colours[k]) << "pixel " << k;
    }
}

TEST(PictureDecoder, SaysWhyAPictureIsRefused) {
    // One decoder is opened again and again, after refusals too; problem() tells of the latest
    // failure.
    engine::PictureDecoder decoder;
    const std::string svg = hostile::svgAfter("", 10);
    EXPECT_FALSE(decoder.open(hostile::bytesOf(svg), svg.size()));
    EXPECT_EQ(decoder.problem(), "not a PNG, JPEG, GIF, BMP or WebP picture");
    const std::string huge = hostile::pngHeader(5000, 5000);
    EXPECT_FALSE(decoder.open(hostile::bytesOf(huge), huge.size()));
    EXPECT_EQ(decoder.problem(), "5000 x 5000 pixels, more than a picture may have");
    // A BMP is decoded through a copy: it may have half the pixels of other formats.
    const std::string bigBmp = hostile::bmpHeader(4000, 4000);
    // 4000 x 4000 is 16,000,000 pixels, fewer than a 4096 x 4096 PNG, which may be decoded; 2800 x
    // 2800 is 7,840,000 and passes.
    EXPECT_FALSE(decoder.open(hostile::bytesOf(bigBmp), bigBmp.size()));
    const std::string bmp = hostile::bmpHeader(2800, 2800);
    EXPECT_TRUE(decoder.open(hostile::bytesOf(bmp), bmp.size()));
    const std::string cut = hostile::pngHeader(8, 8);
    ASSERT_TRUE(decoder.open(hostile::bytesOf(cut), cut.size()));
    std::vector<std::uint8_t> pixels(8 * 8 * 4);
    // Opening succeeds on the header, and the lack of pixel data shows when decoding. 32 is the
    // stride: 8 pixels of 4 bytes.
    EXPECT_FALSE(decoder.decodeInto(pixels.data(), 32));
    EXPECT_EQ(decoder.problem(), "damaged picture data");
}
