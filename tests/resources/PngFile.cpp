/*
 * Walks the chunks of a PNG image held in memory and stops at the first broken rule, leaving the
 * reason in error_. The path constructor and fromBytes both end in parse, which takes the size and
 * transparency from IHDR and tRNS. An empty error_ is what counts as success, so a new check in
 * parse has to set it before returning.
 */
#include "PngFile.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

std::uint32_t readBigEndian(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    // Built once, on the first call. Entry 128, for example, is shifted down to 1 by seven steps,
    // and the eighth turns it into 0xEDB88320.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

PngFile::PngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = "cannot open";
        return;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    parse(bytes);
}

PngFile PngFile::fromBytes(const std::vector<std::uint8_t>& bytes) {
    PngFile png;
    png.parse(bytes);
    return png;
}

void PngFile::parse(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        error_ = "no PNG signature";
        return;
    }
    std::size_t pos = 8;
    bool first = true, sawData = false, sawEnd = false;
    std::uint8_t colourType = 0;
    while (pos < bytes.size()) {
        if (sawEnd) {
            error_ = "bytes after IEND";
            return;
        }
        // A chunk takes at least 12 bytes: length, type and CRC at 4 each. This test has to come
        // first, because the unsigned subtraction in the length test below would wrap with fewer
        // bytes left.
        if (bytes.size() - pos < 12) {
            error_ = "truncated chunk header";
            return;
        }
        const std::uint32_t length = readBigEndian(&bytes[pos]);
        // With 20 bytes left a length up to 8 passes. Subtracting from the bytes left avoids
        // adding to a length that may be close to the 32-bit limit.
        if (length > bytes.size() - pos - 12) {
            error_ = "truncated chunk";
            return;
        }
        const std::uint8_t* type = &bytes[pos + 4];
        const std::uint8_t* data = type + 4;
        // The sum covers type and data but not the length field; for an empty chunk that is just
        // the 4 type letters.
        if (crc32(type, length + 4) != readBigEndian(data + length)) {
            error_ = "bad CRC in chunk " + std::string(reinterpret_cast<const char*>(type), 4);
            return;
        }
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (first) {
            if (name != "IHDR" || length != 13) {
                error_ = "first chunk is not IHDR";
                return;
            }
            width_ = readBigEndian(data);
            height_ = readBigEndian(data + 4);
            const std::uint8_t depth = data[8];
            colourType = data[9];
            const bool validDepth = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
            if (width_ == 0 || height_ == 0 || !validDepth || colourType > 6 || colourType == 1 || colourType == 5) {
                error_ = "invalid IHDR";
                width_ = height_ = 0;
                return;
            }
            transparency_ = colourType == 4 || colourType == 6;
            first = false;
        } else if (name == "tRNS") {
            transparency_ = true;
        } else if (name == "IDAT") {
            sawData = true;
        } else if (name == "IEND") {
            sawEnd = true;
        }
        // IHDR starts at 8 and has 13 data bytes, so the second chunk starts at 33.
        pos += 12 + length;
    }
    // A signature with nothing after it skips the loop and is refused here.
    if (first || !sawData || !sawEnd) {
        error_ = !sawData ? "no image data" : "no IEND";
        width_ = height_ = 0;
    }
}
