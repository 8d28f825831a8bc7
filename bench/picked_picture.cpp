// What keeping a picked gallery photo costs on the engine's thread: decoding, scaling down to
// table size and writing the PNG, against writing the photo at its full size.

#include "services/PickedPicture.h"
#include "engine/FileService.h"
#include "engine/image/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string scratchDirectory() {
    const auto dir = std::filesystem::temp_directory_path() / "qm_bench_picked";
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A photo-like picture (gradients with detail) encoded as JPEG, as a phone gallery hands it over.
std::vector<unsigned char> photoJpeg(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels + y * surface->pitch + x * 3;
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(128 + 100 * std::sin(x * 0.05 + y * 0.03));
            p[2] = static_cast<std::uint8_t>(y * 255 / height);
        }
    }
    const std::string path = scratchDirectory() + "/photo.jpg";
    IMG_SaveJPG(surface, path.c_str(), 90);
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

// The whole of keeping a picked photo: decode, scale to table size, write the RGB PNG.
void BM_StorePickedPhoto(benchmark::State& state) {
    const auto bytes = photoJpeg(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::FileService::instance().setWritableDirectory(scratchDirectory());
    for (auto _ : state) {
        const std::string path = PickedPicture::store(bytes.data(), bytes.size());
        state.PauseTiming();
        std::remove(path.c_str());
        state.ResumeTiming();
    }
    std::filesystem::remove_all(scratchDirectory());
}
BENCHMARK(BM_StorePickedPhoto)->Args({4000, 3000})->Args({3000, 4000})->Args({1600, 1200})
    ->Unit(benchmark::kMillisecond);

// The scaling step alone.
void BM_FitToTable(benchmark::State& state) {
    const auto bytes = photoJpeg(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::Image photo;
    photo.decode(bytes.data(), bytes.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(PickedPicture::fitToTable(photo));
}
BENCHMARK(BM_FitToTable)->Args({4000, 3000})->Unit(benchmark::kMillisecond);

// What writing the photo unscaled would cost, for comparison.
void BM_SaveFullSizePhoto(benchmark::State& state) {
    const auto bytes = photoJpeg(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::Image photo;
    photo.decode(bytes.data(), bytes.size());
    const std::string out = scratchDirectory() + "/full.png";
    for (auto _ : state)
        benchmark::DoNotOptimize(photo.savePng(out));
    std::filesystem::remove_all(scratchDirectory());
}
BENCHMARK(BM_SaveFullSizePhoto)->Args({4000, 3000})->Unit(benchmark::kMillisecond);

} // namespace
