/*
 * Keeps the process's one audio engine and the hook that maps names to paths. The first instance()
 * call opens the mixer, or falls back to silence, under a lock, then publishes a raw pointer that
 * later calls and updateInstance() read without locking. After shutDown() the next instance()
 * opens afresh.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/sdl/MixerAudioEngine.h"
#include "engine/audio/silent/SilentAudioEngine.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace engine {

namespace {

std::mutex g_instanceMutex;
std::unique_ptr<AudioEngine> g_instance;      // guarded by g_instanceMutex
std::atomic<AudioEngine*> g_current{nullptr};  // the same engine, readable without the lock
bool g_forceSilent = false;                   // guarded by g_instanceMutex

std::mutex g_resolverMutex;
AudioEngine::PathResolver g_resolver;          // guarded by g_resolverMutex

} // namespace

AudioEngine* AudioEngine::instance() {
    if (AudioEngine* current = g_current.load(std::memory_order_acquire))
        return current;
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) {
        if (!g_forceSilent)
            g_instance = MixerAudioEngine::open();
        if (!g_instance)
            g_instance = std::make_unique<SilentAudioEngine>();
        g_current.store(g_instance.get(), std::memory_order_release);
    }
    return g_instance.get();
}

void AudioEngine::shutDown() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // Cleared before the engine is destroyed, so lock-free readers no longer pick it up; an
    // instance() call then waits on the mutex until destruction is over.
    g_current.store(nullptr, std::memory_order_release);
    g_instance.reset();
}

void AudioEngine::updateInstance() {
    if (AudioEngine* current = g_current.load(std::memory_order_acquire))
        current->update();
}

void AudioEngine::setForceSilent(bool silent) {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    g_forceSilent = silent;
}

void AudioEngine::setPathResolver(PathResolver resolver) {
    std::lock_guard<std::mutex> lock(g_resolverMutex);
    g_resolver = std::move(resolver);
}

std::string AudioEngine::resolvePath(const std::string& name) {
    PathResolver resolver;
    {
        // Copied under the lock but called outside it, so a resolver may itself call
        // setPathResolver() without deadlock.
        std::lock_guard<std::mutex> lock(g_resolverMutex);
        resolver = g_resolver;
    }
    return resolver ? resolver(name) : name;
}

} // namespace engine
