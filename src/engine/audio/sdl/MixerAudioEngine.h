#pragma once

#include "engine/audio/AudioEngine.h"

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct SDL_Thread;

namespace engine {

// The audio engine on the sound device: SDL's audio device with a mixer of our own, a channel
// per playback, files decoded whole on a loader thread (SoundDecoder: MP3 and WAV only), and
// end-of-channel reports handed from SDL's audio thread in update().
class MixerAudioEngine : public AudioEngine {
public:
    // Opens SDL's audio on the default device; null when no device opens or another engine is
    // open already (one per process).
    static std::unique_ptr<MixerAudioEngine> open();

    // Stops everything without call-backs, frees the loaded sounds and closes the device.
    ~MixerAudioEngine() override;

    // The AudioEngine operations; their contracts are documented there.
    SoundId play(const std::string& path, bool loop = false, float volume = 1.0f) override;
    void setFinishCallback(SoundId id, FinishCallback callback) override;
    void stop(SoundId id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void preload(const std::string& path, PreloadCallback callback) override;
    void update() override;
    bool isPlaying(SoundId id) const override;
    int playingCount() const override;
    bool isSilent() const override { return false; }

    // The device rests (closed, its thread gone, nothing woken ~45 times a second) once nothing
    // has played for this long, and opens again for the next sound.
    static constexpr std::uint32_t kRestAfterMs = 5000;

    // For tests: how long silence lasts before the device rests.
    void setRestAfter(std::uint32_t milliseconds) { restAfterMs_ = milliseconds; }

    // Whether the device is resting (closed for lack of sound).
    bool isResting() const { return resting_; }

private:
    enum class DeviceState { Opening, Open, Failed };
    enum class LoadState { Loading, Ready, Failed };

    // Decoded samples (16-bit stereo at SoundDecoder::kRate), kept until the engine closes.
    using Samples = std::vector<std::int16_t>;

    struct Sample {
        LoadState state = LoadState::Loading;
        const Samples* samples = nullptr;
    };

    // What SDL's audio thread plays on one channel; changed only with the device locked.
    struct Voice {
        const Samples* samples = nullptr; // null: the channel is idle
        std::size_t position = 0;
        bool loop = false;
        bool paused = false;
        float volume = 1.0f;
    };

    // A playback as the engine's thread sees it; channel is -1 while its file still loads.
    struct Playback {
        std::string path;
        bool loop = false;
        float volume = 1.0f;
        int channel = -1;
        bool paused = false;
        FinishCallback onFinish;
    };

    struct ChannelEnd {
        int channel;
        SoundId id;
    };

    MixerAudioEngine() = default;

    static void mixInto(void* engine, std::uint8_t* stream, int bytes);
    void mix(std::int16_t* out, std::size_t count);
    void channelDone(int channel);
    void halt(int channel);
    static int runLoader(void* engine);
    bool openDevice();
    bool openOutput();
    void restWhenSilent();
    bool wake();
    void loaderLoop();
    void requestLoad(const std::string& path);
    Sample sampleFor(const std::string& path);
    bool start(SoundId id, Playback& playback, const Samples* samples);
    int claimChannel(SoundId id);
    void releaseChannel(int channel, SoundId id);
    SoundId takeNextId();

    // Engine thread only.
    std::map<SoundId, Playback> playbacks_;
    SoundId nextId_ = 0;
    bool resting_ = false;
    std::uint64_t silentSinceMs_ = 0;  // 0 while something plays
    std::uint32_t restAfterMs_ = kRestAfterMs;

    // Shared with the loader thread, SDL's audio thread and preloading threads.
    mutable std::mutex mutex_;
    std::condition_variable loadWanted_;
    std::condition_variable deviceSettled_;
    DeviceState device_ = DeviceState::Opening;
    std::map<std::string, Sample> samples_;
    std::deque<std::string> loadQueue_;
    std::vector<std::pair<std::string, PreloadCallback>> preloadWaiting_;
    std::vector<SoundId> channelOwner_;   // playback id per mixer channel, kInvalidId when free
    std::vector<ChannelEnd> ended_;       // channels the mixer reported as ended
    bool quitting_ = false;

    // Every sound decoded, owned here (samples_ points into it).
    std::vector<std::unique_ptr<Samples>> decoded_;

    // The device and its channels (the mixer's side: guarded by the device lock).
    std::uint32_t audioDevice_ = 0;
    std::vector<Voice> voices_;
    std::vector<std::int32_t> mixBuffer_;

    // An SDL thread rather than a std::thread, so SDL frees its per-thread error state.
    SDL_Thread* loader_ = nullptr;

    static std::atomic<MixerAudioEngine*> s_open;
};

} // namespace engine
