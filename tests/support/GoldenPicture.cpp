/*
 * Moves pictures between tightly packed RGBA buffers and PNG files through SDL surfaces, and
 * judges a drawn frame against a stored one. A comparison in update mode ends once the golden file
 * is written; otherwise it loads the golden picture, checks the sizes and then counts differing
 * pixels. Failure pictures are written just on the paths that report a mismatch.
 */
#include "support/GoldenPicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace golden {

bool savePicture(const Picture& p, const std::string& path) {
    // The surface borrows p's pixels instead of copying them, so p must outlive it and freeing it
    // leaves the buffer alone. The const_cast is there because SDL takes a mutable pointer; saving
    // only reads.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(p.rgba.data()), p.width, p.height,
                                                        32, p.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s)
        return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool loadPicture(const std::string& path, Picture& out) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw)
        return false;
    // Whatever layout the file decodes to, the rest can count on four bytes a pixel.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s)
        return false;
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
    // Copied row by row because a surface's pitch may be wider than its pixels, while rgba has no
    // padding.
    for (int y = 0; y < s->h; ++y)
        SDL_memcpy(out.rgba.data() + static_cast<size_t>(y) * s->w * 4,
                   static_cast<unsigned char*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return true;
}

Outcome compare(const std::string& area, const std::string& driver, const std::string& name, const Picture& actual) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path goldenDir = fs::path(QM_TEST_DATA) / area / "golden" / driver;
    const std::string goldenPath = (goldenDir / (name + ".png")).string();
    const char* update = std::getenv("QUILLMERE_UPDATE_GOLDEN");
    // Only the exact value "1" switches to updating.
    if (update && std::string(update) == "1") {
        fs::create_directories(goldenDir, ignored);
        const bool saved = savePicture(actual, goldenPath);
        return Outcome{saved, saved ? std::string() : "cannot write " + goldenPath};
    }
    const fs::path failDir = fs::path(QM_BUILD_DIR) / "golden-failures";
    fs::create_directories(failDir, ignored);
    const std::string stem = (failDir / (area + "-" + driver + "-" + name)).string();

    Picture expected;
    if (!loadPicture(goldenPath, expected)) {
        savePicture(actual, stem + "-actual.png");
        return Outcome{false, "no golden picture " + goldenPath + "; actual written to " + stem + "-actual.png"};
    }
    // Must come before the pixel loop, which indexes both buffers by the actual picture's size.
    if (expected.width != actual.width || expected.height != actual.height) {
        savePicture(actual, stem + "-actual.png");
        return Outcome{false, "size differs from " + goldenPath};
    }
    // The difference picture shows differing pixels in red over a darkened copy of the actual one.
    Picture diff = actual;
    size_t differing = 0;
    const size_t pixels = static_cast<size_t>(actual.width) * actual.height;
    for (size_t i = 0; i < pixels; ++i) {
        bool off = false;
        // Alpha counts too. With a tolerance of 24, a channel off by 24 still matches and one off
        // by 25 does not.
        for (int c = 0; c < 4; ++c)
            off |= std::abs(int(actual.rgba[i * 4 + c]) - int(expected.rgba[i * 4 + c])) > kChannelTolerance;
        differing += off ? 1 : 0;
        for (int c = 0; c < 3; ++c)
            diff.rgba[i * 4 + c] = off ? (c == 0 ? 255 : 0) : actual.rgba[i * 4 + c] / 4;
        diff.rgba[i * 4 + 3] = 255;
    }
    // The limit is rounded down: 720 x 1280 has 921600 pixels, so 4608 may differ, while a 10 x 10
    // picture may have none.
    if (differing <= static_cast<size_t>(kDifferingFraction * pixels))
        return Outcome{true, std::string()};
    savePicture(actual, stem + "-actual.png");
    savePicture(diff, stem + "-diff.png");
    return Outcome{false, std::to_string(differing) + " of " + std::to_string(pixels) + " pixels differ from " +
                              goldenPath + "; see " + stem + "-actual.png and -diff.png"};
}

} // namespace golden
