/*
 * Turns encoded picture bytes into RGBA rows in two steps. open() probes the header, checks the
 * size against the limit and settles the output size; decodeInto() then hands the bytes to the
 * decoder of the format found, which writes into the caller's rows. Between the two calls the
 * caller sizes its memory from width() and height(). data_ stays null until open() has passed its
 * checks, and decodeInto() relies on that to refuse.
 */
#include "engine/image/PictureDecoder.h"

#include "engine/image/GifDecoder.h"
#include "engine/image/JpegDecoder.h"
#include "engine/image/PngDecoder.h"

#include <SDL.h>
#include <webp/decode.h>

#include <climits>
#include <utility>

namespace engine {

bool PictureDecoder::open(const unsigned char* data, std::size_t size, std::int64_t maxPixels, int jpegDenominator) {
    data_ = nullptr;
    size_ = 0;
    width_ = height_ = 0;
    problem_.clear();
    if (data == nullptr || size == 0 || !header_.probe(data, size))
        return fail("not a PNG, JPEG, GIF, BMP or WebP picture");
    // A BMP passes through a copy of SDL's before it reaches the caller's memory, and its file
    // is about as large as its pixels: half the pixels keep it within what other formats cost.
    if (header_.format() == PictureHeader::Format::Bmp)
        maxPixels /= 2;
    // With the default limit of 16,777,216 a BMP gets 8,388,608 pixels: 4096 x 2048 just passes,
    // 4096 x 2049 fails.
    if (!header_.decodable(maxPixels))
        return fail(std::to_string(header_.width()) + " x " + std::to_string(header_.height()) +
                    " pixels, more than a picture may have");
    // Other formats ignore the requested denominator, so even an invalid one passes for them.
    denominator_ = header_.format() == PictureHeader::Format::Jpeg ? jpegDenominator : 1;
    if (denominator_ != 1 && denominator_ != 2 && denominator_ != 4 && denominator_ != 8)
        return fail("no such shrinking");
    data_ = data;
    size_ = size;
    // Sides round up: 1001 pixels at 1/8 give (1001 + 7) / 8 = 126. JpegDecoder refuses the
    // picture if libjpeg arrives at another size.
    width_ = JpegDecoder::shrunk(header_.width(), denominator_);
    height_ = JpegDecoder::shrunk(header_.height(), denominator_);
    return true;
}

bool PictureDecoder::decodeInto(std::uint8_t* pixels, std::size_t pitch) {
    if (data_ == nullptr || pixels == nullptr || pitch < static_cast<std::size_t>(width_) * 4)
        return fail("nothing to decode");
    bool ok = false;
    switch (header_.format()) {
    case PictureHeader::Format::Png:
        ok = PngDecoder::decode(data_, size_, width_, height_, pixels, pitch);
        break;
    case PictureHeader::Format::Jpeg:
        ok = JpegDecoder::decode(data_, size_, denominator_, width_, height_, pixels, pitch);
        break;
    case PictureHeader::Format::Gif:
        ok = GifDecoder::decode(data_, size_, width_, height_, pixels, pitch);
        break;
    case PictureHeader::Format::Bmp:
        ok = decodeBmp(pixels, pitch);
        break;
    case PictureHeader::Format::Webp:
        ok = decodeWebp(pixels, pitch);
        break;
    case PictureHeader::Format::Unknown:
        break;
    }
    return ok || fail("damaged picture data");
}

bool PictureDecoder::decodeBmp(std::uint8_t* pixels, std::size_t pitch) const {
    if (size_ > static_cast<std::size_t>(INT_MAX) || pitch > static_cast<std::size_t>(INT_MAX))
        return false;
    SDL_RWops* source = SDL_RWFromConstMem(data_, static_cast<int>(size_));
    // The 1 makes SDL close source itself, on failure too, so it must not be closed again here.
    SDL_Surface* decoded = source != nullptr ? SDL_LoadBMP_RW(source, 1) : nullptr;
    if (decoded == nullptr)
        return false;
    // Blitted without blending onto a surface over the caller's rows: SDL converts any layout,
    // palettes included, on the way.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width_, height_, 32, static_cast<int>(pitch),
                                                             SDL_PIXELFORMAT_RGBA32);
    // The size is compared first because a blit clips silently: a smaller picture would leave some
    // of the caller's rows unwritten and still succeed.
    bool ok = target != nullptr && decoded->w == width_ && decoded->h == height_ &&
              SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE) == 0 &&
              SDL_BlitSurface(decoded, nullptr, target, nullptr) == 0;
    // Frees only the surface around the caller's rows, not the pixels; SDL accepts null here.
    SDL_FreeSurface(target);
    SDL_FreeSurface(decoded);
    return ok;
}

bool PictureDecoder::decodeWebp(std::uint8_t* pixels, std::size_t pitch) const {
    WebPBitstreamFeatures features;
    // Animated files are refused, and the size must match because the caller's rows were measured
    // from the probed header.
    if (WebPGetFeatures(data_, size_, &features) != VP8_STATUS_OK || features.has_animation ||
        features.width != width_ || features.height != height_ || pitch > static_cast<std::size_t>(INT_MAX))
        return false;
    return WebPDecodeRGBAInto(data_, size_, pixels, pitch * static_cast<std::size_t>(height_), static_cast<int>(pitch)) !=
           nullptr;
}

bool PictureDecoder::fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
}

} // namespace engine
