/*
 * Holds a picture as tightly packed rows of 8-bit RGBA and reads, reduces, crops and encodes it.
 * Loading goes through decode() or decodeToFit() to decodeWith(), which fills a fresh buffer and
 * hands it to assign(). The loading methods clear the image first, so a failed load leaves no
 * earlier picture behind. Reducing and cropping return another Image and leave the source alone,
 * while PNG output is built up in memory before a file is written.
 */
#include "engine/image/Image.h"

#include "engine/FileService.h"
#include "engine/image/JpegDecoder.h"
#include "engine/image/PictureDecoder.h"
#include "engine/image/PictureHeader.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace engine {

bool Image::decode(const unsigned char* data, std::size_t size) {
    clear();
    PictureDecoder decoder;
    if (decoder.open(data, size) && decodeWith(decoder))
        return true;
    // decodeWith() may have set a reason already, such as too little memory; the decoder's own is
    // taken only when it has not.
    if (problem_.empty())
        problem_ = decoder.problem();
    return false;
}

bool Image::decodeToFit(const unsigned char* data, std::size_t size, int shortSide, int longSide) {
    clear();
    PictureHeader header;
    if (data == nullptr || !header.probe(data, size) || header.format() != PictureHeader::Format::Jpeg ||
        !header.decodable(PictureHeader::kMaxShrunkPixels) || shortSide <= 0 || longSide <= 0)
        return decode(data, size);
    // The size it will be shown at, rounded up; each halving must still cover it.
    const int width = header.width();
    const int height = header.height();
    // For a 4000x3000 JPEG with sides 600 and 800, both ratios are 0.2, so it is shown at 800x600.
    // An eighth (500x375) is too small and a quarter (1000x750) covers it, so the loop stops at 4.
    // The 1.0 keeps a small picture from being enlarged; its denominator falls to 1.
    const double factor = std::min({1.0, static_cast<double>(shortSide) / std::min(width, height),
                                    static_cast<double>(longSide) / std::max(width, height)});
    const double shownWidth = std::ceil(width * factor);
    const double shownHeight = std::ceil(height * factor);
    int denominator = 8;
    while (denominator > 1 && (JpegDecoder::shrunk(width, denominator) < shownWidth ||
                               JpegDecoder::shrunk(height, denominator) < shownHeight))
        denominator /= 2;
    PictureDecoder decoder;
    // The header was checked against the limit for shrunk pictures only, so the size that will
    // really be allocated is checked here, after open() has succeeded. The product is taken in 64
    // bits because two int sides could overflow an int.
    if (decoder.open(data, size, PictureHeader::kMaxShrunkPixels, denominator) &&
        static_cast<std::int64_t>(decoder.width()) * decoder.height() <= PictureHeader::kMaxPixels &&
        decodeWith(decoder))
        return true;
    problem_ = decoder.problem().empty() ? "too large even when shrunk" : decoder.problem();
    return false;
}

bool Image::decodeWith(PictureDecoder& decoder) {
    try {
        // The pixels are built in a local vector and moved into the image last, so a decode that
        // fails halfway leaves no partial picture in it.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(decoder.width()) * decoder.height() * 4);
        if (!decoder.decodeInto(pixels.data(), static_cast<std::size_t>(decoder.width()) * 4)) {
            problem_ = decoder.problem();
            return false;
        }
        return assign(decoder.width(), decoder.height(), std::move(pixels));
    } catch (const std::bad_alloc&) {
        // Too little memory for this picture: it is not taken.
        problem_ = "too little memory";
        return false;
    }
}

bool Image::loadFile(const std::string& path) {
    // Needed although decode() clears as well: a failed read returns before reaching it.
    clear();
    std::string bytes;
    if (!FileService::instance().readFile(path, bytes, kMaxFileSize)) {
        problem_ = "unreadable, or larger than a picture file may be";
        return false;
    }
    return decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

namespace {

// Collects libpng's output in memory, so that the file can be replaced in one step.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
    // The io pointer is the output string that encodePngRows passes to png_set_write_fn.
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// A string has nothing to flush, but passing null instead would select libpng's default flush,
// which treats the io pointer as a FILE.
void flushNothing(png_structp) {}

} // namespace

bool Image::encodePng(std::string& out, bool withAlpha) const {
    out.clear();
    if (empty())
        return false;
    return encodePngRows(
        width_, height_, [this](int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_ * 4; }, out,
        withAlpha);
}

// Asks rowAt for the rows from 0 to height - 1, one at a time. Each must hold width pixels of 4
// bytes, even without alpha. A row is copied before the next is requested, so the source may reuse
// one buffer. A null row abandons the picture and leaves out empty.
bool Image::encodePngRows(int width, int height, const RowSource& rowAt, std::string& out, bool withAlpha) {
    out.clear();
    if (width <= 0 || height <= 0 || !rowAt)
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
    // Allocated before setjmp, so that an error jump does not leave the vector's scope and skip
    // its destructor.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * channels);
    // libpng reports errors by jumping back here; nothing below owns memory but the vectors.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, appendToString, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
        withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Photos compress little better at high levels, but take many times longer: the picked
    // picture is saved while the player waits.
    png_set_compression_level(png, 2);
    // libpng chooses a filter for each row among those allowed; with only these two it has less to
    // try.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = rowAt(y);
        if (!src) {
            png_destroy_write_struct(&png, &info);
            out.clear();
            return false;
        }
        if (withAlpha) {
            std::copy(src, src + row.size(), row.begin());
        } else {
            // Without alpha the fourth byte is dropped and the colours stay as they are; nothing
            // is blended with a background.
            for (int x = 0; x < width; ++x) {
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
    // The file is touched only after the whole picture has been encoded.
    return encodePng(encoded, withAlpha) && FileService::instance().writeFileAtomically(path, encoded);
}

namespace {

// How the source pixels of a range cover one destination pixel, along one axis: the first
// source index and the weight of each source pixel from there (weights sum to 1).
struct Span {
    int first = 0;
    std::vector<float> weights;
};

// Splits source pixels 0..from among destination pixels 0..to (to <= from) by overlap.
std::vector<Span> spans(int from, int to) {
    std::vector<Span> result(to);
    // Reducing 5 pixels to 2 gives a scale of 2.5. The first span covers pixels 0 to 2 with
    // weights 0.4, 0.4 and 0.2, the second starts at pixel 2 with 0.2, 0.4 and 0.4, so the middle
    // pixel is shared.
    const double scale = static_cast<double>(from) / to;
    for (int d = 0; d < to; ++d) {
        const double begin = d * scale;
        // Capped at from, since rounding in the product could otherwise add a pixel beyond the
        // last one.
        const double end = std::min(static_cast<double>(from), (d + 1) * scale);
        Span& span = result[d];
        span.first = static_cast<int>(begin);
        for (int s = span.first; s < end; ++s) {
            const double overlap = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
            span.weights.push_back(static_cast<float>(overlap / scale));
        }
    }
    return result;
}

// Resamples one source row of RGBA bytes into destination-width RGBA floats.
void resampleRow(const std::uint8_t* row, const std::vector<Span>& columns, std::vector<float>& out) {
    for (std::size_t d = 0; d < columns.size(); ++d) {
        float sum[4] = {0, 0, 0, 0};
        const Span& span = columns[d];
        const std::uint8_t* pixel = row + static_cast<std::size_t>(span.first) * 4;
        for (float w : span.weights) {
            for (int c = 0; c < 4; ++c)
                sum[c] += w * pixel[c];
            pixel += 4;
        }
        for (int c = 0; c < 4; ++c)
            out[d * 4 + c] = sum[c];
    }
}

} // namespace

Image Image::reducedTo(int width, int height) const {
    // This only ever shrinks: a size larger on either axis, or not positive, gives back an
    // unchanged copy.
    if (empty() || width <= 0 || height <= 0 || width > width_ || height > height_)
        return *this;
    if (width == width_ && height == height_)
        return *this;
    const std::vector<Span> columns = spans(width_, width);
    const std::vector<Span> rows = spans(height_, height);
    const std::size_t sourceRow = static_cast<std::size_t>(width_) * 4;
    std::vector<float> resampled(static_cast<std::size_t>(width) * 4);
    std::vector<float> sum(resampled.size());
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const Span& span = rows[y];
        // Sums the source rows under this destination row, each first reduced in width. A source
        // row that straddles two destination rows is resampled for both, which keeps the working
        // memory to two rows of floats.
        for (std::size_t k = 0; k < span.weights.size(); ++k) {
            resampleRow(pixels_.data() + sourceRow * (span.first + k), columns, resampled);
            for (std::size_t i = 0; i < sum.size(); ++i)
                sum[i] += span.weights[k] * resampled[i];
        }
        std::uint8_t* dest = out.data() + static_cast<std::size_t>(y) * width * 4;
        // Rounded rather than cut off: weights summing to a hair under 1 would turn an alpha of
        // 255 into 254, and isOpaque() would fail.
        for (std::size_t i = 0; i < sum.size(); ++i)
            dest[i] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[i]), 0L, 255L));
    }
    Image reduced;
    reduced.assign(width, height, std::move(out));
    return reduced;
}

Image Image::cropped(int x, int y, int width, int height) const {
    // Clips the rectangle to the picture. On a 100x80 image, x -10, y 70, width 30 and height 20
    // leave columns 0 to 19 and rows 70 to 79, a 20x10 part. A negative size counts as 0, and no
    // overlap gives an empty image.
    const int left = std::max(0, x), top = std::max(0, y);
    const int right = std::min(width_, x + std::max(0, width)), bottom = std::min(height_, y + std::max(0, height));
    Image part;
    if (right <= left || bottom <= top)
        return part;
    const std::size_t row = static_cast<std::size_t>(right - left) * 4;
    std::vector<std::uint8_t> out(row * (bottom - top));
    for (int r = top; r < bottom; ++r)
        std::copy_n(pixels_.data() + (static_cast<std::size_t>(r) * width_ + left) * 4, row,
                    out.data() + static_cast<std::size_t>(r - top) * row);
    part.assign(right - left, bottom - top, std::move(out));
    return part;
}

std::uint32_t Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    // Red ends up in the top byte and alpha in the lowest: 255, 128, 0, 255 becomes 0xFF8000FF.
    // The 0 returned outside the picture looks the same as a transparent black pixel.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool Image::assign(int width, int height, std::vector<std::uint8_t> rgba) {
    // Keeps the rule the other methods index by: exactly 4 bytes for each pixel. A mismatch is
    // refused before any member changes, so the former picture stays.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    return true;
}

void Image::clear() {
    problem_.clear();
    width_ = 0;
    height_ = 0;
    pixels_.clear();
}

bool Image::isOpaque() const {
    // Alpha is every fourth byte, starting at 3. An empty image has none to fail the test and
    // counts as opaque.
    for (std::size_t i = 3; i < pixels_.size(); i += 4)
        if (pixels_[i] != 255)
            return false;
    return true;
}

} // namespace engine
