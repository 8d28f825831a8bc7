/*
 * Exercises sound playback against real time: tests start sounds from small files written to a
 * scratch folder, then call update() again and again until a finish or preload call-back has run.
 * Call-backs are delivered from update() on the thread that calls it, so the tests count in plain
 * local variables without locks. One group runs the same expectations on the device and silent
 * engines, a second covers decoding and device handling, and a third covers the process-wide
 * engine, which has to be shut down between tests because it outlives them. The SDL driver
 * variable must be set before an engine is opened.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/MixerAudioEngine.h"
#include "engine/audio/sdl/SoundDecoder.h"
#include "engine/audio/silent/SilentAudioEngine.h"
#include "engine/director/Director.h"
#include "support/ScratchDirectory.h"

#include "support/HostileFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::AudioEngine;
using SoundId = AudioEngine::SoundId;

// Writes a mono 16-bit PCM WAV file with a quiet 440 Hz tone.
void writeWav(const std::string& path, int milliseconds) {
    // At this rate 60 ms gives 22050 * 60 / 1000 = 1323 samples, so 2646 data bytes at two bytes a
    // sample, and 400 ms gives 8820 samples.
    const int rate = 22050;
    const std::uint32_t samples = static_cast<std::uint32_t>(rate) * milliseconds / 1000;
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // WAV numbers are little-endian, so both helpers write the lowest byte first by shifting,
    // which gives the same file whatever the byte order of the machine.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](std::uint16_t v) { out.put(static_cast<char>(v & 0xff)); out.put(static_cast<char>(v >> 8)); };
    // The RIFF size leaves out its own tag and size field: the header has 44 bytes, of which 36
    // follow those first 8. For the 60 ms tone the field holds 2682 and the file is 2690 bytes
    // long.
    out.write("RIFF", 4); u32(36 + dataBytes); out.write("WAVE", 4);
    // In order: a 16-byte format block, PCM, one channel, samples per second, bytes per second,
    // bytes per sample frame and bits per sample. The byte rate and frame size must agree with the
    // mono 16-bit data that follows.
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.write("data", 4); u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000 * std::sin(i * 2 * M_PI * 440 / rate))));
}

// A tenth of a second of a quiet 440 Hz tone as MP3 (mono, 22.05 kHz, 32 kbit/s), the
// format of the game's own sounds.
const unsigned char kToneMp3[] = {
    0xff, 0xf3, 0x40, 0xc4, 0x00, 0x14, 0x18, 0x86, 0x6c, 0x1f, 0x58, 0x18, 0x00, 0x31, 0xb6, 0xe4,
    0x01, 0x53, 0xaa, 0x74, 0xc7, 0x4c, 0x74, 0xc7, 0x58, 0xf0, 0x3b, 0xa0, 0xa9, 0x0b, 0x66, 0x61,
    0x29, 0xad, 0xe7, 0x19, 0x9c, 0xe2, 0x6d, 0x38, 0x28, 0x6a, 0x6e, 0xef, 0xc3, 0x91, 0x88, 0xc3,
    0xf9, 0x0e, 0x46, 0x25, 0x94, 0x96, 0x1d, 0xc3, 0x81, 0x81, 0xb8, 0x3e, 0xf1, 0x00, 0x20, 0x18,
    0xcb, 0x87, 0xf9, 0x43, 0x90, 0xc7, 0x2f, 0xe1, 0x8e, 0x5d, 0xfa, 0x43, 0x1c, 0x06, 0xfe, 0x73,
    0xa7, 0xdd, 0x94, 0x04, 0xc1, 0xfc, 0x98, 0x20, 0xec, 0x06, 0x7f, 0x82, 0x1d, 0x2a, 0x5c, 0x40,
    0x60, 0xc2, 0x08, 0x03, 0x02, 0x01, 0x00, 0x00, 0xff, 0xf3, 0x42, 0xc4, 0x0a, 0x17, 0x29, 0xca,
    0x99, 0x9f, 0x9a, 0x68, 0x03, 0x00, 0x18, 0x12, 0x83, 0x7b, 0x65, 0xc9, 0x78, 0x96, 0x98, 0x45,
    0x0e, 0x18, 0x34, 0x03, 0x9b, 0x30, 0x22, 0xb0, 0x94, 0x65, 0xdc, 0x4d, 0x5a, 0x40, 0x06, 0x75,
    0x19, 0x07, 0x48, 0x2b, 0xa0, 0xb4, 0xfe, 0x16, 0xe0, 0x5a, 0x81, 0x5a, 0xfc, 0x91, 0x1e, 0xa3,
    0xd4, 0xcb, 0xfc, 0x2d, 0x41, 0x6a, 0x1d, 0xa3, 0x0a, 0x23, 0x3f, 0xf9, 0x91, 0x78, 0xbc, 0x62,
    0x5d, 0x2e, 0xa5, 0xff, 0xf9, 0x78, 0x92, 0x31, 0x2e, 0x97, 0x4c, 0x8b, 0xc5, 0xe4, 0x7f, 0xff,
    0xf3, 0x53, 0x15, 0x05, 0x45, 0x24, 0x15, 0x8d, 0x35, 0x69, 0x1f, 0x72, 0x85, 0xdd, 0x86, 0x52,
    0x70, 0xff, 0xf3, 0x40, 0xc4, 0x09, 0x14, 0xb0, 0x56, 0x2c, 0x53, 0xde, 0x00, 0x00, 0xc0, 0x6c,
    0x08, 0x8c, 0x08, 0xc4, 0x38, 0xc1, 0x5c, 0x32, 0x0c, 0x34, 0xc1, 0x18, 0xc2, 0x64, 0x65, 0x0c,
    0x94, 0xc7, 0xd0, 0xf5, 0xad, 0x3b, 0xcc, 0x9a, 0x87, 0x44, 0x88, 0x5f, 0x0c, 0x03, 0x40, 0x18,
    0xc0, 0x9c, 0x0c, 0x03, 0x00, 0x7c, 0x04, 0x00, 0xa9, 0x0c, 0xe1, 0xb6, 0xae, 0x60, 0x32, 0x96,
    0xdf, 0xfb, 0x9a, 0x16, 0xc5, 0xfb, 0x77, 0x7f, 0xef, 0xed, 0xfb, 0xd9, 0x4f, 0xfa, 0xb6, 0xab,
    0xfd, 0x09, 0xf9, 0xd7, 0xa2, 0xdf, 0xff, 0xad, 0x29, 0x59, 0x09, 0x46, 0xed, 0x3b, 0x0e, 0x02,
    0xbc, 0x30, 0x07, 0x01, 0xb3, 0x00, 0xc1, 0x1f, 0x30, 0xff, 0xf3, 0x42, 0xc4, 0x11, 0x14, 0xc8,
    0x5a, 0x28, 0x53, 0x5e, 0x10, 0x00, 0x1b, 0x0c, 0x73, 0x11, 0x70, 0xd5, 0x31, 0x56, 0x1f, 0xa3,
    0x23, 0xc0, 0xfa, 0x3e, 0x9e, 0x2f, 0x03, 0x24, 0xb1, 0x3d, 0x30, 0x16, 0x09, 0x03, 0x06, 0x00,
    0x3a, 0x30, 0x40, 0x02, 0xc2, 0xa0, 0x04, 0xb4, 0xe8, 0x05, 0xab, 0xb8, 0x96, 0x1b, 0x4d, 0xa1,
    0xe6, 0xb2, 0x95, 0xd3, 0xd0, 0xdb, 0xd9, 0x32, 0xee, 0x8d, 0xac, 0xff, 0xfe, 0x81, 0x9a, 0x3f,
    0x8b, 0x7f, 0xaf, 0xe9, 0xef, 0xff, 0xfa, 0xb5, 0xaa, 0x5c, 0x46, 0x03, 0x81, 0xc0, 0xe0, 0x70,
    0x38, 0x04, 0x0c, 0x00, 0x3e, 0x39, 0x9c, 0x18, 0x1c, 0xb4, 0x32, 0x54, 0x84, 0x2e, 0xb2, 0x1f,
    0x32, 0xe6, 0xff, 0xf3, 0x40, 0xc4, 0x19, 0x1a, 0x89, 0xba, 0xa1, 0xbd, 0x9a, 0xa0, 0x02, 0x57,
    0x21, 0x86, 0x3a, 0x1d, 0x42, 0x1f, 0x13, 0xfa, 0xb3, 0xc4, 0x90, 0xbd, 0xdc, 0x77, 0xa2, 0x5f,
    0x03, 0x4e, 0x30, 0x02, 0x90, 0x82, 0xc1, 0xb9, 0xbb, 0x26, 0x01, 0xc0, 0x82, 0xe6, 0x44, 0xe5,
    0xef, 0x4d, 0xc3, 0x2d, 0x08, 0x54, 0x73, 0x85, 0x05, 0xfb, 0xbd, 0xc6, 0x54, 0x87, 0x0c, 0xb1,
    0x0d, 0x29, 0x7f, 0x7d, 0xf9, 0x02, 0x23, 0x4b, 0x04, 0xd1, 0x64, 0xa0, 0x52, 0xff, 0xff, 0xca,
    0x66, 0x07, 0x0c, 0xcb, 0x87, 0x0c, 0xcb, 0x87, 0x3f, 0xfc, 0xb9, 0xc0, 0x21, 0x93, 0x06, 0x8c,
    0xd5, 0x4b, 0x63, 0x19, 0x01, 0x46, 0x6b, 0xe5, 0xa9, 0x2d, 0xff, 0xf3, 0x42, 0xc4, 0x09, 0x14,
    0x40, 0xde, 0x38, 0x01, 0xd8, 0x48, 0x00, 0x6a, 0xc0, 0x1a, 0x68, 0x7b, 0xf1, 0xa8, 0x6d, 0xa2,
    0x99, 0x26, 0x32, 0xc6, 0x93, 0xad, 0x12, 0xce, 0x80, 0x82, 0xcd, 0x94, 0xa5, 0x07, 0x55, 0xcc,
    0xb1, 0xfe, 0xa3, 0x69, 0x2a, 0x94, 0x0a, 0x10, 0x82, 0x26, 0x56, 0x45, 0x30, 0xa8, 0x01, 0x26,
    0x4d, 0x0e, 0x4a, 0x56, 0x84, 0x52, 0xd5, 0xc7, 0xca, 0x5d, 0x54, 0x32, 0x96, 0x78, 0x2a, 0x7b,
    0xb7, 0xd4, 0x7b, 0x88, 0xba, 0x8f, 0x6f, 0x4e, 0x22, 0xea, 0x3d, 0xc4, 0x5e, 0x7b, 0x96, 0x4c,
    0x41, 0x4d, 0x45, 0x33, 0x2e, 0x31, 0x30, 0x30, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55,
    0x55, 0x55, 0x55,
};

// Sound files for one test in a scratch folder: a short and a longer tone, and a file that
// exists but is no sound.
class SoundFiles {
public:
    // The folder member is already constructed when this body runs, so the paths are usable. Each
    // stream is closed by the end of its statement or function, so the files are complete before a
    // test opens them. Nothing is written for missing(), which tests rely on.
    SoundFiles() {
        writeWav(shortTone(), 60);
        writeWav(longTone(), 400);
        std::ofstream(garbage(), std::ios::binary) << "this is not a sound file at all, only words";
        std::ofstream(mp3(), std::ios::binary).write(reinterpret_cast<const char*>(kToneMp3), sizeof kToneMp3);
    }

    std::string shortTone() const { return dir_.file("short.wav"); }
    std::string longTone() const { return dir_.file("long.wav"); }
    std::string garbage() const { return dir_.file("garbage.wav"); }
    std::string mp3() const { return dir_.file("tone.mp3"); }
    std::string missing() const { return dir_.file("missing.wav"); }

private:
    testsupport::ScratchDirectory dir_{"audio"};
};

// Calls update() until done() holds or the time is up; true when it held.
bool updateUntil(AudioEngine& audio, const std::function<bool()>& done, int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        audio.update();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Lets time pass with updates, for checks that something does not happen.
void updateFor(AudioEngine& audio, int ms) {
    // The condition never holds, so the loop runs for the full time; its false result is expected
    // and dropped.
    updateUntil(audio, [] { return false; }, ms);
}

enum class Backend { Mixer, Silent };

// GoogleTest appends this to each test's name, so it must be unique per backend and made of
// letters, digits or underscores.
std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Mixer ? "Mixer" : "Silent";
}

// Runs each behaviour on both backends: the device on the dummy audio driver, and silence.
class AudioBackends : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver that is already set in the environment. The call has
        // to come before open(), which is when the driver is chosen.
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // run by hand, the tests stay quiet too
        if (GetParam() == Backend::Mixer) {
            audio_ = engine::MixerAudioEngine::open();
            ASSERT_TRUE(audio_) << "the dummy audio driver should open (SDL_AUDIODRIVER=dummy)";
        } else {
            audio_ = std::make_unique<engine::SilentAudioEngine>();
        }
        // SetUp() and the test body run on the same thread, so this is the thread that later calls
        // update() and on which call-backs are expected.
        mainThread_ = std::this_thread::get_id();
    }

    // Runs even when SetUp() gave up early, where resetting an empty pointer does nothing.
    // Call-backs still registered may refer to locals of the finished test body, so destroying the
    // engine must not run them.
    void TearDown() override { audio_.reset(); }

    // Plays a file with a finish call-back that counts and checks the thread it runs on.
    SoundId playCounted(const std::string& path, bool loop, int& finished) {
        const SoundId id = audio_->play(path, loop, 0.5f);
        audio_->setFinishCallback(id, [this, id, path, &finished](SoundId endedId, const std::string& endedPath) {
            EXPECT_EQ(endedId, id);
            EXPECT_EQ(endedPath, path);
            EXPECT_EQ(std::this_thread::get_id(), mainThread_);
            ++finished;
        });
        return id;
    }

    SoundFiles files_;
    std::unique_ptr<AudioEngine> audio_;
    std::thread::id mainThread_;
};

TEST_P(AudioBackends, OneShotEndsWithOneCallbackOnTheEngineThread) {
    int finished = 0;
    const SoundId id = playCounted(files_.shortTone(), false, finished);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    EXPECT_TRUE(audio_->isPlaying(id));
    ASSERT_TRUE(updateUntil(*audio_, [&] { return finished > 0; }));
    // Goes on updating after the first call-back, so that a second one for the same sound would be
    // counted and fail the next check.
    updateFor(*audio_, 100);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(audio_->isPlaying(id));
    EXPECT_EQ(audio_->playingCount(), 0);
    EXPECT_EQ(audio_->isSilent(), GetParam() == Backend::Silent);
}

TEST_P(AudioBackends, LoopPlaysUntilStoppedWithoutCallback) {
    int finished = 0;
    const SoundId loop = playCounted(files_.shortTone(), true, finished);
    ASSERT_NE(loop, AudioEngine::kInvalidId);
    // A one-shot of this 60 ms tone would have ended well within the wait, so still playing
    // afterwards shows that it repeats.
    updateFor(*audio_, 300);  // five times the tone's length
    EXPECT_TRUE(audio_->isPlaying(loop));
    audio_->stop(loop);
    EXPECT_FALSE(audio_->isPlaying(loop));
    updateFor(*audio_, 100);
    EXPECT_EQ(finished, 0);
}

TEST_P(AudioBackends, StopAllStopsEverythingWithoutCallbacks) {
    int finished = 0;
    std::vector<SoundId> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(playCounted(files_.longTone(), false, finished));
    ids.push_back(playCounted(files_.shortTone(), true, finished));
    for (SoundId id : ids)
        ASSERT_NE(id, AudioEngine::kInvalidId);
    // Looping and one-shot sounds count alike: five long tones and one loop make six.
    EXPECT_EQ(audio_->playingCount(), 6);

    audio_->stopAll();
    EXPECT_EQ(audio_->playingCount(), 0);
    // Longer than the 400 ms tone, so a sound that had secretly carried on would reach its end
    // here and raise the counter.
    updateFor(*audio_, 600);
    EXPECT_EQ(finished, 0);
    for (SoundId id : ids)
        EXPECT_FALSE(audio_->isPlaying(id));

    // The engine still plays afterwards.
    int later = 0;
    playCounted(files_.shortTone(), false, later);
    EXPECT_TRUE(updateUntil(*audio_, [&] { return later == 1; }));
}

TEST_P(AudioBackends, PausedSoundWaitsForResume) {
    // The long tone: a loaded machine may take longer than a short one lasts to reach pauseAll.
    int finished = 0;
    const SoundId id = playCounted(files_.longTone(), false, finished);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    audio_->pauseAll();
    updateFor(*audio_, 300);
    EXPECT_EQ(finished, 0);
    // A paused sound still counts as playing; only its end or a stop makes its id inactive.
    EXPECT_TRUE(audio_->isPlaying(id));

    // A sound started while everything is paused plays normally.
    int fresh = 0;
    // pauseAll() acts on the sounds present when it is called and is no lasting state, so this one
    // runs to its end while the first stays held. The check on the first counter afterwards shows
    // that the new sound did not release it.
    playCounted(files_.shortTone(), false, fresh);
    EXPECT_TRUE(updateUntil(*audio_, [&] { return fresh == 1; }));
    EXPECT_EQ(finished, 0);

    audio_->resumeAll();
    EXPECT_TRUE(updateUntil(*audio_, [&] { return finished == 1; }));
}

TEST_P(AudioBackends, BadRequestsAreHarmless) {
    EXPECT_EQ(audio_->play(files_.missing()), AudioEngine::kInvalidId);
    EXPECT_EQ(audio_->play(""), AudioEngine::kInvalidId);
    audio_->stop(AudioEngine::kInvalidId);
    // No play() has succeeded in this test, so 12345 belongs to no sound. The call-back registered
    // for it next must be dropped rather than kept, which the update() further down would reveal.
    audio_->stop(12345);
    audio_->setFinishCallback(12345, [](SoundId, const std::string&) { ADD_FAILURE() << "unknown id called back"; });
    audio_->resumeAll();
    audio_->stopAll();
    audio_->update();
    EXPECT_EQ(audio_->playingCount(), 0);
}

TEST_P(AudioBackends, WhatIsNoSoundFileOfOursIsNotPlayedAndBlocksNothing) {
    const std::string path = files_.missing();
    // Opening a named pipe for reading normally waits for a writer, so an engine that simply
    // opened the path would hang here instead of failing. Both kinds are made in turn at the same
    // path.
    for (hostile::Kind kind : {hostile::Kind::Pipe, hostile::Kind::Directory}) {
        SCOPED_TRACE(hostile::nameOf(kind));
        ASSERT_TRUE(hostile::make(kind, path));
        EXPECT_EQ(audio_->play(path), AudioEngine::kInvalidId);
    }
    // A sound far larger than any of ours is refused, or ends at once without being decoded.
    ASSERT_TRUE(hostile::make(hostile::Kind::Oversized, path, "RIFF", AudioEngine::kMaxFileSize + 1));
    int finished = 0;
    // Both outcomes are accepted: a refusal at once, or an id whose playback goes away during
    // updates. The wait looks at the number of playing sounds, so it only asks that nothing is
    // left behind.
    if (playCounted(path, false, finished) != AudioEngine::kInvalidId) {
        EXPECT_TRUE(updateUntil(*audio_, [&] { return audio_->playingCount() == 0; }));
    }
    hostile::removeAll(path);
}

TEST_P(AudioBackends, CallbacksMayCallBackIntoTheEngine) {
    // The game's effects stop their own playback when it ends, and a call-back may start more.
    int chained = 0;
    const SoundId first = audio_->play(files_.shortTone());
    ASSERT_NE(first, AudioEngine::kInvalidId);
    // Stopping the sound that is just being reported and starting another both change the engine's
    // set of sounds while it is handing out call-backs, so that delivery must survive such
    // changes. The inner call-back refers to the test's own counter, not to anything inside the
    // outer one, and so stays valid after the outer one has returned.
    audio_->setFinishCallback(first, [&](SoundId id, const std::string&) {
        audio_->stop(id);
        const SoundId next = audio_->play(files_.shortTone());
        audio_->setFinishCallback(next, [&](SoundId nextId, const std::string&) {
            audio_->stop(nextId);
            ++chained;
        });
    });
    EXPECT_TRUE(updateUntil(*audio_, [&] { return chained == 1; }));
    EXPECT_EQ(audio_->playingCount(), 0);
}

TEST_P(AudioBackends, PreloadReportsOnTheEngineThread) {
    std::vector<std::pair<std::string, bool>> results;
    // Builds one call-back per file. The name is captured by value because the argument is a
    // temporary that is gone when the call-back runs. The result list needs no lock: requests come
    // from two threads, but the list is touched only from update().
    auto record = [&](const std::string& name) {
        return [&results, name, this](bool ok) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread_);
            results.emplace_back(name, ok);
        };
    };
    // Preloading also comes from the game's start-up worker thread.
    std::thread worker([&] {
        audio_->preload(files_.shortTone(), record("short"));
        audio_->preload(files_.missing(), record("missing"));
    });
    worker.join();
    audio_->preload(files_.longTone(), record("long"));
    // A null call-back is allowed and reports nothing, so four requests lead to three results.
    audio_->preload(files_.longTone(), nullptr);

    ASSERT_TRUE(updateUntil(*audio_, [&] { return results.size() == 3; }));
    // The order of the results is left open, so each is judged by the name it carries: only
    // "missing" may report false.
    for (const auto& r : results)
        EXPECT_EQ(r.second, r.first != "missing") << r.first;

    // Preloading a file that is already loaded reports again, at the next update.
    bool again = false;
    audio_->preload(files_.shortTone(), [&](bool ok) { again = ok; });
    // Even for a file in memory the call-back must not run inside preload() itself; a caller can
    // rely on it coming from an update(). One update() is then enough.
    EXPECT_FALSE(again);
    audio_->update();
    EXPECT_TRUE(again);
}

INSTANTIATE_TEST_SUITE_P(AudioEngine, AudioBackends, ::testing::Values(Backend::Mixer, Backend::Silent), backendName);

// Behaviour only the device backend has: decoding, channels, shutting down mid-play.
class MixerAudio : public ::testing::Test {
protected:
    // Opens the device engine directly and keeps its concrete type, since the resting controls
    // used below are called through it.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        audio_ = engine::MixerAudioEngine::open();
        ASSERT_TRUE(audio_);
    }

    SoundFiles files_;
    std::unique_ptr<engine::MixerAudioEngine> audio_;
};

TEST_F(MixerAudio, UndecodableFileEndsItsPlaybackAndIsRefusedAfterwards) {
    bool preloadDone = false;
    // Starts as true so that the later check for false can pass only if the call-back really
    // reported a failure.
    bool preloaded = true;
    audio_->preload(files_.garbage(), [&](bool ok) { preloadDone = true; preloaded = ok; });
    // Decoding runs in the background: the play either comes before the decoder has failed
    // (an id whose playback then ends) or after it (refused at once). Both are right.
    int finished = 0;
    const SoundId id = audio_->play(files_.garbage());
    if (id != AudioEngine::kInvalidId) {
        audio_->setFinishCallback(id, [&](SoundId, const std::string&) { ++finished; });
        ASSERT_TRUE(updateUntil(*audio_, [&] { return finished == 1; }));
    }
    ASSERT_TRUE(updateUntil(*audio_, [&] { return preloadDone; }));
    EXPECT_FALSE(preloaded);
    // By now the preload has reported its failure, so the outcome is no longer a matter of timing:
    // the failure is remembered and play() refuses at once.
    EXPECT_EQ(audio_->play(files_.garbage()), AudioEngine::kInvalidId);
}

TEST_F(MixerAudio, DecodesMp3) {
    bool preloaded = false;
    audio_->preload(files_.mp3(), [&](bool ok) { preloaded = ok; });
    // Waits for success and not merely for an answer, so a failed decode shows up as a timeout.
    // The play that follows therefore starts from a file known to decode.
    ASSERT_TRUE(updateUntil(*audio_, [&] { return preloaded; }));
    int finished = 0;
    const SoundId id = audio_->play(files_.mp3());
    ASSERT_NE(id, AudioEngine::kInvalidId);
    audio_->setFinishCallback(id, [&](SoundId, const std::string&) { ++finished; });
    EXPECT_TRUE(updateUntil(*audio_, [&] { return finished == 1; }));
}

TEST(SoundDecoder, SoundsBecomeStereoAtTheDeviceRateWhateverTheyWere) {
    SoundFiles files;
    // decode() takes the bytes of a file, not its path, so the whole file is read in binary first.
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const struct {
        std::string path;
        double seconds; // as encoded (an MP3 adds a few milliseconds of its decoder's delay)
        double slack;
    } cases[] = {{files.shortTone(), 0.060, 0.002}, {files.longTone(), 0.400, 0.002}, {files.mp3(), 0.100, 0.06}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<std::int16_t> samples;
        ASSERT_TRUE(engine::SoundDecoder::decode(read(c.path), samples));
        EXPECT_EQ(samples.size() % 2, 0u);
        // The samples are interleaved left and right, so half of them are frames, and frames
        // divided by the device rate give seconds. The 1323 mono samples of the short tone must
        // come out as about 0.060 s; a wrong rate or channel count would double or halve that.
        EXPECT_NEAR(samples.size() / 2.0 / engine::SoundDecoder::kRate, c.seconds, c.slack);
        std::int16_t loudest = 0;
        for (std::int16_t v : samples)
            loudest = std::max<std::int16_t>(loudest, static_cast<std::int16_t>(std::abs(v)));
        // The WAV tones were written with a peak of 2000. The bounds leave room for resampling and
        // MP3 loss, yet catch silence, noise at full scale or samples read in the wrong byte
        // order.
        EXPECT_GT(loudest, 500) << "the tone is there";
        EXPECT_LT(loudest, 4000) << "and as quiet as it was written";
    }
    std::vector<std::int16_t> samples;
    EXPECT_FALSE(engine::SoundDecoder::decode(read(files.garbage()), samples));
    EXPECT_FALSE(engine::SoundDecoder::decode(std::string(), samples));
    // The same vector went through both failed calls, so this also shows that a failure leaves no
    // partial output behind.
    EXPECT_TRUE(samples.empty());
}

TEST_F(MixerAudio, ManySoundsAtOnceAllGetAVoice) {
    audio_->preload(files_.shortTone(), nullptr);
    int finished = 0;
    const int count = 40;  // more than the mixer's first allotment of channels
    for (int i = 0; i < count; ++i) {
        const SoundId id = audio_->play(files_.shortTone(), false, 0.05f);
        ASSERT_NE(id, AudioEngine::kInvalidId) << "sound " << i;
        audio_->setFinishCallback(id, [&](SoundId, const std::string&) { ++finished; });
    }
    // Checked before any update(), so no sound has been handed back yet and all 40 must be
    // counted, whether or not decoding has finished.
    EXPECT_EQ(audio_->playingCount(), count);
    EXPECT_TRUE(updateUntil(*audio_, [&] { return finished == count; }));
    EXPECT_EQ(audio_->playingCount(), 0);
}

TEST_F(MixerAudio, ShutDownWhilePlayingAndLoadingIsClean) {
    bool called = false;
    audio_->play(files_.longTone(), true);
    audio_->preload(files_.shortTone(), [&](bool) { called = true; });
    const SoundId id = audio_->play(files_.shortTone());
    audio_->setFinishCallback(id, [&](SoundId, const std::string&) { called = true; });
    // At this point a loop is running, a preload is pending and a one-shot has a call-back.
    // Destroying the engine must end all three without calling back, since the owner may be going
    // away too.
    audio_.reset();
    EXPECT_FALSE(called);

    // Works only because the first engine is gone: a second device engine is refused while one
    // exists. Playing to the end shows that the shutdown left the audio library fit to be opened
    // again.
    audio_ = engine::MixerAudioEngine::open();
    ASSERT_TRUE(audio_);
    int finished = 0;
    const SoundId again = audio_->play(files_.shortTone());
    audio_->setFinishCallback(again, [&](SoundId, const std::string&) { ++finished; });
    EXPECT_TRUE(updateUntil(*audio_, [&] { return finished == 1; }));
}

TEST_F(MixerAudio, ASilentDeviceRestsAndWakesForTheNextSound) {
    audio_->setRestAfter(100);
    int finished = 0;
    const SoundId first = audio_->play(files_.shortTone());
    audio_->setFinishCallback(first, [&](SoundId, const std::string&) { ++finished; });
    // A looping sound keeps the device awake however long it plays.
    const SoundId loop = audio_->play(files_.longTone(), true);
    ASSERT_NE(loop, AudioEngine::kInvalidId);
    // Also long enough for the 60 ms one-shot to end, which is why its count is expected to be 1
    // below although nothing waits for it.
    updateFor(*audio_, 300);
    EXPECT_FALSE(audio_->isResting());
    audio_->stop(loop);
    EXPECT_EQ(finished, 1);

    EXPECT_TRUE(updateUntil(*audio_, [&] { return audio_->isResting(); }));
    // The next sound opens the device again and plays to its end.
    const SoundId again = audio_->play(files_.shortTone());
    ASSERT_NE(again, AudioEngine::kInvalidId);
    // No update() lies between the play and this check, so play() itself must have woken the
    // device.
    EXPECT_FALSE(audio_->isResting());
    audio_->setFinishCallback(again, [&](SoundId, const std::string&) { ++finished; });
    EXPECT_TRUE(updateUntil(*audio_, [&] { return finished == 2; }));
    // Resting is not a one-time state: once the second sound has ended, the quiet period counts
    // anew and the device closes again.
    EXPECT_TRUE(updateUntil(*audio_, [&] { return audio_->isResting(); }));
    // Everything that needs no sound playing still works while it rests.
    audio_->pauseAll();
    audio_->resumeAll();
    audio_->stopAll();
    EXPECT_TRUE(audio_->isResting());
}

TEST_F(MixerAudio, OnlyOneDeviceEngineAtATime) {
    // The fixture already holds one engine, so the second open() must answer null rather than
    // share or replace the device.
    EXPECT_EQ(engine::MixerAudioEngine::open(), nullptr);
}

// The process-wide engine: which backend it opens, and the frame step's update.
class SharedAudio : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        // Copied into a string because the pointer from getenv() may no longer be valid after the
        // setenv() below. An empty optional records that the variable was not set at all, which is
        // different from being set to nothing.
        savedDriver_ = driver ? std::optional<std::string>(driver) : std::nullopt;
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    void TearDown() override {
        // The engine and its settings are process-wide and would leak into the next test. Shutting
        // down first means the settings change with no engine open, and the next instance() starts
        // afresh with the restored values.
        AudioEngine::shutDown();
        AudioEngine::setForceSilent(false);
        AudioEngine::setPathResolver(nullptr);
        if (savedDriver_)
            setenv("SDL_AUDIODRIVER", savedDriver_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

    // Plays the short tone through the shared engine and waits for its end via updateInstance().
    bool playsToTheEnd(const std::string& name) {
        bool ended = false;
        AudioEngine* audio = AudioEngine::instance();
        const SoundId id = audio->play(name);
        if (id == AudioEngine::kInvalidId)
            return false;
        audio->setFinishCallback(id, [&](SoundId, const std::string&) { ended = true; });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!ended && std::chrono::steady_clock::now() < end) {
            AudioEngine::updateInstance();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return ended;
    }

    SoundFiles files_;
    std::optional<std::string> savedDriver_;
};

TEST_F(SharedAudio, OpensTheDeviceWhenThereIsOne) {
    AudioEngine* audio = AudioEngine::instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->isSilent());
    EXPECT_EQ(AudioEngine::instance(), audio);
    EXPECT_TRUE(playsToTheEnd(files_.shortTone()));
}

TEST_F(SharedAudio, WithoutAnyDeviceRunsSilentAndStillWorks) {
    // Overwrites the variable, unlike SetUp(), so that no device can be opened. It must come
    // before the first instance(), which picks the backend.
    setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    AudioEngine* audio = AudioEngine::instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->isSilent());
    EXPECT_TRUE(playsToTheEnd(files_.shortTone()));
    EXPECT_EQ(audio->play(files_.missing()), AudioEngine::kInvalidId);
    const SoundId loop = audio->play(files_.shortTone(), true);
    audio->pauseAll();
    audio->resumeAll();
    audio->stopAll();
    EXPECT_FALSE(audio->isPlaying(loop));
}

TEST_F(SharedAudio, ForcedSilenceAndReopening) {
    AudioEngine::setForceSilent(true);
    EXPECT_TRUE(AudioEngine::instance()->isSilent());
    // Closes the silent engine before the switch is lifted, so the last instance() has to create a
    // new one, this time on the device.
    AudioEngine::shutDown();
    AudioEngine::updateInstance();  // nothing open: a no-op
    AudioEngine::setForceSilent(false);
    EXPECT_FALSE(AudioEngine::instance()->isSilent());
}

TEST_F(SharedAudio, NamesGoThroughThePathResolver) {
    // Keeps the folder with its final slash, so that a bare name can be appended: "/a/b/short.wav"
    // has its last slash at index 4, and the first 5 characters are "/a/b/".
    const std::string dir = files_.shortTone().substr(0, files_.shortTone().rfind('/') + 1);
    // The folder is captured by value because the resolver stays installed until TearDown(), when
    // this function's locals are already gone.
    AudioEngine::setPathResolver([dir](const std::string& name) { return dir + name; });
    EXPECT_TRUE(playsToTheEnd("short.wav"));
    EXPECT_EQ(AudioEngine::instance()->play("missing.wav"), AudioEngine::kInvalidId);
}

TEST_F(SharedAudio, FirstUseFromManyThreadsOpensOneEngine) {
    // Sized in advance so that each thread writes its own element and the vector never moves; with
    // the joins before reading, no lock is needed.
    std::vector<AudioEngine*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = AudioEngine::instance(); });
    for (auto& t : threads)
        t.join();
    for (AudioEngine* a : seen)
        EXPECT_EQ(a, seen[0]);
}

} // namespace

// The game never updates the audio engine itself: the frame step does. Without it a finished
// sound would keep its mixer channel, and after a few hundred clicks every sound would be
// refused.
TEST(AudioFrameStep, TheFrameStepHandsBackFinishedSoundsAndTheirChannels) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SoundFiles files;
    // This test has no fixture, so it closes any engine left over from elsewhere before starting
    // and closes its own at the end.
    AudioEngine::shutDown();
    AudioEngine* audio = AudioEngine::instance();
    int finished = 0;
    const SoundId id = audio->play(files.shortTone(), false, 0.5f);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    audio->setFinishCallback(id, [&](SoundId, const std::string&) { ++finished; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (finished == 0 && std::chrono::steady_clock::now() < end) {
        // Nothing here calls update() directly, so the counter can rise only if step() updates the
        // shared engine.
        engine::Director::instance()->step(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(audio->playingCount(), 0);
    AudioEngine::shutDown();
}
