#include "engine/image/Image.h"

#include <SDL.h>
#include <SDL_image.h>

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
bool isKnownPictureFormat(SDL_RWops* source)
{
    return IMG_isPNG(source) || IMG_isJPG(source) || IMG_isWEBP(source) || IMG_isGIF(source)
        || IMG_isBMP(source);
}

} // namespace

bool Image::decode(const unsigned char* data, std::size_t size)
{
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

bool Image::loadFile(const std::string& path)
{
    clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    return decode(bytes.data(), bytes.size());
}

bool Image::savePng(const std::string& path, bool withAlpha) const
{
    if (empty() || path.empty())
        return false;

    const int channels = withAlpha ? 4 : 3;
    std::vector<std::uint8_t> packed;
    if (withAlpha) {
        packed = pixels_;
    } else {
        packed.resize(static_cast<std::size_t>(width_) * height_ * 3);
        for (std::size_t src = 0, dst = 0; src < pixels_.size(); src += 4, dst += 3) {
            packed[dst] = pixels_[src];
            packed[dst + 1] = pixels_[src + 1];
            packed[dst + 2] = pixels_[src + 2];
        }
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        packed.data(), width_, height_, channels * 8, width_ * channels,
        withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24));
    if (!surface)
        return false;

    const std::string partial = path + ".part";
    if (IMG_SavePNG(surface.get(), partial.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

std::uint32_t Image::pixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool Image::assign(int width, int height, std::vector<std::uint8_t> rgba)
{
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    return true;
}

void Image::clear()
{
    width_ = 0;
    height_ = 0;
    pixels_.clear();
}

} // namespace engine
