#include "services/PickedPicture.h"

#include "engine/FileService.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <utility>
#include <vector>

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
    const double scale = static_cast<double>(from) / to;
    for (int d = 0; d < to; ++d) {
        const double begin = d * scale;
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

engine::Image PickedPicture::fitToTable(engine::Image picture) {
    const int w = picture.width();
    const int h = picture.height();
    if (picture.empty())
        return picture;
    const double factor = std::min({1.0, static_cast<double>(maxShortSide) / std::min(w, h),
                                    static_cast<double>(maxLongSide) / std::max(w, h)});
    if (factor >= 1.0)
        return picture;
    const int tw = std::max(1, std::min(w, static_cast<int>(std::lround(w * factor))));
    const int th = std::max(1, std::min(h, static_cast<int>(std::lround(h * factor))));

    const std::vector<Span> columns = spans(w, tw);
    const std::vector<Span> rows = spans(h, th);
    const std::size_t sourceRow = static_cast<std::size_t>(w) * 4;
    std::vector<float> resampled(static_cast<std::size_t>(tw) * 4);
    std::vector<float> sum(resampled.size());
    std::vector<std::uint8_t> out(static_cast<std::size_t>(tw) * th * 4);
    for (int y = 0; y < th; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const Span& span = rows[y];
        for (std::size_t k = 0; k < span.weights.size(); ++k) {
            resampleRow(picture.pixels().data() + sourceRow * (span.first + k), columns, resampled);
            for (std::size_t i = 0; i < sum.size(); ++i)
                sum[i] += span.weights[k] * resampled[i];
        }
        std::uint8_t* dest = out.data() + static_cast<std::size_t>(y) * tw * 4;
        for (std::size_t i = 0; i < sum.size(); ++i)
            dest[i] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[i]), 0L, 255L));
    }
    engine::Image scaled;
    scaled.assign(tw, th, std::move(out));
    return scaled;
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
        const bool temporary = picture && !isPictureName(name, false);
        if (picture && (temporary || !onlyTemporaries) && directory + name != keep)
            removed += files.removeFile(directory + name);
    }
    return removed;
}
