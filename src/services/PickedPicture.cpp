/*
 * Turns encoded picture bytes into a PNG in the writable directory and later clears such files
 * away by name. A store decodes, scales, picks a free name and writes; a failure ends in an empty
 * path. No list of files is kept: both removals scan the directory for the name pattern newPath
 * produces, so the two must change together.
 */
#include "services/PickedPicture.h"

#include "engine/FileService.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <utility>
#include <vector>

engine::Image PickedPicture::fitToTable(engine::Image picture) {
    const int w = picture.width();
    const int h = picture.height();
    // An empty picture leaves here, before its sides serve as divisors.
    if (picture.empty())
        return picture;
    // The tightest limit wins and 1.0 bars enlargement: 4000 x 3000 gives min(1.0, 0.36, 0.6) =
    // 0.36, so 1440 x 1080.
    const double factor = std::min({1.0, static_cast<double>(maxShortSide) / std::min(w, h),
                                    static_cast<double>(maxLongSide) / std::max(w, h)});
    if (factor >= 1.0)
        return picture;
    // A very thin picture could round to nothing: 10000 x 2 has factor 0.24 and a height of 0.48,
    // which is held at 1.
    const int tw = std::max(1, std::min(w, static_cast<int>(std::lround(w * factor))));
    const int th = std::max(1, std::min(h, static_cast<int>(std::lround(h * factor))));
    return picture.reducedTo(tw, th);
}

std::string PickedPicture::newPath(int64_t milliseconds) {
    const engine::FileService& files = engine::FileService::instance();
    std::string path;
    do {
        path = files.writableDirectory() + std::to_string(milliseconds) + fileSuffix;
        ++milliseconds;
    } while (files.exists(path));
    return path;
}

int64_t PickedPicture::currentMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string PickedPicture::store(const unsigned char* data, std::size_t size) {
    removeLeftoverTemporaries();
    try {
        engine::Image picture;
        if (!picture.decodeToFit(data, size, maxShortSide, maxLongSide))
            return refused(picture.problem().c_str());
        const std::string path = newPath(currentMilliseconds());
        if (!fitToTable(std::move(picture)).savePng(path))
            return refused("cannot be written");
        return path;
    } catch (...) {
        return refused("too little memory");
    }
}

int PickedPicture::removeLeftoverTemporaries() {
    return removePictures(std::string(), true);
}

std::string PickedPicture::refused(const char* problem) {
    std::fprintf(stderr, "picked picture refused (%s): the table keeps its background\n", problem);
    return std::string();
}

int PickedPicture::removeAllBut(const std::string& keep) {
    return removePictures(keep, false);
}

bool PickedPicture::isPictureName(const std::string& name, bool temporaries) {
    const std::string suffix = fileSuffix;
    const std::size_t at = name.find(suffix);
    // The digits must run exactly up to the suffix: in "17temp_game_bg.png" both searches stop at
    // 2. A bare suffix or a letter before it fails.
    if (at == 0 || at == std::string::npos || name.find_first_not_of("0123456789") != at)
        return false;
    const std::string rest = name.substr(at + suffix.size());
    // The temporary files of the atomic write: ".tmp-" and six letters or digits.
    return rest.empty() || (temporaries && rest.size() == 11 && rest.compare(0, 5, ".tmp-") == 0);
}

int PickedPicture::removePictures(const std::string& keep, bool onlyTemporaries) {
    const engine::FileService& files = engine::FileService::instance();
    const std::string& directory = files.writableDirectory();
    int removed = 0;
    for (const std::string& name : engine::FileService::namesIn(directory)) {
        const bool picture = isPictureName(name, true);
        // Accepted only when temporaries are allowed, so the name carries the extra ending.
        const bool temporary = picture && !isPictureName(name, false);
        // Compared as a whole string: keep must be spelled as newPath builds it, directory
        // included.
        if (picture && (temporary || !onlyTemporaries) && directory + name != keep)
            removed += files.removeFile(directory + name);
    }
    return removed;
}
