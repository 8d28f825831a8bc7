#pragma once

// Golden-picture comparison for headless rendering tests. Golden pictures live under
// tests/data/engine/golden/<driver>/<name>.png, one set per renderer driver, because OpenGL
// and the software renderer rasterise edges slightly differently. A pixel differs when any
// channel is off by more than kChannelTolerance; a picture matches when at most
// kDifferingFraction of its pixels differ. On a mismatch (or a missing golden picture) the
// actual picture and a difference picture are written to <build>/golden-failures/.
// Setting QUILLMERE_UPDATE_GOLDEN=1 writes the actual picture as the new golden one.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace golden {

constexpr int kChannelTolerance = 24;
constexpr double kDifferingFraction = 0.005;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

inline bool savePicture(const Picture& p, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(p.rgba.data()), p.width, p.height,
                                                        32, p.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s)
        return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

inline bool loadPicture(const std::string& path, Picture& out) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw)
        return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s)
        return false;
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
    for (int y = 0; y < s->h; ++y)
        SDL_memcpy(out.rgba.data() + static_cast<size_t>(y) * s->w * 4,
                   static_cast<unsigned char*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return true;
}

// Result of a comparison: empty message when the pictures match.
struct Outcome {
    bool matches = false;
    std::string message;
};

inline Outcome compare(const std::string& driver, const std::string& name, const Picture& actual) {
    const std::string goldenPath = std::string(QM_TEST_DATA) + "/engine/golden/" + driver + "/" + name + ".png";
    const char* update = std::getenv("QUILLMERE_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        savePicture(actual, goldenPath);
        return Outcome{true, std::string()};
    }
    const std::string failDir = std::string(QM_BUILD_DIR) + "/golden-failures";
    ::mkdir(failDir.c_str(), 0755);
    const std::string stem = failDir + "/" + driver + "-" + name;

    Picture expected;
    if (!loadPicture(goldenPath, expected)) {
        savePicture(actual, stem + "-actual.png");
        return Outcome{false, "no golden picture " + goldenPath + "; actual written to " + stem + "-actual.png"};
    }
    if (expected.width != actual.width || expected.height != actual.height) {
        savePicture(actual, stem + "-actual.png");
        return Outcome{false, "size differs from " + goldenPath};
    }
    Picture diff = actual;
    size_t differing = 0;
    const size_t pixels = static_cast<size_t>(actual.width) * actual.height;
    for (size_t i = 0; i < pixels; ++i) {
        bool off = false;
        for (int c = 0; c < 4; ++c)
            off |= std::abs(int(actual.rgba[i * 4 + c]) - int(expected.rgba[i * 4 + c])) > kChannelTolerance;
        differing += off ? 1 : 0;
        diff.rgba[i * 4 + 0] = off ? 255 : actual.rgba[i * 4 + 0] / 4;
        diff.rgba[i * 4 + 1] = off ? 0 : actual.rgba[i * 4 + 1] / 4;
        diff.rgba[i * 4 + 2] = off ? 0 : actual.rgba[i * 4 + 2] / 4;
        diff.rgba[i * 4 + 3] = 255;
    }
    if (differing <= static_cast<size_t>(kDifferingFraction * pixels))
        return Outcome{true, std::string()};
    savePicture(actual, stem + "-actual.png");
    savePicture(diff, stem + "-diff.png");
    return Outcome{false, std::to_string(differing) + " of " + std::to_string(pixels) + " pixels differ from " +
                              goldenPath + "; see " + stem + "-actual.png and -diff.png"};
}

} // namespace golden
