#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The format and size of an encoded picture, read from its header alone, so that a picture too
// large to decode safely is refused before any pixel memory is asked for. Knows the formats
// the game decodes: PNG, JPEG, GIF, BMP and WebP. The size is the one the decoder of each
// format will decode (for a GIF, the canvas of its first frame), so checking it bounds the decode.
class PictureHeader {
public:
    enum class Format { Unknown, Png, Jpeg, Gif, Bmp, Webp };

    // The most pixels a picture may have to be decoded whole (4096 x 4096): decoding takes up
    // to 8 bytes a pixel at its peak, so 128 MB.
    static constexpr std::int64_t kMaxPixels = 16'777'216;

    // The most pixels a JPEG may have when it is shrunk while decoding (Image::decodeToFit):
    // room for a 50-megapixel phone photo (8160 x 6120) with some to spare.
    static constexpr std::int64_t kMaxShrunkPixels = 56'000'000;

    // The longest side a picture may have, whatever its area.
    static constexpr int kMaxSide = 32768;

    // Reads the header of data. False, leaving the header Unknown and 0 x 0, when the bytes are
    // none of the known formats or the header is cut short or names no size.
    bool probe(const unsigned char* data, std::size_t size);

    // Whether a picture of this size may be decoded: known, not empty, within kMaxSide and
    // maxPixels.
    bool decodable(std::int64_t maxPixels = kMaxPixels) const;

    Format format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool set(Format format, std::int64_t width, std::int64_t height);

    Format format_ = Format::Unknown;
    int width_ = 0;
    int height_ = 0;
};

} // namespace engine
