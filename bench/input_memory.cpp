// The most memory one input file can make the game take: for each reader, the worst file it
// can be handed (at or just under its size cap, shaped to cost the most), read in a child
// process whose peak resident memory is measured around the read. Counters: peak_MB, the rise
// of the child's peak resident set during the read; ok, whether the reader accepted the file.
// Run with --benchmark_counters_tabular=true. The time of each case is the wall time of its
// child process: the load time of that file, plus a fork.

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
double peakMegabytes(const std::function<bool()>& read, bool& ok, double& totalMegabytes) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = statusKb("VmRSS:");
        const bool accepted = read();
        const long peak = statusKb("VmHWM:");
        const long result[3] = {peak - before, accepted ? 1 : 0, peak};
        const ssize_t written = ::write(pipeFds[1], result, sizeof result);
        std::_Exit(written == sizeof result ? 0 : 1);
    }
    ::close(pipeFds[1]);
    long result[3] = {-1024, 0, 0};
    const ssize_t got = ::read(pipeFds[0], result, sizeof result);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ok = result[1] != 0;
    totalMegabytes = result[2] / 1024.0;
    return got == sizeof result && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result[0] / 1024.0 : -1;
}

void measure(benchmark::State& state, const std::function<bool()>& read) {
    double megabytes = 0;
    double total = 0;
    bool ok = false;
    for (auto _ : state)
        megabytes = peakMegabytes(read, ok, total);
    state.counters["peak_MB"] = megabytes;
    // The child's whole peak resident set, as the process is seen from outside (this program's
    // own libraries and heap included).
    state.counters["process_MB"] = total;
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

// 0: numbers up to the size cap (refused before parsing: too many values); 1: members;
// 2: the most numbers a table file may hold, which are parsed.
void BM_TableFile(benchmark::State& state) {
    const std::string path = JSONStorage::getPersistenceFile();
    const std::size_t cap = JSONStorage::kMaxTableFileSize;
    const std::size_t densest = 2 * (JSONStorage::kMaxTableValues - 2);
    writeFile(path, state.range(0) == 0   ? numbers("{\"history\":[", cap, "]}")
                    : state.range(0) == 1 ? members(cap, false)
                                          : numbers("{\"history\":[", densest, "]}"));
    measure(state, [] {
        delete JSONStorage::loadOrCreateTable(false);
        return true;
    });
}
BENCHMARK(BM_TableFile)->Arg(0)->Arg(1)->Arg(2)->Iterations(1);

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
// size one text may have, so that only the budget of all texts holds them back; 2: the most
// text a layout may hold, wrapped texts that together just stay within the area allowed.
void BM_LayoutFile(benchmark::State& state) {
    std::string text;
    if (state.range(0) == 0) {
        text = numbers("{\"root\":{\"kind\":\"layout\",\"x\":[", engine::LayoutLoader::kMaxFileSize, "]}}");
    } else if (state.range(0) == 2) {
        text = "{\"root\":{\"kind\":\"layout\",\"children\":[";
        for (int i = 0; i < 79; ++i)
            text += std::string(i ? "," : "") + "{\"kind\":\"text\",\"fontSize\":32,\"wrapWidth\":700,\"text\":\"" +
                    std::to_string(i) + " " + std::string(96, 'W') + "\"}";
        text += "]}}";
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
BENCHMARK(BM_LayoutFile)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// 0: elements; 1: nested elements; 2: one element with as many attributes as fit (some 80,000).
void BM_StringFile(benchmark::State& state) {
    std::string text = state.range(0) == 2 ? "<resources><s name=\"k\"" : "<resources>";
    const std::size_t cap = i18n::I18nInfo::kMaxFileSize - 16;
    for (int i = 0; text.size() + 40 < cap; ++i)
        text += state.range(0) == 0   ? "<s name=\"k" + std::to_string(i) + "\">x</s>"
                : state.range(0) == 1 ? std::string("<a>")
                                      : " a" + std::to_string(i) + "=\"\"";
    if (state.range(0) == 2)
        text += ">x</s>";
    writeFile(scratch() + "i18n/strings-xx.xml", text + "</resources>");
    measure(state, [] { return !i18n::I18nInfo("xx").strings.empty(); });
}
BENCHMARK(BM_StringFile)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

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

// Pictures whose header names a small or harmless picture and that hold a far larger one, each
// handed over by the gallery (path 0) and read as a picture file for a texture (path 1):
// 0, a WebP header and then SVG of 30000 x 30000; 1, the same after a JPEG header; 2, a GIF of
// 1 x 1 with a stray byte before a 20000 x 20000 frame of 150 KB; 3, a GIF whose first frame
// is 1 x 1 and whose second is 32000 x 32000; 4, a one-colour GIF of 4096 x 4096, the largest
// decoded; 5, a 2896 x 2896 BMP of 32 bits a pixel (32 MB), the largest BMP decoded.
std::string hostilePicture(int kind) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30000\" height=\"30000\">"
                            "<rect width=\"10\" height=\"10\"/></svg>";
    auto le16 = [](int v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF)}; };
    auto gif = [&](int w, int h, const std::string& between, const std::string& frames) {
        std::string s = "GIF89a" + le16(w) + le16(h) + std::string("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);
        return s + between + frames + ";";
    };
    // A frame of w x h with image data of `literals` codes of 3 bits (code size 2, clear codes
    // between, so the table never grows).
    auto frame = [&](int w, int h, int literals) {
        std::string s = "," + le16(0) + le16(0) + le16(w) + le16(h) + std::string(1, '\0') + std::string(1, '\x02');
        std::string codes;
        std::uint32_t bits = 0;
        int filled = 0;
        auto put = [&](int code) {
            bits |= static_cast<std::uint32_t>(code) << filled;
            filled += 3;
            while (filled >= 8) {
                codes += char(bits & 0xFF);
                bits >>= 8;
                filled -= 8;
            }
        };
        for (int i = 0; i < literals; ++i) {
            if (i % 2 == 0)
                put(4);
            put(1);
        }
        put(5);
        codes += char(bits);
        for (std::size_t at = 0; at < codes.size(); at += 255)
            s += char(std::min<std::size_t>(255, codes.size() - at)) + codes.substr(at, 255);
        return s + std::string(1, '\0');
    };
    switch (kind) {
    case 0:
        return "RIFFAAAAWEBPVP8LAAAA\x2f\x01\x01\x01\x01" + svg;
    case 1:
        return "\xff\xd8\xff\xc0\x01\x11\x08\x01\x01\x01\x01\x01\x01\x01\x01" + svg;
    case 2:
        return gif(1, 1, std::string(1, '\0'), frame(20000, 20000, 200000));
    case 3:
        return gif(1, 1, "", frame(1, 1, 1) + frame(32000, 32000, 400000));
    case 4:
        return gif(4096, 4096, "", frame(4096, 4096, 4096 * 4096 / 2));
    default: {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2896, 2896, 32, SDL_PIXELFORMAT_ARGB8888);
        const std::string path = scratch() + "big.bmp";
        SDL_SaveBMP(surface, path.c_str());
        SDL_FreeSurface(surface);
        const std::string bmp = readFile(path);
        std::remove(path.c_str());
        return bmp;
    }
    }
}

void BM_HostilePicture(benchmark::State& state) {
    const std::string file = scratch() + "hostile-picture";
    writeFile(file, hostilePicture(static_cast<int>(state.range(0))));
    state.SetLabel(std::to_string(std::filesystem::file_size(file) >> 10) + " KB file");
    if (state.range(1) == 0) {
        measure(state, [&file] { return storePicture(file); });
    } else {
        measure(state, [&file] {
            // A fresh key each run, so the cache decodes the file.
            return engine::TextureCache::instance().load(file) != nullptr;
        });
    }
}
BENCHMARK(BM_HostilePicture)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

// Sets the writable directory before any benchmark runs.
const bool kScratchReady = [] {
    engine::FileService::instance().setWritableDirectory(scratch());
    engine::FileService::instance().addResourceDirectory(scratch());
    std::atexit([] { std::filesystem::remove_all(scratch()); });
    return true;
}();

} // namespace
