// The most memory one input file can make the game take: for each reader, the worst file it
// can be handed (at or just under its size cap, shaped to cost the most), read in a child
// process whose peak resident memory is measured around the read. Counters: peak_MB, the rise
// of the child's peak resident set during the read; ok, whether the reader accepted the file.
// Run with --benchmark_counters_tabular=true.

#include "engine/FileService.h"
#include "engine/image/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/UserSettings.h"
#include "engine/ui/LayoutLoader.h"
#include "services/PickedPicture.h"
#include "services/i18n/I18nInfo.h"
#include "storage/JSONStorage.h"
#include "storage/Stats.h"
#include "model/STable.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string scratch() {
    static const std::string dir = [] {
        const auto path = std::filesystem::temp_directory_path() / ("qm_bench_memory_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path / "i18n");
        return path.string() + "/";
    }();
    return dir;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A JSON text of exactly `size` bytes: head, then numbers ("0,") up to the size, then tail.
std::string numbers(const std::string& head, std::size_t size, const std::string& tail) {
    std::string text = head;
    while (text.size() + 2 + tail.size() + 1 <= size)
        text += "0,";
    return text + "0" + tail;
}

// Members {"k0":0,"k1":0,...} up to size bytes, cut before the closing brace when damaged.
std::string members(std::size_t size, bool damaged) {
    std::string text = "{";
    for (int i = 0; text.size() + 24 < size; ++i)
        text += "\"k" + std::to_string(i) + "\":0,";
    return damaged ? text : text + "\"end\":0}";
}

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// Runs read() in a child process and returns the rise of its peak resident memory in MB (the
// peak is reset just before), or -1 when the child failed. ok is what read() returned.
double peakMegabytes(const std::function<bool()>& read, bool& ok) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = statusKb("VmRSS:");
        const bool accepted = read();
        const long result[2] = {statusKb("VmHWM:") - before, accepted ? 1 : 0};
        const ssize_t written = ::write(pipeFds[1], result, sizeof result);
        std::_Exit(written == sizeof result ? 0 : 1);
    }
    ::close(pipeFds[1]);
    long result[2] = {-1024, 0};
    const ssize_t got = ::read(pipeFds[0], result, sizeof result);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ok = result[1] != 0;
    return got == sizeof result && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result[0] / 1024.0 : -1;
}

void measure(benchmark::State& state, const std::function<bool()>& read) {
    double megabytes = 0;
    bool ok = false;
    for (auto _ : state)
        megabytes = peakMegabytes(read, ok);
    state.counters["peak_MB"] = megabytes;
    state.counters["ok"] = ok;
}

// Noise pictures compress to almost nothing less than their pixels: the largest file for
// their size.
std::string noisePng(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    std::mt19937 random(7);
    auto* bytes = static_cast<std::uint32_t*>(surface->pixels);
    for (int i = 0; i < width * height; ++i)
        bytes[i] = random();
    const std::string path = scratch() + "noise.png";
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    const std::string png = readFile(path);
    std::remove(path.c_str());
    return png;
}

// A JPEG of noise, baseline or progressive, written with libjpeg.
std::string noiseJpeg(int width, int height, bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    std::mt19937 random(11);
    while (info.next_scanline < info.image_height) {
        for (auto& b : row)
            b = static_cast<unsigned char>(random() & 0x3f) + 96;
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string jpeg(reinterpret_cast<char*>(out), size);
    std::free(out);
    return jpeg;
}

bool storePicture(const std::string& file) {
    // The bytes as the Java side hands them over: one copy in this process.
    const std::string bytes = readFile(file);
    return !PickedPicture::store(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).empty();
}

void BM_TableFile(benchmark::State& state) {
    const std::string path = JSONStorage::getPersistenceFile();
    const std::size_t cap = JSONStorage::kMaxTableFileSize;
    writeFile(path, state.range(0) == 0 ? numbers("{\"history\":[", cap, "]}") : members(cap, false));
    measure(state, [] {
        delete JSONStorage::loadOrCreateTable(false);
        return true;
    });
}
BENCHMARK(BM_TableFile)->Arg(0)->Arg(1)->Iterations(1);

void BM_StatsFile(benchmark::State& state) {
    writeFile(JSONStorage::getStatsFile(false), numbers("{\"gamesPlayed\":[", JSONStorage::kMaxStatsFileSize, "]}"));
    measure(state, [] {
        Stats stats;
        JSONStorage::loadOrCreateStats(false, stats);
        return true;
    });
}
BENCHMARK(BM_StatsFile)->Iterations(1);

// 0: numbers; 1: members, damaged (recovered member by member); 2: one value cut short.
void BM_SettingsFile(benchmark::State& state) {
    const std::size_t cap = engine::UserSettings::kMaxFileSize;
    const std::string texts[] = {numbers("{\"k\":[", cap, "]}"), members(cap, true),
                                 numbers("{\"a\":1,\"k\":[", cap, "")};
    writeFile(engine::UserSettings::instance().filePath(), texts[state.range(0)]);
    measure(state, [] {
        engine::UserSettings::instance().reload();
        engine::UserSettings& settings = engine::UserSettings::instance();
        return settings.has("k0") || settings.has("k") || settings.has("a");
    });
}
BENCHMARK(BM_SettingsFile)->DenseRange(0, 2)->Iterations(1);

// 0: numbers; 1: as many text widgets as allowed, each a distinct wrapped text just within the
// size one text may have, so that only the budget of all texts holds them back.
void BM_LayoutFile(benchmark::State& state) {
    std::string text;
    if (state.range(0) == 0) {
        text = numbers("{\"root\":{\"kind\":\"layout\",\"x\":[", engine::LayoutLoader::kMaxFileSize, "]}}");
    } else {
        text = "{\"root\":{\"kind\":\"layout\",\"children\":[";
        for (int i = 0; i < 1999; ++i)
            text += std::string(i ? "," : "") + "{\"kind\":\"text\",\"fontSize\":200,\"wrapWidth\":8192,\"text\":\"W" +
                    std::to_string(i) + std::string(16, 'W') + "\"}";
        text += "]}}";
    }
    writeFile(scratch() + "hostile.csb", text);
    measure(state, [] { return engine::LayoutLoader::load(scratch() + "hostile.csb") != nullptr; });
}
BENCHMARK(BM_LayoutFile)->DenseRange(0, 1)->Iterations(1);

// 0: elements; 1: nested elements.
void BM_StringFile(benchmark::State& state) {
    std::string text = "<resources>";
    const std::size_t cap = i18n::I18nInfo::kMaxFileSize - 16;
    for (int i = 0; text.size() + 40 < cap; ++i)
        text += state.range(0) == 0 ? "<s name=\"k" + std::to_string(i) + "\">x</s>" : std::string("<a>");
    writeFile(scratch() + "i18n/strings-xx.xml", text + "</resources>");
    measure(state, [] { return !i18n::I18nInfo("xx").strings.empty(); });
}
BENCHMARK(BM_StringFile)->DenseRange(0, 1)->Iterations(1);

// A 4000 x 4000 noise PNG as a resource picture (about 61 MB, under the 64 MB file cap).
void BM_TexturePicture(benchmark::State& state) {
    writeFile(scratch() + "noise-texture.png", noisePng(4000, 4000));
    measure(state, [] { return engine::TextureCache::instance().load(scratch() + "noise-texture.png") != nullptr; });
}
BENCHMARK(BM_TexturePicture)->Iterations(1);

// Picked pictures: 0, a 50-megapixel baseline JPEG; 1, a 30-megapixel progressive JPEG; 2, a
// 4000 x 4000 noise PNG (decoded whole).
void BM_PickedPicture(benchmark::State& state) {
    const std::string file = scratch() + "picked";
    writeFile(file, state.range(0) == 0   ? noiseJpeg(8160, 6120, false)
                    : state.range(0) == 1 ? noiseJpeg(6400, 4800, true)
                                          : noisePng(4000, 4000));
    state.SetLabel(std::to_string(std::filesystem::file_size(file) >> 20) + " MB file");
    measure(state, [&file] { return storePicture(file); });
}
BENCHMARK(BM_PickedPicture)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// Sets the writable directory before any benchmark runs.
const bool kScratchReady = [] {
    engine::FileService::instance().setWritableDirectory(scratch());
    engine::FileService::instance().addResourceDirectory(scratch());
    std::atexit([] { std::filesystem::remove_all(scratch()); });
    return true;
}();

} // namespace
