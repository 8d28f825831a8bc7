#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

// Plays sound files as one-shot or looping voices at a volume and reports their end.
// Backends: the sound device (SDL audio with a mixer of our own), or silence when no device opens.
class AudioEngine {
public:
    // Threads: instance() and preload() may be called from any thread; everything else is
    // called on the thread that drives the engine, and every call-back is delivered there,
    // from update(). Nothing waits for a file to decode: loading happens in the background.

    // Identifies one playback.
    using SoundId = int;

    // The id of a playback that was not started.
    static constexpr SoundId kInvalidId = -1;

    // The largest sound file played: a sound is decoded whole, and 256 KB of the most compressed
    // MP3 decode to about 45 MB. Ours are under 32 KB. Only regular files are played.
    static constexpr std::size_t kMaxFileSize = 256u << 10;

    // Called when a playback has ended by itself (a one-shot reached its end, or its file
    // turned out to be unplayable). Not called for playbacks ended by stop() or stopAll().
    using FinishCallback = std::function<void(SoundId id, const std::string& path)>;

    // Called when a preload has finished; ok is false when the file could not be loaded.
    using PreloadCallback = std::function<void(bool ok)>;

    // Turns the name a caller plays ("sounds/click.mp3") into the path of the file to read.
    using PathResolver = std::function<std::string(const std::string& name)>;

    // The process's audio engine, opened on first use: the sound device when one opens,
    // otherwise the silent backend. Safe to call from any thread.
    static AudioEngine* instance();

    // Shuts the process's audio engine down: every sound stops without call-backs, loaded
    // sounds are released and the device is closed. A later instance() opens a new engine.
    // Call on the engine's thread while no other thread uses the audio engine.
    static void shutDown();

    // Runs update() on the process's audio engine when one is open; the frame step calls this.
    static void updateInstance();

    // When true, the next engine instance() opens is silent whether or not a device exists
    // (default false).
    static void setForceSilent(bool silent);

    // Sets how names are turned into file paths for every engine (the resource search path);
    // an empty resolver, the default, uses names as they are given.
    static void setPathResolver(PathResolver resolver);

    virtual ~AudioEngine() = default;

    // Starts the sound file once, or looping until stopped, at volume (0 to 1, clamped).
    // Returns its id, or kInvalidId when the file does not exist, failed to load before, or
    // no voice can be had. A file not loaded yet starts as soon as its background load is done.
    virtual SoundId play(const std::string& path, bool loop = false, float volume = 1.0f) = 0;

    // Sets the call-back for when playback id ends by itself, replacing an earlier one.
    // Ignored for an id that is not playing.
    virtual void setFinishCallback(SoundId id, FinishCallback callback) = 0;

    // Stops one playback, without its finish call-back. Unknown or ended ids are ignored.
    virtual void stop(SoundId id) = 0;

    // Stops every playback, without finish call-backs.
    virtual void stopAll() = 0;

    // Pauses every playback, including those still waiting for their file; sounds started
    // afterwards play normally.
    virtual void pauseAll() = 0;

    // Resumes every paused playback.
    virtual void resumeAll() = 0;

    // Loads a sound file ahead of use; callback, which may be empty, receives the outcome from
    // a later update(). Safe to call from any thread.
    virtual void preload(const std::string& path, PreloadCallback callback) = 0;

    // Delivers finish and preload call-backs and starts sounds whose file has finished
    // loading. Call-backs may call back into the engine.
    virtual void update() = 0;

    // True while playback id has not ended (paused or waiting for its file counts).
    virtual bool isPlaying(SoundId id) const = 0;

    // The number of playbacks that have not ended.
    virtual int playingCount() const = 0;

    // True for the backend without a sound device.
    virtual bool isSilent() const = 0;

protected:
    // The file path for a name, through the path resolver. Safe from any thread.
    static std::string resolvePath(const std::string& name);
};

} // namespace engine
