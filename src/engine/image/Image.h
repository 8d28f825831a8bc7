#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class PictureDecoder;

// A decoded picture in memory (8-bit RGBA pixels, rows from top to bottom), decoded from the
// bytes of a PNG, JPEG or other picture a gallery hands over, and written as PNG files.
class Image {
public:
    // An empty image (0 × 0).
    Image() = default;

    // The largest picture file loadFile reads.
    static constexpr std::size_t kMaxFileSize = 64u << 20;

    // Decodes encoded bytes (PNG, JPEG, WebP, GIF or BMP, through PictureDecoder). On success
    // the image holds the picture and true is returned; bytes that are not such a picture, do
    // not decode, or whose header claims more than PictureHeader::kMaxPixels give false and
    // leave the image empty, as does running out of memory.
    bool decode(const unsigned char* data, std::size_t size);

    // Decodes as decode() does a picture that will be shown no larger than a box of shortSide
    // by longSide (in either orientation). A JPEG of up to PictureHeader::kMaxShrunkPixels is
    // shrunk while it is decoded, by the largest of 1/2, 1/4 and 1/8 that still leaves it
    // covering the size it will be shown at, so a 50-megapixel photo takes a few megabytes;
    // other formats decode whole, within PictureHeader::kMaxPixels.
    bool decodeToFit(const unsigned char* data, std::size_t size, int shortSide, int longSide);

    // Reads a picture file (a regular file of at most kMaxFileSize bytes) and decodes it as
    // decode() does; false when unreadable.
    bool loadFile(const std::string& path);

    // Writes the image to path as PNG. By default the alpha channel is dropped and the
    // file is RGB; withAlpha keeps RGBA. The file is replaced atomically, so path holds
    // either its old content or the whole new picture. False when the image is empty or the
    // file cannot be written.
    bool savePng(const std::string& path, bool withAlpha = false) const;

    // Encodes the image as PNG bytes into out (RGB unless withAlpha). False, leaving out
    // empty, when the image is empty or encoding fails.
    bool encodePng(std::string& out, bool withAlpha = false) const;

    // The row y (0 the top) of a picture being encoded, width pixels of 8-bit R, G, B, A;
    // null when it cannot be had.
    using RowSource = std::function<const std::uint8_t*(int y)>;

    // Encodes a picture of width x height whose rows rowAt hands over one at a time, top row
    // first, as encodePng does, without the whole picture in memory. False, leaving out
    // empty, when the size is not positive, a row cannot be had or encoding fails.
    static bool encodePngRows(int width, int height, const RowSource& rowAt, std::string& out, bool withAlpha);

    // Why the last decode, decodeToFit or loadFile failed, in a few words for a one-line
    // message ("not a PNG, JPEG, GIF, BMP or WebP picture", ...); empty after success.
    const std::string& problem() const { return problem_; }

    // Width in pixels (0 when empty).
    int width() const { return width_; }

    // Height in pixels (0 when empty).
    int height() const { return height_; }

    // True when no picture is held.
    bool empty() const { return pixels_.empty(); }

    // True when every pixel is fully opaque (an empty image is).
    bool isOpaque() const;

    // The pixels, width × height × 4 bytes in R, G, B, A order, rows top to bottom.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // The picture reduced to width x height by area averaging (each pixel the mean of the
    // pixels it covers); a copy of the picture when that is not smaller in both directions
    // or the size is not positive.
    Image reducedTo(int width, int height) const;

    // The part of width x height pixels whose top-left pixel is (x, y), cut to the picture:
    // an empty image when nothing of it lies inside.
    Image cropped(int x, int y, int width, int height) const;

    // The pixel at (x, y) as 0xRRGGBBAA; 0 outside the image.
    std::uint32_t pixelAt(int x, int y) const;

    // Replaces the content with the given RGBA pixels (width × height × 4 bytes);
    // false, leaving the image unchanged, when the sizes do not match.
    bool assign(int width, int height, std::vector<std::uint8_t> rgba);

private:
    void clear();
    bool decodeWith(PictureDecoder& decoder);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::string problem_;
};

} // namespace engine
