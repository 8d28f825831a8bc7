#pragma once

// Golden pictures of the table tests, kept per renderer driver under
// tests/data/table/golden/<driver>/<name>.png and compared with the engine tests' tolerance
// (a pixel differs when a channel is off by more than golden::kChannelTolerance; a picture
// matches when at most golden::kDifferingFraction of its pixels differ). On a mismatch the
// actual and difference pictures go to <build>/golden-failures/table-<driver>-<name>-*.png.
// QUILLMERE_UPDATE_GOLDEN=1 writes the actual picture as the new golden one.

#include "engine/render_golden.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tablegolden {

inline golden::Outcome compare(const std::string& driver, const std::string& name, const golden::Picture& actual) {
    namespace fs = std::filesystem;
    const fs::path goldenDir = fs::path(QM_TEST_DATA) / "table" / "golden" / driver;
    const std::string goldenPath = (goldenDir / (name + ".png")).string();
    const char* update = std::getenv("QUILLMERE_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::error_code ignored;
        fs::create_directories(goldenDir, ignored);
        const bool saved = golden::savePicture(actual, goldenPath);
        return golden::Outcome{saved, saved ? std::string() : "cannot write " + goldenPath};
    }
    const fs::path failDir = fs::path(QM_BUILD_DIR) / "golden-failures";
    std::error_code ignored;
    fs::create_directories(failDir, ignored);
    const std::string stem = (failDir / ("table-" + driver + "-" + name)).string();

    golden::Picture expected;
    if (!golden::loadPicture(goldenPath, expected)) {
        golden::savePicture(actual, stem + "-actual.png");
        return golden::Outcome{false, "no golden picture " + goldenPath + "; actual written to " + stem + "-actual.png"};
    }
    if (expected.width != actual.width || expected.height != actual.height) {
        golden::savePicture(actual, stem + "-actual.png");
        return golden::Outcome{false, "size differs from " + goldenPath};
    }
    golden::Picture diff = actual;
    size_t differing = 0;
    const size_t pixels = static_cast<size_t>(actual.width) * actual.height;
    for (size_t i = 0; i < pixels; ++i) {
        bool off = false;
        for (int c = 0; c < 4; ++c)
            off |= std::abs(int(actual.rgba[i * 4 + c]) - int(expected.rgba[i * 4 + c])) > golden::kChannelTolerance;
        differing += off ? 1 : 0;
        for (int c = 0; c < 3; ++c)
            diff.rgba[i * 4 + c] = off ? (c == 0 ? 255 : 0) : actual.rgba[i * 4 + c] / 4;
        diff.rgba[i * 4 + 3] = 255;
    }
    if (differing <= static_cast<size_t>(golden::kDifferingFraction * pixels))
        return golden::Outcome{true, std::string()};
    golden::savePicture(actual, stem + "-actual.png");
    golden::savePicture(diff, stem + "-diff.png");
    return golden::Outcome{false, std::to_string(differing) + " of " + std::to_string(pixels) + " pixels differ from " +
                                      goldenPath + "; see " + stem + "-actual.png and -diff.png"};
}

} // namespace tablegolden
