#pragma once

// Encoded pictures, or just their headers, that claim any size: the inputs a hostile gallery
// can hand over. Built byte by byte, so a test states exactly what the header says.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace hostile {

inline void putBe16(std::string& s, std::uint32_t v) {
    s += char(v >> 8);
    s += char(v);
}
inline void putBe32(std::string& s, std::uint32_t v) {
    putBe16(s, v >> 16);
    putBe16(s, v & 0xFFFF);
}
inline void putLe16(std::string& s, std::uint32_t v) {
    s += char(v);
    s += char(v >> 8);
}
inline void putLe32(std::string& s, std::uint32_t v) {
    putLe16(s, v & 0xFFFF);
    putLe16(s, v >> 16);
}

// The PNG signature and an IHDR chunk (its checksum left 0: the probe does not read it).
inline std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    putBe32(s, 13);
    s += "IHDR";
    putBe32(s, w);
    putBe32(s, h);
    s += std::string("\x08\x06\x00\x00\x00", 5);
    putBe32(s, 0);
    return s;
}

// A JPEG start, an APP0 segment and a baseline frame header of that size.
inline std::string jpegHeader(std::uint32_t w, std::uint32_t h) {
    std::string s("\xff\xd8\xff\xe0", 4);
    putBe16(s, 16);
    s += std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    s += std::string("\xff\xc0", 2);
    putBe16(s, 17);
    s += char(8);
    putBe16(s, h);
    putBe16(s, w);
    s += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xd9", 12);
    return s;
}

// Rewrites the size in the first frame header of a real JPEG; unchanged when it has none.
inline std::string withJpegSize(std::string jpeg, std::uint32_t w, std::uint32_t h) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && static_cast<unsigned char>(jpeg[i + 1]) == 0xC0) {
            std::string size;
            putBe16(size, h);
            putBe16(size, w);
            return jpeg.replace(i + 5, 4, size);
        }
    }
    return jpeg;
}

// A whole one-colour GIF: a logical screen of w x h and one frame of fw x fh at (0, 0), with a
// two-colour palette and one pixel of image data.
inline std::string gif(std::uint32_t w, std::uint32_t h, std::uint32_t fw, std::uint32_t fh) {
    std::string s = "GIF89a";
    putLe16(s, w);
    putLe16(s, h);
    s += std::string("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);
    s += char(0x2C);
    putLe16(s, 0);
    putLe16(s, 0);
    putLe16(s, fw);
    putLe16(s, fh);
    s += std::string("\x00\x02\x02\x44\x01\x00\x3b", 7);
    return s;
}

// A BMP file header and an info header of that size; a negative height stores rows top down.
inline std::string bmpHeader(std::int32_t w, std::int32_t h) {
    std::string s = "BM";
    putLe32(s, 54);
    putLe32(s, 0);
    putLe32(s, 54);
    putLe32(s, 40);
    putLe32(s, static_cast<std::uint32_t>(w));
    putLe32(s, static_cast<std::uint32_t>(h));
    putLe16(s, 1);
    putLe16(s, 24);
    s += std::string(24, '\0');
    return s;
}

// A WebP header with one chunk: "VP8L" (lossless), "VP8X" (extended) or "VP8 " (lossy).
inline std::string webpHeader(const std::string& kind, std::uint32_t w, std::uint32_t h) {
    std::string chunk = kind;
    if (kind == "VP8L") {
        putLe32(chunk, 5);
        chunk += char(0x2F);
        putLe32(chunk, (w - 1) | (h - 1) << 14);
        chunk += '\0';
    } else if (kind == "VP8X") {
        putLe32(chunk, 10);
        putLe32(chunk, 0);
        std::string size;
        putLe32(size, w - 1);
        chunk += size.substr(0, 3);
        size.clear();
        putLe32(size, h - 1);
        chunk += size.substr(0, 3);
    } else {
        putLe32(chunk, 10);
        chunk += std::string("\x00\x00\x00\x9d\x01\x2a", 6);
        putLe16(chunk, w);
        putLe16(chunk, h);
    }
    std::string s = "RIFF";
    putLe32(s, static_cast<std::uint32_t>(4 + chunk.size()));
    return s + "WEBP" + chunk;
}

// SVG text after the header of another format: a picture that a decoder guessing the format
// from the bytes takes for an SVG of side x side, whatever the header says.
inline std::string svgAfter(const std::string& header, int side) {
    return header + "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(side) + "\" height=\"" +
           std::to_string(side) + "\"><rect width=\"10\" height=\"10\"/></svg>";
}

// A lossless WebP header of 258 x 1029 without a zero byte (so that text searches read on
// into what follows), and a JPEG frame header of 257 x 257 likewise.
inline std::string webpHeaderWithoutZeros() {
    return std::string("RIFFAAAAWEBPVP8LAAAA\x2f\x01\x01\x01\x01", 25);
}
inline std::string jpegHeaderWithoutZeros() {
    return std::string("\xff\xd8\xff\xc0\x01\x11\x08\x01\x01\x01\x01\x01\x01\x01\x01", 15);
}

// GIF image data: the LZW code size byte and the codes of the colour indices, in sub-blocks.
// The encoder is the plain one of the format (a string table up to 4096 entries, widening codes,
// a clear code first and the end code last), so the data exercises every path of a decoder.
inline std::string gifImageData(const std::vector<std::uint8_t>& indices, int codeSize = 8) {
    const int clear = 1 << codeSize;
    int next = clear + 2;
    int bits = codeSize + 1;
    std::string codes;
    std::uint32_t buffer = 0;
    int filled = 0;
    auto emit = [&](int code) {
        while (bits < 12 && next > (1 << bits))
            ++bits;
        buffer |= static_cast<std::uint32_t>(code) << filled;
        filled += bits;
        while (filled >= 8) {
            codes += char(buffer & 0xFF);
            buffer >>= 8;
            filled -= 8;
        }
    };
    std::map<std::pair<int, int>, int> table;
    emit(clear);
    int string = indices.empty() ? -1 : indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        auto found = table.find({string, indices[i]});
        if (found != table.end()) {
            string = found->second;
            continue;
        }
        emit(string);
        if (next < 4095)
            table[{string, indices[i]}] = next++;
        string = indices[i];
    }
    if (string >= 0)
        emit(string);
    ++next;
    emit(clear + 1);
    if (filled > 0)
        codes += char(buffer & 0xFF);
    std::string s(1, char(codeSize));
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::string block = codes.substr(at, 255);
        s += char(block.size());
        s += block;
    }
    return s + '\0';
}

// One frame of a GIF: where it lies, whether its rows are interlaced, its colour indices in
// the order they are stored, and the index shown transparent (-1 for none).
struct GifFrame {
    int left, top, width, height;
    std::vector<std::uint8_t> indices;
    bool interlaced = false;
    int transparent = -1;
};

// A GIF of the given screen size with a 256-colour palette (colour i is (i, 255 - i, 3i)),
// the frames in order, and `between` written after the palette, before the first block.
inline std::string gifOf(int width, int height, const std::vector<GifFrame>& frames,
                         const std::string& between = std::string()) {
    std::string s = "GIF89a";
    putLe16(s, width);
    putLe16(s, height);
    s += std::string("\xf7\x00\x00", 3);
    for (int i = 0; i < 256; ++i) {
        s += char(i);
        s += char(255 - i);
        s += char(3 * i);
    }
    s += between;
    for (const GifFrame& frame : frames) {
        if (frame.transparent >= 0)
            s += std::string("\x21\xf9\x04\x01\x00\x00", 6) + char(frame.transparent) + '\0';
        s += char(0x2C);
        putLe16(s, frame.left);
        putLe16(s, frame.top);
        putLe16(s, frame.width);
        putLe16(s, frame.height);
        s += char(frame.interlaced ? 0x40 : 0);
        s += gifImageData(frame.indices);
    }
    return s + ';';
}

inline const unsigned char* bytesOf(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

} // namespace hostile
