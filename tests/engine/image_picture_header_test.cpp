/*
 * Holds the picture code to its limits: what a header may claim, how far a JPEG is shrunk while it
 * is decoded, how much memory a decode takes, and which files and texture sizes are accepted.
 * Headers with chosen sizes come from the hostile helpers, while realJpeg and SDL_image supply
 * whole pictures. The texture cache is one shared instance, so the test that sets a limit on it
 * lifts the limit again before it ends.
 */
#include "engine/image/Image.h"
#include "engine/image/PictureHeader.h"
#include "engine/render/TextureCache.h"
#include "support/HostileFiles.h"
#include "support/HostilePictures.h"
#include "support/ScratchDirectory.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using engine::Image;
using engine::PictureHeader;
using Format = engine::PictureHeader::Format;

namespace {

struct HeaderCase {
    const char* what;
    std::string bytes;
    // Unknown stands for bytes that probe must refuse, with a size of 0 x 0.
    Format format;
    int width, height;
    bool decodable; // whole
    bool shrunk;    // as a JPEG shrunk while decoding
};

std::string realJpeg(int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    // One flat colour survives lossy compression and shrinking almost unchanged, so a caller can
    // check a decoded pixel against it.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 30, 120, 60));
    // A directory of its own: test programs of other builds run beside this one.
    const testsupport::ScratchDirectory scratch("header");
    const std::string path = scratch.file("test.jpg");
    EXPECT_EQ(IMG_SaveJPG(surface, path.c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());
    return text.str();
}

} // namespace

TEST(PictureHeader, SizesComeFromTheHeaderOfEveryFormat) {
    // The screen is 1 x 1 but the frame 60000 x 60000, and the size reported has to cover the
    // frame.
    const std::string gifBeyondItsScreen = hostile::gif(1, 1, 60000, 60000);
    // Huge sides are expected as 32769: 20000 stays as it is, 65500 and 2^32 - 1 do not. Even
    // 32769 * 32769 = 1,073,807,361 fits in a 32-bit int. Side and area both count: 4096 x 4096
    // and 1024 x 16384 are each 16,777,216 pixels and may be decoded, while 32769 x 1 may not. The
    // phone photo's 49,939,200 pixels are too many whole, but few enough for a JPEG that is
    // shrunk.
    const HeaderCase cases[] = {
        {"small PNG", hostile::pngHeader(640, 480), Format::Png, 640, 480, true, true},
        {"4096 x 4096 PNG", hostile::pngHeader(4096, 4096), Format::Png, 4096, 4096, true, true},
        {"50-megapixel phone photo", hostile::jpegHeader(8160, 6120), Format::Jpeg, 8160, 6120, false, true},
        {"JPEG claiming 20000 x 20000", hostile::jpegHeader(20000, 20000), Format::Jpeg, 20000, 20000, false, false},
        {"JPEG claiming 65500 x 65500", hostile::jpegHeader(65500, 65500), Format::Jpeg, 32769, 32769, false, false},
        {"JPEG with no height", hostile::jpegHeader(100, 0), Format::Unknown, 0, 0, false, false},
        {"GIF of 65535 x 65535", hostile::gif(65535, 65535, 1, 1), Format::Gif, 32769, 32769, false, false},
        {"GIF frame beyond its screen", gifBeyondItsScreen, Format::Gif, 32769, 32769, false, false},
        {"BMP stored top down", hostile::bmpHeader(300, -200), Format::Bmp, 300, 200, true, true},
        {"BMP of 2^31 - 1 columns", hostile::bmpHeader(0x7fffffff, 1), Format::Bmp, 32769, 1, false, false},
        {"lossless WebP", hostile::webpHeader("VP8L", 1024, 16384), Format::Webp, 1024, 16384, true, true},
        {"extended WebP at its limit", hostile::webpHeader("VP8X", 16777216, 2), Format::Webp, 32769, 2, false, false},
        {"lossy WebP", hostile::webpHeader("VP8 ", 16383, 16383), Format::Webp, 16383, 16383, false, false},
        {"PNG of 2^32 - 1 rows", hostile::pngHeader(1, 0xffffffffu), Format::Png, 1, 32769, false, false},
        {"PNG cut in its header", hostile::pngHeader(10, 10).substr(0, 20), Format::Unknown, 0, 0, false, false},
        {"JPEG cut before its frame", hostile::jpegHeader(10, 10).substr(0, 22), Format::Unknown, 0, 0, false, false},
        {"no picture", "hello, world", Format::Unknown, 0, 0, false, false},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        PictureHeader header;
        EXPECT_EQ(header.probe(hostile::bytesOf(c.bytes), c.bytes.size()), c.format != Format::Unknown);
        EXPECT_EQ(header.format(), c.format);
        EXPECT_EQ(header.width(), c.width);
        EXPECT_EQ(header.height(), c.height);
        EXPECT_EQ(header.decodable(), c.decodable);
        EXPECT_EQ(header.decodable(PictureHeader::kMaxShrunkPixels), c.shrunk);
    }
}

TEST(PictureHeader, PicturesClaimingHugeSizesAreRefusedBeforeDecoding) {
    // The 633-byte JPEG of the report: a real picture with its frame header claiming more.
    const std::string small = realJpeg(32, 24);
    Image image;
    ASSERT_TRUE(image.decode(hostile::bytesOf(small), small.size()));
    for (auto [w, h] : {std::pair<int, int>{20000, 20000}, {65500, 65500}}) {
        const std::string claimed = hostile::withJpegSize(small, w, h);
        // Makes sure the size in the frame header was found and changed.
        ASSERT_NE(claimed, small);
        EXPECT_FALSE(image.decode(hostile::bytesOf(claimed), claimed.size())) << w;
        // The Image held the 32 x 24 picture before the first refusal: a failed decode leaves it
        // empty, not with the old pixels.
        EXPECT_TRUE(image.empty());
    }
    // The 29-byte GIF of 65535 x 65535 (here with a frame and palette, 33 bytes).
    const std::string gif = hostile::gif(65535, 65535, 1, 1);
    EXPECT_FALSE(image.decode(hostile::bytesOf(gif), gif.size()));
    // The same GIF with a screen it may have decodes.
    const std::string fine = hostile::gif(1, 1, 1, 1);
    EXPECT_TRUE(image.decode(hostile::bytesOf(fine), fine.size()));
    EXPECT_EQ(image.width(), 1);
}

TEST(PictureHeader, PhotosAreShrunkWhileDecodingButNeverBelowTheSizeShown) {
    struct FitCase {
        int width, height;
        // The size is halved as long as the result still covers the picture as shown, in a box of
        // 1080 x 2400 that a landscape picture uses turned on its side. 4000 x 3000 is shown as
        // 1440 x 1080, so 2000 x 1500 will do and 1000 x 750 would not.
        int decodedWidth, decodedHeight;
    } cases[] = {
        {8160, 6120, 2040, 1530}, // a 50-megapixel photo: a quarter still covers 1440 x 1080
        {4000, 3000, 2000, 1500}, {3000, 4000, 1500, 2000},
        {2000, 1000, 2000, 1000}, // a half (1000 x 500) would be smaller than the 2000 x 1000 shown
        {640, 480, 640, 480},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string jpeg = realJpeg(c.width, c.height);
        Image image;
        ASSERT_TRUE(image.decodeToFit(hostile::bytesOf(jpeg), jpeg.size(), 1080, 2400));
        EXPECT_EQ(image.width(), c.decodedWidth);
        EXPECT_EQ(image.height(), c.decodedHeight);
        const std::uint32_t p = image.pixelAt(c.decodedWidth / 2, c.decodedHeight / 2);
        // JPEG is lossy, so the colour may be off by up to 4; it stores no alpha, so the pixel
        // must be exactly opaque.
        EXPECT_NEAR(int(p >> 24), 30, 4);
        EXPECT_NEAR(int((p >> 16) & 0xff), 120, 4);
        EXPECT_EQ(p & 0xff, 0xffu);
    }
    // A JPEG cut short decodes what is there (the rest grey, as libjpeg does) or fails, never
    // more; one claiming more than may be shrunk is refused.
    std::string damaged = realJpeg(64, 64);
    damaged.resize(damaged.size() / 2);
    Image image;
    // Either outcome is accepted, but a success must have the full width, as 64 x 64 needs no
    // shrinking.
    if (image.decodeToFit(hostile::bytesOf(damaged), damaged.size(), 1080, 2400)) {
        EXPECT_EQ(image.width(), 64);
    }
    EXPECT_FALSE(image.decodeToFit(hostile::bytesOf(damaged), 200, 1080, 2400));
    const std::string huge = hostile::withJpegSize(realJpeg(32, 24), 20000, 20000);
    EXPECT_FALSE(image.decodeToFit(hostile::bytesOf(huge), huge.size(), 1080, 2400));
}

TEST(PictureHeader, TooLittleMemoryForAPictureIsAFailureNotACrash) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#else
    // A 4096 x 4096 PNG of one colour: small on disk, 64 MB once decoded.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4096, 4096, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    const testsupport::ScratchDirectory scratch("header");
    const std::string path = scratch.file("big.png");
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());
    const std::string png = text.str();

    // Too little room for the pixels: the allocation fails and the decode with it. With room
    // for them the decode succeeds, as it decodes straight into them, with no copy beside.
    for (auto [extra, fits] : {std::pair<long, bool>{16L << 20, false}, {48L << 20, false}, {100L << 20, true}}) {
        // The pixels take 4096 * 4096 * 4 bytes = 64 MB: 16 or 48 MB of room is too little, and
        // 100 MB is enough for them but not for a second copy. The limit is set in a child, as it
        // would otherwise bind the rest of this test program.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::ifstream statm("/proc/self/statm");
            long pages = 0;
            statm >> pages;
            // The first number in statm is the size of the address space in pages, so the limit is
            // what the child already uses plus extra.
            const rlim_t limit = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + extra;
            const rlimit cap{limit, limit};
            ::setrlimit(RLIMIT_AS, &cap);
            Image image;
            const bool decoded = image.decode(hostile::bytesOf(png), png.size());
            // _Exit ends the child without running exit handlers or the rest of the tests; the
            // exit code carries the result to the parent.
            std::_Exit(decoded == fits ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal, as by abort after an uncaught std::bad_alloc, does not count
        // as exited.
        EXPECT_TRUE(WIFEXITED(status)) << "the decoder did not survive running out of memory (" << extra << ")";
        EXPECT_EQ(WEXITSTATUS(status), 0) << extra;
    }
#endif
}

TEST(PictureHeader, OnlyRegularFilesAreLoaded) {
    const testsupport::ScratchDirectory scratch("header");
    const std::string base = scratch.file("file");
    // Opening a pipe for reading normally waits for a writer, so a loader that opened it without
    // looking first would hang here instead of failing.
    for (hostile::Kind kind : {hostile::Kind::Directory, hostile::Kind::Pipe, hostile::Kind::Unreadable}) {
        SCOPED_TRACE(hostile::nameOf(kind));
        ASSERT_TRUE(hostile::make(kind, base));
        Image image;
        EXPECT_FALSE(image.loadFile(base));
        EXPECT_EQ(engine::TextureCache::instance().load(base), nullptr);
    }
    hostile::removeAll(base);
}

TEST(PictureHeader, TheTextureCacheRefusesTexturesBeyondTheRenderersMaximum) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    cache.setMaximumSize(64, 32);
    const std::vector<unsigned char> rgba(65 * 33 * 4, 0xff);
    EXPECT_EQ(cache.addPixels("qm-wide", 65, 1, rgba.data()), nullptr);
    EXPECT_EQ(cache.addPixels("qm-tall", 1, 33, rgba.data()), nullptr);
    EXPECT_NE(cache.addPixels("qm-fits", 64, 32, rgba.data()), nullptr);
    EXPECT_EQ(cache.addSurface("qm-surface", SDL_CreateRGBSurfaceWithFormat(0, 65, 2, 32, SDL_PIXELFORMAT_ABGR8888)),
              nullptr);

    const testsupport::ScratchDirectory scratch("header");
    const std::string path = scratch.file("wide.png");
    SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 100, 10, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(wide, path.c_str()), 0);
    SDL_FreeSurface(wide);
    EXPECT_EQ(cache.load(path), nullptr);
    // A maximum of 0 lifts the limit: the 100 x 10 file just refused for its width now loads, so
    // the refusal was not remembered either.
    cache.setMaximumSize(0, 0);
    EXPECT_NE(cache.load(path), nullptr);
    std::remove(path.c_str());
    cache.remove("qm-fits");
    cache.clear();
}
