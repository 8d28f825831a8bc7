#include "engine/image/PictureHeader.h"

#include "engine/image/GifDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Bounds-checked reads of the header bytes: a read past the end gives false.
class Bytes {
public:
    Bytes(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool has(std::size_t at, std::size_t count) const { return at <= size_ && count <= size_ - at; }
    bool startsWith(std::size_t at, const char* text) const {
        const std::size_t n = std::strlen(text);
        return has(at, n) && std::memcmp(data_ + at, text, n) == 0;
    }
    std::uint32_t u8(std::size_t at) const { return data_[at]; }
    std::uint32_t be16(std::size_t at) const { return u8(at) << 8 | u8(at + 1); }
    std::uint32_t be32(std::size_t at) const { return be16(at) << 16 | be16(at + 2); }
    std::uint32_t le16(std::size_t at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t le24(std::size_t at) const { return le16(at) | u8(at + 2) << 16; }
    std::uint32_t le32(std::size_t at) const { return le16(at) | le16(at + 2) << 16; }
    std::size_t size() const { return size_; }

private:
    const unsigned char* data_;
    std::size_t size_;
};

// The JPEG markers that start a frame and carry its size (all SOFn but DHT, JPG and DAC).
bool isStartOfFrame(std::uint32_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the JPEG markers up to the first frame header.
bool probeJpeg(const Bytes& b, std::int64_t& width, std::int64_t& height) {
    std::size_t at = 2;
    while (b.has(at, 2)) {
        if (b.u8(at) != 0xFF)
            return false;
        const std::uint32_t marker = b.u8(at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // markers without a length
        if (marker == 0xD9 || marker == 0xDA || !b.has(at, 2))
            return false; // the image data or its end came before any frame header
        const std::uint32_t length = b.be16(at);
        if (length < 2)
            return false;
        if (isStartOfFrame(marker)) {
            if (!b.has(at, 7))
                return false;
            height = b.be16(at + 3);
            width = b.be16(at + 5);
            return true;
        }
        at += length;
    }
    return false;
}

bool probeBmp(const Bytes& b, std::int64_t& width, std::int64_t& height) {
    if (!b.has(14, 4))
        return false;
    const std::uint32_t headerSize = b.le32(14);
    if (headerSize == 12) {
        if (!b.has(18, 4))
            return false;
        width = b.le16(18);
        height = b.le16(20);
        return true;
    }
    if (!b.has(18, 8))
        return false;
    // Signed: a negative height stores the rows top down.
    width = std::llabs(static_cast<std::int32_t>(b.le32(18)));
    height = std::llabs(static_cast<std::int32_t>(b.le32(22)));
    return true;
}

bool probeWebp(const Bytes& b, std::int64_t& width, std::int64_t& height) {
    if (b.startsWith(12, "VP8 ")) {
        if (!b.has(20, 10) || b.u8(23) != 0x9D || b.u8(24) != 0x01 || b.u8(25) != 0x2A)
            return false;
        width = b.le16(26) & 0x3FFF;
        height = b.le16(28) & 0x3FFF;
        return true;
    }
    if (b.startsWith(12, "VP8L")) {
        if (!b.has(20, 5) || b.u8(20) != 0x2F)
            return false;
        const std::uint32_t bits = b.le32(21);
        width = (bits & 0x3FFF) + 1;
        height = ((bits >> 14) & 0x3FFF) + 1;
        return true;
    }
    if (b.startsWith(12, "VP8X")) {
        if (!b.has(24, 6))
            return false;
        width = static_cast<std::int64_t>(b.le24(24)) + 1;
        height = static_cast<std::int64_t>(b.le24(27)) + 1;
        return true;
    }
    return false;
}

} // namespace

bool PictureHeader::probe(const unsigned char* data, std::size_t size) {
    format_ = Format::Unknown;
    width_ = height_ = 0;
    if (data == nullptr)
        return false;
    const Bytes b(data, size);
    std::int64_t w = 0, h = 0;
    if (b.startsWith(0, "\x89PNG\r\n\x1a\n")) {
        if (!b.startsWith(12, "IHDR") || !b.has(16, 8))
            return false;
        return set(Format::Png, b.be32(16), b.be32(20));
    }
    if (b.has(0, 3) && b.u8(0) == 0xFF && b.u8(1) == 0xD8 && b.u8(2) == 0xFF)
        return probeJpeg(b, w, h) && set(Format::Jpeg, w, h);
    // A GIF is decoded as a still picture of its first frame, onto a canvas known beforehand.
    if (b.startsWith(0, "GIF87a") || b.startsWith(0, "GIF89a"))
        return GifDecoder::canvasSize(data, size, w, h) && set(Format::Gif, w, h);
    if (b.startsWith(0, "BM"))
        return probeBmp(b, w, h) && set(Format::Bmp, w, h);
    if (b.startsWith(0, "RIFF") && b.startsWith(8, "WEBP"))
        return probeWebp(b, w, h) && set(Format::Webp, w, h);
    return false;
}

bool PictureHeader::set(Format format, std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        return false;
    format_ = format;
    // Anything beyond the largest side allowed is not decodable either way; keep it in an int.
    width_ = static_cast<int>(std::min<std::int64_t>(width, kMaxSide + 1));
    height_ = static_cast<int>(std::min<std::int64_t>(height, kMaxSide + 1));
    return true;
}

bool PictureHeader::decodable(std::int64_t maxPixels) const {
    return format_ != Format::Unknown && width_ > 0 && height_ > 0 && width_ <= kMaxSide && height_ <= kMaxSide &&
           static_cast<std::int64_t>(width_) * height_ <= maxPixels;
}

} // namespace engine
