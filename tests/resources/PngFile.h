#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads a PNG file's chunk structure without decoding the pixels: checks the signature,
// every chunk's CRC, the IHDR header, the presence of image data and the closing IEND.
class PngFile {
public:
    // Reads and checks the file at path; ok() tells whether it is a well-formed PNG.
    explicit PngFile(const std::string& path);

    // Checks PNG bytes already in memory, as the constructor above does for a file.
    static PngFile fromBytes(const std::vector<std::uint8_t>& bytes);

    // True when the file is a complete, well-formed PNG.
    bool ok() const { return error_.empty(); }
    // Why the file was refused; empty when ok().
    const std::string& error() const { return error_; }
    // Picture width and height in pixels (0 when not ok).
    std::uint32_t width() const { return ok() ? width_ : 0; }
    std::uint32_t height() const { return ok() ? height_ : 0; }
    // True when the pixels carry transparency: an alpha channel or a tRNS chunk.
    bool hasTransparency() const { return transparency_; }

private:
    PngFile() = default;
    void parse(const std::vector<std::uint8_t>& bytes);

    std::string error_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    bool transparency_ = false;
};
