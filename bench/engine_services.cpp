// Costs on the engine's thread of the audio and picture services: starting a sound must
// never hold up a frame, and a picked gallery picture is decoded and saved once.

#include "engine/audio/sdl/MixerAudioEngine.h"
#include "engine/image/Image.h"
#include "engine/settings/SettingsText.h"

#include <SDL.h>
#include <SDL_image.h>

#include <benchmark/benchmark.h>
#include <json/value.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Times starting a sound, decoding a JPEG, saving a PNG and parsing a broken settings text, all on
// input generated on the spot. The names made here lie in the system's temporary directory, and
// whoever writes a file there also removes it. The two audio benchmarks each open their own
// engine, play tones from writeTone, and drop the engine before deleting the tone. The two picture
// benchmarks take their size from the registered arguments and get their bytes from photoJpeg
// before the timed loop.
std::string scratch(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("qm_bench_" + name)).string();
}

// Writes a 16-bit mono PCM WAV by hand. For 200 ms that is 8820 samples, so 17640 bytes of data
// after a 44-byte header.
void writeTone(const std::string& path, int milliseconds) {
    const int rate = 44100;
    // The product is taken in 32 bits, so milliseconds must stay below about 97,000 or it wraps.
    const std::uint32_t samples = static_cast<std::uint32_t>(rate) * milliseconds / 1000;
    std::ofstream out(path, std::ios::binary);
    // WAV numbers are stored lowest byte first; shifting the bytes out gives that order on any
    // host.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](std::uint16_t v) { out.put(static_cast<char>(v & 0xff)); out.put(static_cast<char>(v >> 8)); };
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's head make the 36.
    out.write("RIFF", 4); u32(36 + samples * 2); out.write("WAVE", 4);
    // In order: chunk length 16, PCM, one channel, sample rate, bytes a second, bytes a sample
    // frame, bits a sample. The rate * 2 and the 2 follow from 16-bit mono and must change with
    // it.
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.write("data", 4); u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(1000 * std::sin(i * 0.06))));
}

// A photo-like picture (smooth gradients with detail) of the given size, encoded as JPEG.
std::vector<unsigned char> photoJpeg(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are stepped by the surface's pitch, which may be larger than width * 3 because
            // of padding.
            std::uint8_t* p = pixels + y * surface->pitch + x * 3;
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            // The sine keeps this between 28 and 228, within a byte.
            p[1] = static_cast<std::uint8_t>(128 + 100 * std::sin(x * 0.05 + y * 0.03));
            p[2] = static_cast<std::uint8_t>(y * 255 / height);
        }
    }
    const std::string path = scratch("photo.jpg");
    IMG_SaveJPG(surface, path.c_str(), 90);
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first argument keep this from being read as a function
    // declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

void BM_PlayLoadedSound(benchmark::State& state) {
    // The last argument 0 keeps a driver already set in the environment; otherwise SDL's dummy
    // driver plays without sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto audio = engine::MixerAudioEngine::open();
    if (!audio) {
        state.SkipWithError("no audio device");
        return;
    }
    const std::string tone = scratch("tone.wav");
    writeTone(tone, 200);
    bool loaded = false;
    // The loop below keeps calling update() until the callback reports the tone loaded, so no
    // timed play() meets an unloaded file.
    audio->preload(tone, [&](bool ok) { loaded = ok; });
    while (!loaded) {
        audio->update();
        SDL_Delay(1);
    }
    for (auto _ : state) {
        const auto id = audio->play(tone, false, 0.2f);
        benchmark::DoNotOptimize(id);
        // Stopping inside the loop keeps voices from piling up over the iterations; its cost is
        // part of the measured time.
        audio->stop(id);
    }
    audio.reset();
    std::remove(tone.c_str());
}
BENCHMARK(BM_PlayLoadedSound);

// play() of a file nobody loaded yet: the call only queues the decoding.
void BM_PlayUnloadedSound(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto audio = engine::MixerAudioEngine::open();
    if (!audio) {
        state.SkipWithError("no audio device");
        return;
    }
    const std::string tone = scratch("long_tone.wav");
    writeTone(tone, 3000);
    int round = 0;
    for (auto _ : state) {
        // A new file each time, so every play() finds it unloaded.
        state.PauseTiming();
        const std::string copy = scratch("copy_" + std::to_string(round++) + ".wav");
        std::ifstream src(tone, std::ios::binary);
        // The temporary stream closes at the end of this statement, so the copy is complete on
        // disk before play() is called.
        std::ofstream(copy, std::ios::binary) << src.rdbuf();
        state.ResumeTiming();
        const auto id = audio->play(copy);
        benchmark::DoNotOptimize(id);
        // Stopping the sound and deleting the copy are kept out of the figure, which holds play()
        // alone.
        state.PauseTiming();
        audio->stop(id);
        std::remove(copy.c_str());
        state.ResumeTiming();
    }
    audio.reset();
    std::remove(tone.c_str());
}
// The count is fixed because the library would otherwise choose it from the short timed part, and
// each iteration also writes a copy of some 260 KB.
BENCHMARK(BM_PlayUnloadedSound)->Iterations(50);

// The picture is encoded once beforehand; each iteration decodes the same bytes into a new Image.
// The sizes are about 2 and 12 megapixels.
void BM_DecodeJpeg(benchmark::State& state) {
    const auto bytes = photoJpeg(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        engine::Image image;
        benchmark::DoNotOptimize(image.decode(bytes.data(), bytes.size()));
    }
    state.SetLabel(std::to_string(bytes.size() / 1024) + " KiB");
}
BENCHMARK(BM_DecodeJpeg)->Args({1600, 1200})->Args({4000, 3000})->Unit(benchmark::kMillisecond);

// The JPEG is decoded once, untimed. Each iteration then saves to the same path, so the time
// covers both the PNG encoding and the file writing.
void BM_SaveRgbPng(benchmark::State& state) {
    const auto bytes = photoJpeg(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::Image image;
    image.decode(bytes.data(), bytes.size());
    const std::string out = scratch("saved.png");
    for (auto _ : state)
        benchmark::DoNotOptimize(image.savePng(out));
    std::remove(out.c_str());
}
BENCHMARK(BM_SaveRgbPng)->Args({1600, 1200})->Args({4000, 3000})->Unit(benchmark::kMillisecond);

// Recovering the members of a damaged settings file of a megabyte (four times the largest file
// read): unmatched brackets were once quadratic here.
void BM_RecoverDamagedSettings(benchmark::State& state) {
    // Half a million opening brackets meet half a million braces of the other kind, so no pair
    // ever matches. The intact launch_count in front is the member there is to recover.
    const std::string text = "{\"launch_count\": 4, \"bad\": " + std::string(500000, '[') + std::string(500000, '}');
    for (auto _ : state) {
        Json::Value values;
        benchmark::DoNotOptimize(engine::SettingsText::parse(text, values));
    }
}
BENCHMARK(BM_RecoverDamagedSettings)->Unit(benchmark::kMillisecond);

} // namespace
