/*
 * Plays, preloads and stops sounds through the shared audio engine, behind one on/off flag. The
 * flag is checked only when a sound is about to start, so preloading and stopping work while audio
 * is off.
 */
#include "app/AudioManager.h"

#include "engine/FileService.h"
#include "engine/audio/AudioEngine.h"

using engine::AudioEngine;

std::atomic<bool> AudioManager::audioFlag{true};

namespace {

// The audio engine, with sound names resolved through the resource search path. The resolver
// is installed once, before the first sound is asked for.
AudioEngine* audio() {
    // A function-local static runs its initialiser once, even if several threads arrive here
    // together.
    static const bool resolverSet = [] {
        AudioEngine::setPathResolver(
            [](const std::string& name) { return engine::FileService::instance().fullPath(name); });
        return true;
    }();
    (void)resolverSet;
    return AudioEngine::instance();
}

} // namespace

void AudioManager::playEffect(const char* path) {
    if (!audioFlag.load() || path == nullptr)
        return;
    AudioEngine* engine = audio();
    const AudioEngine::SoundId id = engine->play(path, false, 1.0f);
    if (id == AudioEngine::kInvalidId)
        return;
    // Effects play once and are stopped by id when they finish; looping music gets no such
    // callback.
    engine->setFinishCallback(id, [](AudioEngine::SoundId ended, const std::string&) {
        AudioEngine::instance()->stop(ended);
    });
}

void AudioManager::playBackgroundMusic(const char* path) {
    if (!audioFlag.load() || path == nullptr)
        return;
    audio()->play(path, true, 1.0f);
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

// The flag changes before the stop, so a play call that checks it afterwards is refused. Turning
// audio on restarts nothing: music has to be requested again.
void AudioManager::setAudioOpen(bool open) {
    audioFlag.store(open);
    if (!open)
        audio()->stopAll();
}
