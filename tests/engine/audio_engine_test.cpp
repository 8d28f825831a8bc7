#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/MixerAudioEngine.h"
#include "engine/audio/silent/SilentAudioEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::AudioEngine;
using SoundId = AudioEngine::SoundId;

// Writes a mono 16-bit PCM WAV file with a quiet 440 Hz tone.
void writeWav(const std::string& path, int milliseconds)
{
    const int rate = 22050;
    const std::uint32_t samples = static_cast<std::uint32_t>(rate) * milliseconds / 1000;
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](std::uint16_t v) { out.put(static_cast<char>(v & 0xff)); out.put(static_cast<char>(v >> 8)); };
    out.write("RIFF", 4); u32(36 + dataBytes); out.write("WAVE", 4);
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.write("data", 4); u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000 * std::sin(i * 2 * M_PI * 440 / rate))));
}

// Sound files for one test in a scratch folder: a short and a longer tone, and a file that
// exists but is no sound.
class SoundFiles {
public:
    SoundFiles()
    {
        char pattern[] = "/tmp/qm_audio_XXXXXX";
        dir_ = mkdtemp(pattern) ? pattern : "/tmp";
        writeWav(shortTone(), 60);
        writeWav(longTone(), 400);
        std::ofstream(garbage(), std::ios::binary) << "this is not a sound file at all, only words";
    }

    ~SoundFiles()
    {
        for (const std::string& f : {shortTone(), longTone(), garbage()})
            std::remove(f.c_str());
        std::remove(dir_.c_str());
    }

    std::string shortTone() const { return dir_ + "/short.wav"; }
    std::string longTone() const { return dir_ + "/long.wav"; }
    std::string garbage() const { return dir_ + "/garbage.wav"; }
    std::string missing() const { return dir_ + "/missing.wav"; }

private:
    std::string dir_;
};

// Calls update() until done() holds or the time is up; true when it held.
bool updateUntil(AudioEngine& audio, const std::function<bool()>& done, int timeoutMs = 5000)
{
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
void updateFor(AudioEngine& audio, int ms)
{
    updateUntil(audio, [] { return false; }, ms);
}

enum class Backend { Mixer, Silent };

std::string backendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::Mixer ? "Mixer" : "Silent";
}

// Runs each behaviour on both backends: SDL_mixer on the dummy audio driver, and silence.
class AudioBackends : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Mixer) {
            audio_ = engine::MixerAudioEngine::open();
            ASSERT_TRUE(audio_) << "the dummy audio driver should open (SDL_AUDIODRIVER=dummy)";
        } else {
            audio_ = std::make_unique<engine::SilentAudioEngine>();
        }
        mainThread_ = std::this_thread::get_id();
    }

    void TearDown() override { audio_.reset(); }

    // Plays a file with a finish call-back that counts and checks the thread it runs on.
    SoundId playCounted(const std::string& path, bool loop, int& finished)
    {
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

TEST_P(AudioBackends, OneShotEndsWithOneCallbackOnTheEngineThread)
{
    int finished = 0;
    const SoundId id = playCounted(files_.shortTone(), false, finished);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    EXPECT_TRUE(audio_->isPlaying(id));
    ASSERT_TRUE(updateUntil(*audio_, [&] { return finished > 0; }));
    updateFor(*audio_, 100);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(audio_->isPlaying(id));
    EXPECT_EQ(audio_->playingCount(), 0);
    EXPECT_EQ(audio_->isSilent(), GetParam() == Backend::Silent);
}

TEST_P(AudioBackends, LoopPlaysUntilStoppedWithoutCallback)
{
    int finished = 0;
    const SoundId loop = playCounted(files_.shortTone(), true, finished);
    ASSERT_NE(loop, AudioEngine::kInvalidId);
    updateFor(*audio_, 300);  // five times the tone's length
    EXPECT_TRUE(audio_->isPlaying(loop));
    audio_->stop(loop);
    EXPECT_FALSE(audio_->isPlaying(loop));
    updateFor(*audio_, 100);
    EXPECT_EQ(finished, 0);
}

TEST_P(AudioBackends, StopAllStopsEverythingWithoutCallbacks)
{
    int finished = 0;
    std::vector<SoundId> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(playCounted(files_.longTone(), false, finished));
    ids.push_back(playCounted(files_.shortTone(), true, finished));
    for (SoundId id : ids)
        ASSERT_NE(id, AudioEngine::kInvalidId);
    EXPECT_EQ(audio_->playingCount(), 6);

    audio_->stopAll();
    EXPECT_EQ(audio_->playingCount(), 0);
    updateFor(*audio_, 600);
    EXPECT_EQ(finished, 0);
    for (SoundId id : ids)
        EXPECT_FALSE(audio_->isPlaying(id));

    // The engine still plays afterwards.
    int later = 0;
    playCounted(files_.shortTone(), false, later);
    EXPECT_TRUE(updateUntil(*audio_, [&] { return later == 1; }));
}

TEST_P(AudioBackends, PausedSoundWaitsForResume)
{
    int finished = 0;
    const SoundId id = playCounted(files_.shortTone(), false, finished);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    audio_->pauseAll();
    updateFor(*audio_, 300);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(audio_->isPlaying(id));

    // A sound started while everything is paused plays normally.
    int fresh = 0;
    playCounted(files_.shortTone(), false, fresh);
    EXPECT_TRUE(updateUntil(*audio_, [&] { return fresh == 1; }));
    EXPECT_EQ(finished, 0);

    audio_->resumeAll();
    EXPECT_TRUE(updateUntil(*audio_, [&] { return finished == 1; }));
}

TEST_P(AudioBackends, BadRequestsAreHarmless)
{
    EXPECT_EQ(audio_->play(files_.missing()), AudioEngine::kInvalidId);
    EXPECT_EQ(audio_->play(""), AudioEngine::kInvalidId);
    audio_->stop(AudioEngine::kInvalidId);
    audio_->stop(12345);
    audio_->setFinishCallback(12345, [](SoundId, const std::string&) { ADD_FAILURE() << "unknown id called back"; });
    audio_->resumeAll();
    audio_->stopAll();
    audio_->update();
    EXPECT_EQ(audio_->playingCount(), 0);
}

TEST_P(AudioBackends, CallbacksMayCallBackIntoTheEngine)
{
    // The game's effects stop their own playback when it ends, and a call-back may start more.
    int chained = 0;
    const SoundId first = audio_->play(files_.shortTone());
    ASSERT_NE(first, AudioEngine::kInvalidId);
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

TEST_P(AudioBackends, PreloadReportsOnTheEngineThread)
{
    std::vector<std::pair<std::string, bool>> results;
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
    audio_->preload(files_.longTone(), nullptr);

    ASSERT_TRUE(updateUntil(*audio_, [&] { return results.size() == 3; }));
    for (const auto& r : results)
        EXPECT_EQ(r.second, r.first != "missing") << r.first;

    // Preloading a file that is already loaded reports again, at the next update.
    bool again = false;
    audio_->preload(files_.shortTone(), [&](bool ok) { again = ok; });
    EXPECT_FALSE(again);
    audio_->update();
    EXPECT_TRUE(again);
}

INSTANTIATE_TEST_SUITE_P(AudioEngine, AudioBackends, ::testing::Values(Backend::Mixer, Backend::Silent), backendName);

// Behaviour only the device backend has: decoding, channels, shutting down mid-play.
class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        audio_ = engine::MixerAudioEngine::open();
        ASSERT_TRUE(audio_);
    }

    SoundFiles files_;
    std::unique_ptr<engine::MixerAudioEngine> audio_;
};

TEST_F(MixerAudio, UndecodableFileEndsItsPlaybackAndIsRefusedAfterwards)
{
    bool preloaded = true;
    audio_->preload(files_.garbage(), [&](bool ok) { preloaded = ok; });
    int finished = 0;
    const SoundId id = audio_->play(files_.garbage());
    ASSERT_NE(id, AudioEngine::kInvalidId);  // exists; decoding happens in the background
    audio_->setFinishCallback(id, [&](SoundId, const std::string&) { ++finished; });
    ASSERT_TRUE(updateUntil(*audio_, [&] { return finished == 1; }));
    EXPECT_FALSE(preloaded);
    EXPECT_EQ(audio_->play(files_.garbage()), AudioEngine::kInvalidId);
}

TEST_F(MixerAudio, ManySoundsAtOnceAllGetAVoice)
{
    audio_->preload(files_.shortTone(), nullptr);
    int finished = 0;
    const int count = 40;  // more than the mixer's first allotment of channels
    for (int i = 0; i < count; ++i) {
        const SoundId id = audio_->play(files_.shortTone(), false, 0.05f);
        ASSERT_NE(id, AudioEngine::kInvalidId) << "sound " << i;
        audio_->setFinishCallback(id, [&](SoundId, const std::string&) { ++finished; });
    }
    EXPECT_EQ(audio_->playingCount(), count);
    EXPECT_TRUE(updateUntil(*audio_, [&] { return finished == count; }));
    EXPECT_EQ(audio_->playingCount(), 0);
}

TEST_F(MixerAudio, ShutDownWhilePlayingAndLoadingIsClean)
{
    bool called = false;
    audio_->play(files_.longTone(), true);
    audio_->preload(files_.shortTone(), [&](bool) { called = true; });
    const SoundId id = audio_->play(files_.shortTone());
    audio_->setFinishCallback(id, [&](SoundId, const std::string&) { called = true; });
    audio_.reset();
    EXPECT_FALSE(called);

    audio_ = engine::MixerAudioEngine::open();
    ASSERT_TRUE(audio_);
    int finished = 0;
    const SoundId again = audio_->play(files_.shortTone());
    audio_->setFinishCallback(again, [&](SoundId, const std::string&) { ++finished; });
    EXPECT_TRUE(updateUntil(*audio_, [&] { return finished == 1; }));
}

TEST_F(MixerAudio, OnlyOneDeviceEngineAtATime)
{
    EXPECT_EQ(engine::MixerAudioEngine::open(), nullptr);
}

// The process-wide engine: which backend it opens, and the frame step's update.
class SharedAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        savedDriver_ = driver ? std::optional<std::string>(driver) : std::nullopt;
    }

    void TearDown() override
    {
        AudioEngine::shutDown();
        AudioEngine::setForceSilent(false);
        AudioEngine::setPathResolver(nullptr);
        if (savedDriver_)
            setenv("SDL_AUDIODRIVER", savedDriver_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

    // Plays the short tone through the shared engine and waits for its end via updateInstance().
    bool playsToTheEnd(const std::string& name)
    {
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

TEST_F(SharedAudio, OpensTheDeviceWhenThereIsOne)
{
    AudioEngine* audio = AudioEngine::instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->isSilent());
    EXPECT_EQ(AudioEngine::instance(), audio);
    EXPECT_TRUE(playsToTheEnd(files_.shortTone()));
}

TEST_F(SharedAudio, WithoutAnyDeviceRunsSilentAndStillWorks)
{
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

TEST_F(SharedAudio, ForcedSilenceAndReopening)
{
    AudioEngine::setForceSilent(true);
    EXPECT_TRUE(AudioEngine::instance()->isSilent());
    AudioEngine::shutDown();
    AudioEngine::updateInstance();  // nothing open: a no-op
    AudioEngine::setForceSilent(false);
    EXPECT_FALSE(AudioEngine::instance()->isSilent());
}

TEST_F(SharedAudio, NamesGoThroughThePathResolver)
{
    const std::string dir = files_.shortTone().substr(0, files_.shortTone().rfind('/') + 1);
    AudioEngine::setPathResolver([dir](const std::string& name) { return dir + name; });
    EXPECT_TRUE(playsToTheEnd("short.wav"));
    EXPECT_EQ(AudioEngine::instance()->play("missing.wav"), AudioEngine::kInvalidId);
}

TEST_F(SharedAudio, FirstUseFromManyThreadsOpensOneEngine)
{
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
