/*
 * Keeps the books of an audio engine without making a sound. Started sounds sit in a map by id
 * until they are stopped or, for one-shots not paused, until the next update drops them. Finish
 * and preload callbacks run only from update, never inside the call that caused them.
 */
#include "engine/audio/silent/SilentAudioEngine.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Whether the sound would play: a regular file no larger than a sound can be. Looked at, not
// opened, so a pipe in its place cannot block.
bool isReadableFile(const std::string& path) {
    struct stat st;
    // The order matters: st holds values only once stat has succeeded.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<unsigned long long>(st.st_size) <= AudioEngine::kMaxFileSize && ::access(path.c_str(), R_OK) == 0;
}

} // namespace

AudioEngine::SoundId SilentAudioEngine::play(const std::string& path, bool loop, float volume) {
    const std::string resolved = resolvePath(path);
    if (!isReadableFile(resolved))
        return kInvalidId;
    const SoundId id = nextId_;
    // Wraps to 0 after INT_MAX, since going past it would overflow a signed int.
    nextId_ = nextId_ == INT_MAX ? 0 : nextId_ + 1;
    playbacks_[id] = Playback{resolved, loop, false, nullptr};
    return id;
}

void SilentAudioEngine::setFinishCallback(SoundId id, FinishCallback callback) {
    auto it = playbacks_.find(id);
    if (it != playbacks_.end())
        it->second.onFinish = std::move(callback);
}

// The finish callback goes with the entry, so a stopped sound never reports that it finished.
void SilentAudioEngine::stop(SoundId id) {
    playbacks_.erase(id);
}

void SilentAudioEngine::stopAll() {
    playbacks_.clear();
}

void SilentAudioEngine::pauseAll() {
    for (auto& entry : playbacks_)
        entry.second.paused = true;
}

void SilentAudioEngine::resumeAll() {
    for (auto& entry : playbacks_)
        entry.second.paused = false;
}

void SilentAudioEngine::preload(const std::string& path, PreloadCallback callback) {
    const bool ok = isReadableFile(resolvePath(path));
    if (!callback)
        return;
    std::lock_guard<std::mutex> lock(preloadMutex_);
    preloadsDone_.emplace_back(ok, std::move(callback));
}

// Calls are gathered first and run last, with the map walk over and the mutex free, so a callback
// may itself play, stop or preload. A sound is already gone from the map when its own callback
// runs, and a preload asked for there is answered at the next update.
void SilentAudioEngine::update() {
    std::vector<std::function<void()>> calls;
    for (auto it = playbacks_.begin(); it != playbacks_.end();) {
        if (it->second.loop || it->second.paused) {
            ++it;
            continue;
        }
        // bind keeps its own copy of the id and path, which must outlive the erase below.
        if (it->second.onFinish)
            calls.push_back(std::bind(std::move(it->second.onFinish), it->first, it->second.path));
        it = playbacks_.erase(it);
    }
    {
        std::lock_guard<std::mutex> lock(preloadMutex_);
        for (auto& done : preloadsDone_)
            calls.push_back(std::bind(std::move(done.second), done.first));
        preloadsDone_.clear();
    }
    for (auto& call : calls)
        call();
}

bool SilentAudioEngine::isPlaying(SoundId id) const {
    return playbacks_.count(id) != 0;
}

int SilentAudioEngine::playingCount() const {
    return static_cast<int>(playbacks_.size());
}

} // namespace engine
