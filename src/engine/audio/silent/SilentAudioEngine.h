#pragma once

#include "engine/audio/AudioEngine.h"

#include <map>
#include <mutex>
#include <vector>

namespace engine {

// The audio engine without a sound device: every call behaves as on a real device, but
// nothing is heard and a one-shot sound ends at the next update().
class SilentAudioEngine : public AudioEngine {
public:
    // A silent engine with nothing playing.
    SilentAudioEngine() = default;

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
    bool isSilent() const override { return true; }

private:
    struct Playback {
        std::string path;
        bool loop = false;
        bool paused = false;
        FinishCallback onFinish;
    };

    std::map<SoundId, Playback> playbacks_;
    SoundId nextId_ = 0;

    std::mutex preloadMutex_;
    std::vector<std::pair<bool, PreloadCallback>> preloadsDone_;  // guarded by preloadMutex_
};

} // namespace engine
