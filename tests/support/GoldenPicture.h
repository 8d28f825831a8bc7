#pragma once

// Golden-picture comparison for headless drawing tests. Golden pictures live under
// tests/data/<area>/golden/<driver>/<name>.png (area "engine", "table", ...), one set per
// renderer driver, because OpenGL and the software renderer rasterise edges slightly
// differently. A pixel differs when any channel is off by more than kChannelTolerance; a picture
// matches when at most kDifferingFraction of its pixels differ. On a mismatch (or a missing
// golden picture) the actual picture and a difference picture are written to
// <build>/golden-failures/<area>-<driver>-<name>-actual.png and -diff.png.
// Setting QUILLMERE_UPDATE_GOLDEN=1 writes the actual picture as the new golden one.

#include <string>
#include <vector>

namespace golden {

constexpr int kChannelTolerance = 24;
constexpr double kDifferingFraction = 0.005;

// RGBA pixels, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// Result of a comparison: empty message when the pictures match.
struct Outcome {
    bool matches = false;
    std::string message;
};

// Writes a picture as a PNG file; false when it cannot be written.
bool savePicture(const Picture& p, const std::string& path);

// Reads a PNG (or any picture SDL_image decodes) into out; false when it cannot be read.
bool loadPicture(const std::string& path, Picture& out);

// Compares actual with the golden picture area/driver/name, as described above.
Outcome compare(const std::string& area, const std::string& driver, const std::string& name, const Picture& actual);

} // namespace golden
