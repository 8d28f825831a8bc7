#include "engine/image/GifDecoder.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Where the first frame of a GIF is and how to colour it.
struct Frame {
    std::int64_t screenWidth = 0;
    std::int64_t screenHeight = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    int transparent = -1;
    std::size_t palette = 0; // offset of the colour table in use
    int paletteEntries = 0;  // 0: the file has none
    std::size_t data = 0;    // offset of the LZW code size, followed by the data sub-blocks
};

int le16(const unsigned char* p) {
    return p[0] | p[1] << 8;
}

// Skips data sub-blocks (a length byte, then that many bytes, up to a length of 0).
bool skipSubBlocks(const unsigned char* data, std::size_t size, std::size_t& at) {
    while (at < size) {
        const std::size_t n = data[at];
        at += 1 + n;
        if (n == 0)
            return true;
    }
    return false;
}

// Walks the blocks up to the first image descriptor. Anything but extensions before it (the
// trailer, or a byte that starts no block) means the file has no picture: such bytes are
// refused here rather than skipped, so that nothing is read past them.
bool findFirstFrame(const unsigned char* data, std::size_t size, Frame& frame) {
    if (size < 13 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0))
        return false;
    frame.screenWidth = le16(data + 6);
    frame.screenHeight = le16(data + 8);
    std::size_t at = 13;
    if (data[10] & 0x80) {
        frame.palette = at;
        frame.paletteEntries = 2 << (data[10] & 7);
        at += 3u * frame.paletteEntries;
    }
    while (at < size) {
        if (data[at] == 0x21) {
            if (size - at < 2)
                return false;
            const unsigned label = data[at + 1];
            at += 2;
            // The graphic control extension names the transparent colour of the next frame.
            if (label == 0xF9 && size - at >= 6 && data[at] == 4)
                frame.transparent = (data[at + 1] & 1) ? data[at + 4] : -1;
            if (!skipSubBlocks(data, size, at))
                return false;
        } else if (data[at] == 0x2C) {
            if (size - at < 10)
                return false;
            frame.left = le16(data + at + 1);
            frame.top = le16(data + at + 3);
            frame.width = le16(data + at + 5);
            frame.height = le16(data + at + 7);
            const unsigned packed = data[at + 9];
            frame.interlaced = (packed & 0x40) != 0;
            at += 10;
            if (packed & 0x80) {
                frame.palette = at;
                frame.paletteEntries = 2 << (packed & 7);
                at += 3u * frame.paletteEntries;
            }
            frame.data = at;
            return at < size && frame.palette + 3u * frame.paletteEntries <= size;
        } else {
            return false;
        }
    }
    return false;
}

// The codes of the LZW stream, read least significant bit first across the data sub-blocks.
class CodeReader {
public:
    CodeReader(const unsigned char* data, std::size_t size, std::size_t at) : data_(data), size_(size), at_(at) {}

    bool next(int width, int& code) {
        while (bits_ < width) {
            if (blockLeft_ == 0) {
                if (at_ >= size_ || data_[at_] == 0)
                    return false;
                blockLeft_ = data_[at_++];
            }
            if (at_ >= size_)
                return false;
            buffer_ |= static_cast<std::uint32_t>(data_[at_++]) << bits_;
            bits_ += 8;
            --blockLeft_;
        }
        code = static_cast<int>(buffer_ & ((1u << width) - 1));
        buffer_ >>= width;
        bits_ -= width;
        return true;
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t at_;
    std::size_t blockLeft_ = 0;
    std::uint32_t buffer_ = 0;
    int bits_ = 0;
};

// The row of the frame that the n-th row of data fills: interlaced frames store every eighth
// row from 0, every eighth from 4, every fourth from 2, then every second from 1.
int frameRow(int n, int height, bool interlaced) {
    if (!interlaced)
        return n;
    const int passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    for (const auto& pass : passes) {
        const int rows = (height - pass[0] + pass[1] - 1) / pass[1];
        if (n < rows)
            return pass[0] + n * pass[1];
        n -= rows;
    }
    return height;
}

} // namespace

bool GifDecoder::canvasSize(const unsigned char* data, std::size_t size, std::int64_t& width,
                            std::int64_t& height) {
    Frame frame;
    if (data == nullptr || !findFirstFrame(data, size, frame))
        return false;
    width = std::max<std::int64_t>(frame.screenWidth, frame.left + frame.width);
    height = std::max<std::int64_t>(frame.screenHeight, frame.top + frame.height);
    return width > 0 && height > 0;
}

bool GifDecoder::decode(const unsigned char* data, std::size_t size, int width, int height, std::uint8_t* pixels,
                        std::size_t pitch) {
    std::int64_t canvasWidth = 0, canvasHeight = 0;
    Frame frame;
    if (pixels == nullptr || !canvasSize(data, size, canvasWidth, canvasHeight) || canvasWidth != width ||
        canvasHeight != height || pitch < static_cast<std::size_t>(width) * 4 || !findFirstFrame(data, size, frame))
        return false;
    const int minimumBits = data[frame.data];
    if (minimumBits < 2 || minimumBits > 8)
        return false;
    for (int y = 0; y < height; ++y)
        std::memset(pixels + pitch * y, 0, static_cast<std::size_t>(width) * 4);

    // The colours by index; indices beyond the file's table are black.
    std::uint8_t colours[256][4] = {};
    for (int i = 0; i < 256; ++i) {
        if (i < frame.paletteEntries)
            std::memcpy(colours[i], data + frame.palette + 3 * i, 3);
        colours[i][3] = i == frame.transparent ? 0 : 255;
    }

    // The frame lies inside the canvas (the canvas was widened to it), so every pixel written
    // lands in the caller's rows, and there are at most width x height of them.
    const std::int64_t total = static_cast<std::int64_t>(frame.width) * frame.height;
    std::int64_t written = 0;
    auto put = [&](int index) {
        const int row = frameRow(static_cast<int>(written / frame.width), frame.height, frame.interlaced);
        const int column = static_cast<int>(written % frame.width);
        ++written;
        if (colours[index][3] != 0)
            std::memcpy(pixels + pitch * (frame.top + row) + static_cast<std::size_t>(frame.left + column) * 4,
                        colours[index], 4);
    };

    const int clear = 1 << minimumBits;
    const int end = clear + 1;
    std::uint16_t prefix[4096];
    std::uint8_t suffix[4096];
    std::uint8_t stack[4097];
    for (int i = 0; i < clear; ++i)
        suffix[i] = static_cast<std::uint8_t>(i);
    int next = clear + 2;
    int codeBits = minimumBits + 1;
    int previous = -1;
    std::uint8_t previousFirst = 0;
    bool any = false;
    CodeReader reader(data, size, frame.data + 1);
    int code = 0;
    while (written < total && reader.next(codeBits, code)) {
        any = true;
        if (code == clear) {
            next = clear + 2;
            codeBits = minimumBits + 1;
            previous = -1;
            continue;
        }
        if (code == end)
            break;
        if (previous < 0) {
            if (code >= clear)
                break; // damaged: a string before the table has any
            put(code);
            previous = code;
            previousFirst = static_cast<std::uint8_t>(code);
            continue;
        }
        if (code > next || code == end || (code == next && next >= 4096))
            break; // damaged: a code the table does not have yet
        int depth = 0;
        int walk = code;
        if (code == next) { // the string just being defined: the previous one and its first byte
            stack[depth++] = previousFirst;
            walk = previous;
        }
        while (walk >= clear) {
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        stack[depth++] = static_cast<std::uint8_t>(walk);
        const std::uint8_t first = static_cast<std::uint8_t>(walk);
        if (next < 4096) {
            prefix[next] = static_cast<std::uint16_t>(previous);
            suffix[next] = first;
            ++next;
            if (next == (1 << codeBits) && codeBits < 12)
                ++codeBits;
        }
        while (depth > 0 && written < total)
            put(stack[--depth]);
        previous = code;
        previousFirst = first;
    }
    return any;
}

} // namespace engine
