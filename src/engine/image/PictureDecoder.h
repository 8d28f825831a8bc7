#pragma once

#include "engine/image/PictureHeader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The one way a picture is decoded, for picture files and picked photos alike. It accepts PNG,
// JPEG, GIF, BMP and WebP and nothing else; it decodes each with the decoder of the format its
// header names (never one that guesses the format again from the bytes), only up to a size
// read from the header before any pixel memory is taken, and straight into memory the caller
// provides, in the one layout every texture uses: 8-bit R, G, B, A.
class PictureDecoder {
public:
    // Reads the header of the encoded bytes (which must stay alive until decodeInto). A JPEG is
    // shrunk by 1/jpegDenominator (1, 2, 4 or 8) while it is decoded; other formats are decoded
    // whole. False, with problem() saying why in a few words, for bytes that are none of the
    // five formats, or whose header names a size beyond PictureHeader::kMaxSide or more than
    // maxPixels pixels (counted before shrinking; for a BMP, which is decoded through a copy,
    // half of maxPixels).
    bool open(const unsigned char* data, std::size_t size, std::int64_t maxPixels = PictureHeader::kMaxPixels,
              int jpegDenominator = 1);

    // The size of the decoded picture (0 before a successful open).
    int width() const { return width_; }
    int height() const { return height_; }

    // The format open() found.
    PictureHeader::Format format() const { return header_.format(); }

    // Decodes into height() rows of pitch bytes (at least width() x 4), each starting with
    // width() pixels. False, with problem() set, when the data does not decode to exactly the
    // size the header announced; the rows are then undefined.
    bool decodeInto(std::uint8_t* pixels, std::size_t pitch);

    // Why open or decodeInto failed, for a one-line message ("not a PNG, JPEG, GIF, BMP or WebP
    // picture", ...); empty after success.
    const std::string& problem() const { return problem_; }

private:
    bool fail(std::string problem);
    bool decodeBmp(std::uint8_t* pixels, std::size_t pitch) const;
    bool decodeWebp(std::uint8_t* pixels, std::size_t pitch) const;

    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    PictureHeader header_;
    int denominator_ = 1;
    int width_ = 0;
    int height_ = 0;
    std::string problem_;
};

} // namespace engine
