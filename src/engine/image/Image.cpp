#include "engine/image/Image.h"

#include "engine/FileService.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The formats a phone gallery or our own resources can hand over. Checking the
// signature first keeps SDL_image from guessing at arbitrary bytes.
bool isKnownPictureFormat(SDL_RWops* source) {
    return IMG_isPNG(source) || IMG_isJPG(source) || IMG_isWEBP(source) || IMG_isGIF(source)
        || IMG_isBMP(source);
}

} // namespace

bool Image::decode(const unsigned char* data, std::size_t size) {
    clear();
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX))
        return false;

    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (source == nullptr)
        return false;
    if (!isKnownPictureFormat(source)) {
        SDL_RWclose(source);
        return false;
    }
    SurfacePtr decoded(IMG_Load_RW(source, 1));
    if (!decoded)
        return false;

    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || rgba->w <= 0 || rgba->h <= 0)
        return false;

    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(rgba->h));
    if (SDL_LockSurface(rgba.get()) != 0)
        return false;
    const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + rowBytes * y, rows + static_cast<std::size_t>(rgba->pitch) * y, rowBytes);
    SDL_UnlockSurface(rgba.get());

    width_ = rgba->w;
    height_ = rgba->h;
    pixels_ = std::move(pixels);
    return true;
}

bool Image::loadFile(const std::string& path) {
    clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    return decode(bytes.data(), bytes.size());
}

namespace {

// Collects libpng's output in memory, so that the file can be replaced in one step.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

} // namespace

bool Image::encodePng(std::string& out, bool withAlpha) const {
    out.clear();
    if (empty())
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const int channels = withAlpha ? 4 : 3;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width_) * channels);
    // libpng reports errors by jumping back here; nothing below owns memory but the vectors.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, appendToString, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
        withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Photos compress little better at high levels, but take many times longer: the picked
    // picture is saved while the player waits.
    png_set_compression_level(png, 2);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* src = pixels_.data() + static_cast<std::size_t>(y) * width_ * 4;
        if (withAlpha) {
            std::copy(src, src + row.size(), row.begin());
        } else {
            for (int x = 0; x < width_; ++x) {
                row[x * 3] = src[x * 4];
                row[x * 3 + 1] = src[x * 4 + 1];
                row[x * 3 + 2] = src[x * 4 + 2];
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool Image::savePng(const std::string& path, bool withAlpha) const {
    if (empty() || path.empty())
        return false;
    std::string encoded;
    return encodePng(encoded, withAlpha) && FileService::instance().writeFileAtomically(path, encoded);
}

std::uint32_t Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool Image::assign(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    return true;
}

void Image::clear() {
    width_ = 0;
    height_ = 0;
    pixels_.clear();
}

} // namespace engine
