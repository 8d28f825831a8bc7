#pragma once

#include <atomic>

// The game's sound effects over the engine's audio engine: fire-and-forget effects, looping
// music, preloading, and the player's sound switch. Static operations only; names are sound
// files under the resource directories ("sounds/click.mp3").
class AudioManager {
public:
    // Sound is on. True when the library is loaded; changed only by setAudioOpen. Atomic
    // because the start-up worker sets it while the main thread may already run.
    static std::atomic<bool> audioFlag;

    // When sound is on, plays path once at full volume and frees its voice when it ends;
    // otherwise does nothing. A missing file plays nothing.
    static void playEffect(const char* path);

    // When sound is on, plays path looping at full volume until stopped; otherwise nothing.
    static void playBackgroundMusic(const char* path);

    // Stops every playing sound (music and effects share one engine).
    static void stopBackgroundMusic();

    // Stops every playing sound.
    static void stopAllEffect();

    // Loads path ahead of its first use. Safe from the start-up worker thread.
    static void preload(const char* path);

    // Shuts the audio engine down; the next sound opens it again.
    static void releaseAudioEngine();

    // Switches sound on or off; switching off stops every playing sound at once.
    static void setAudioOpen(bool open);

private:
    AudioManager() = delete;
};
