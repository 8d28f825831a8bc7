#include "services/AudioManager.h"

#include "engine/FileService.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"

#include <thread>

using engine::AudioEngine;

std::atomic<bool> AudioManager::audioFlag{true};

namespace {

// The audio engine, with sound names resolved through the resource search path. The resolver
// is installed once, before the first sound is asked for.
AudioEngine* audio() {
    static const bool resolverSet = [] {
        AudioEngine::setPathResolver(
            [](const std::string& name) { return engine::FileService::instance().fullPath(name); });
        return true;
    }();
    (void)resolverSet;
    return AudioEngine::instance();
}

// The thread that has started sounds: the engine's thread, which alone may stop them. Unset
// while no sound was ever started.
std::atomic<std::thread::id> g_playingThread{std::thread::id()};

AudioEngine::SoundId start(const char* path, bool loop) {
    g_playingThread.store(std::this_thread::get_id());
    return audio()->play(path, loop, 1.0f);
}

} // namespace

void AudioManager::playEffect(const char* path) {
    if (!audioFlag.load() || path == nullptr)
        return;
    const AudioEngine::SoundId id = start(path, false);
    if (id == AudioEngine::kInvalidId)
        return;
    AudioEngine::instance()->setFinishCallback(id, [](AudioEngine::SoundId ended, const std::string&) {
        AudioEngine::instance()->stop(ended);
    });
}

void AudioManager::playBackgroundMusic(const char* path) {
    if (!audioFlag.load() || path == nullptr)
        return;
    start(path, true);
}

void AudioManager::stopBackgroundMusic() {
    audio()->stopAll();
}

void AudioManager::stopAllEffect() {
    audio()->stopAll();
}

void AudioManager::preload(const char* path) {
    if (path == nullptr)
        return;
    audio()->preload(path, AudioEngine::PreloadCallback());
}

void AudioManager::releaseAudioEngine() {
    AudioEngine::shutDown();
}

void AudioManager::setAudioOpen(bool open) {
    audioFlag.store(open);
    if (open)
        return;
    // The start-up worker switches sound off before any sound has played: nothing to stop. From
    // any other thread than the engine's, the stop goes to the engine's thread.
    const std::thread::id player = g_playingThread.load();
    if (player == std::thread::id())
        return;
    if (player == std::this_thread::get_id())
        audio()->stopAll();
    else
        engine::Director::instance()->scheduler().runOnMainThread([] { AudioEngine::instance()->stopAll(); });
}
