#include "engine/audio/sdl/MixerAudioEngine.h"

#include "engine/FileService.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine {

namespace {

const int kInitialChannels = 16;
const int kMaxChannels = 256;

// Whether the machine has a sound card that ALSA can play on (a playback device node).
bool hasAlsaPlaybackDevice() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p')
            return true;
    }
    return false;
}

// Without a sound card, SDL's ALSA driver makes ALSA's library print a screenful of errors on
// every start: then only the sound servers are tried, which fail quietly, and the game plays
// silently. A driver the player names (SDL_AUDIODRIVER) is left as it is.
void chooseAudioDrivers() {
    const char* named = std::getenv("SDL_AUDIODRIVER");
    if ((named && *named) || hasAlsaPlaybackDevice())
        return;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire");
}

} // namespace

std::atomic<MixerAudioEngine*> MixerAudioEngine::s_open{nullptr};

std::unique_ptr<MixerAudioEngine> MixerAudioEngine::open() {
    std::unique_ptr<MixerAudioEngine> engine(new MixerAudioEngine());
    MixerAudioEngine* none = nullptr;
    if (!s_open.compare_exchange_strong(none, engine.get()))
        return nullptr;

    // The device is opened on the loader thread: SDL keeps per-thread state for every thread
    // that calls it and frees it only for its own threads, and the first caller here is often
    // a short-lived worker thread.
    engine->loader_ = SDL_CreateThread(&MixerAudioEngine::runLoader, "audio loader", engine.get());
    bool opened = false;
    if (engine->loader_ != nullptr) {
        std::unique_lock<std::mutex> lock(engine->mutex_);
        engine->deviceSettled_.wait(lock, [&] { return engine->device_ != DeviceState::Opening; });
        opened = engine->device_ == DeviceState::Open;
    }
    if (!opened) {
        engine.reset();
        s_open.store(nullptr);
        return nullptr;
    }
    Mix_ChannelFinished(&MixerAudioEngine::channelDone);
    return engine;
}

MixerAudioEngine::~MixerAudioEngine() {
    const bool open = device_ == DeviceState::Open;
    if (open) {
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quitting_ = true;
    }
    loadWanted_.notify_all();
    SDL_WaitThread(loader_, nullptr);
    if (!open)
        return;
    for (auto& entry : samples_)
        if (entry.second.chunk != nullptr)
            Mix_FreeChunk(entry.second.chunk);
    samples_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_open.store(nullptr);
}

AudioEngine::SoundId MixerAudioEngine::play(const std::string& path, bool loop, float volume) {
    const std::string resolved = resolvePath(path);
    Sample sample = sampleFor(resolved);
    if (sample.state == LoadState::Failed)
        return kInvalidId;

    Playback playback;
    playback.path = resolved;
    playback.loop = loop;
    playback.volume = std::clamp(volume, 0.0f, 1.0f);
    const SoundId id = takeNextId();
    if (sample.state == LoadState::Ready && !start(id, playback, sample.chunk))
        return kInvalidId;
    playbacks_.emplace(id, std::move(playback));
    return id;
}

void MixerAudioEngine::setFinishCallback(SoundId id, FinishCallback callback) {
    auto it = playbacks_.find(id);
    if (it != playbacks_.end())
        it->second.onFinish = std::move(callback);
}

void MixerAudioEngine::stop(SoundId id) {
    auto it = playbacks_.find(id);
    if (it == playbacks_.end())
        return;
    const int channel = it->second.channel;
    playbacks_.erase(it);
    if (channel >= 0) {
        // Halting reports the channel's end synchronously; once it returns the channel is idle.
        Mix_HaltChannel(channel);
        releaseChannel(channel, id);
    }
}

void MixerAudioEngine::stopAll() {
    Mix_HaltChannel(-1);
    playbacks_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    std::fill(channelOwner_.begin(), channelOwner_.end(), kInvalidId);
    ended_.clear();
}

void MixerAudioEngine::pauseAll() {
    Mix_Pause(-1);
    for (auto& entry : playbacks_)
        entry.second.paused = true;
}

void MixerAudioEngine::resumeAll() {
    for (auto& entry : playbacks_)
        entry.second.paused = false;
    Mix_Resume(-1);
}

void MixerAudioEngine::preload(const std::string& path, PreloadCallback callback) {
    const std::string resolved = resolvePath(path);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (callback)
            preloadWaiting_.emplace_back(resolved, std::move(callback));
    }
    requestLoad(resolved);
}

void MixerAudioEngine::update() {
    std::vector<ChannelEnd> ended;
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ended.swap(ended_);
        for (auto it = preloadWaiting_.begin(); it != preloadWaiting_.end();) {
            auto sample = samples_.find(it->first);
            if (sample != samples_.end() && sample->second.state == LoadState::Loading) {
                ++it;
                continue;
            }
            const bool ok = sample != samples_.end() && sample->second.state == LoadState::Ready;
            calls.push_back(std::bind(std::move(it->second), ok));
            it = preloadWaiting_.erase(it);
        }
    }

    for (const ChannelEnd& end : ended) {
        auto it = playbacks_.find(end.id);
        if (it != playbacks_.end() && it->second.channel == end.channel) {
            if (it->second.onFinish)
                calls.push_back(std::bind(std::move(it->second.onFinish), end.id, it->second.path));
            playbacks_.erase(it);
        }
        releaseChannel(end.channel, end.id);
    }

    // Start what was waiting for its file; a file that failed ends its playbacks.
    for (auto it = playbacks_.begin(); it != playbacks_.end();) {
        Playback& playback = it->second;
        if (playback.channel >= 0 || playback.paused) {
            ++it;
            continue;
        }
        const Sample sample = sampleFor(playback.path);
        if (sample.state == LoadState::Loading || (sample.state == LoadState::Ready && start(it->first, playback, sample.chunk))) {
            ++it;
            continue;
        }
        if (playback.onFinish)
            calls.push_back(std::bind(std::move(playback.onFinish), it->first, playback.path));
        it = playbacks_.erase(it);
    }

    for (auto& call : calls)
        call();
}

bool MixerAudioEngine::isPlaying(SoundId id) const {
    return playbacks_.count(id) != 0;
}

int MixerAudioEngine::playingCount() const {
    return static_cast<int>(playbacks_.size());
}

void MixerAudioEngine::channelDone(int channel) {
    // Runs on SDL's audio thread, or inside Mix_HaltChannel, with the mixer locked:
    // record the end only; no mixer calls and no game code here.
    MixerAudioEngine* engine = s_open.load();
    if (engine == nullptr)
        return;
    std::lock_guard<std::mutex> lock(engine->mutex_);
    if (channel >= 0 && channel < static_cast<int>(engine->channelOwner_.size())
        && engine->channelOwner_[channel] != kInvalidId)
        engine->ended_.push_back(ChannelEnd{channel, engine->channelOwner_[channel]});
}

int MixerAudioEngine::runLoader(void* engine) {
    static_cast<MixerAudioEngine*>(engine)->loaderLoop();
    return 0;
}

bool MixerAudioEngine::openDevice() {
    chooseAudioDrivers();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const int channels = Mix_AllocateChannels(kInitialChannels);
    std::lock_guard<std::mutex> lock(mutex_);
    channelOwner_.assign(static_cast<std::size_t>(std::max(channels, 0)), kInvalidId);
    return true;
}

void MixerAudioEngine::loaderLoop() {
    const bool opened = openDevice();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        device_ = opened ? DeviceState::Open : DeviceState::Failed;
    }
    deviceSettled_.notify_all();
    if (!opened)
        return;

    for (;;) {
        std::string path;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            loadWanted_.wait(lock, [this] { return quitting_ || !loadQueue_.empty(); });
            if (quitting_)
                return;
            path = std::move(loadQueue_.front());
            loadQueue_.pop_front();
        }
        // Read through the file service: regular files only (a pipe would block this thread
        // for ever) and no larger than a sound of ours can be.
        std::string bytes;
        Mix_Chunk* chunk = nullptr;
        if (FileService::instance().readFile(path, bytes, kMaxFileSize)) {
            SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            chunk = source != nullptr ? Mix_LoadWAV_RW(source, 1) : nullptr;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        Sample& sample = samples_[path];
        sample.chunk = chunk;
        sample.state = chunk != nullptr ? LoadState::Ready : LoadState::Failed;
    }
}

void MixerAudioEngine::requestLoad(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (samples_.count(path) != 0)
            return;
        samples_[path] = Sample{};
        loadQueue_.push_back(path);
    }
    loadWanted_.notify_one();
}

MixerAudioEngine::Sample MixerAudioEngine::sampleFor(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = samples_.find(path);
        if (it != samples_.end())
            return it->second;
    }
    // A file that is not there fails at once, so play() can refuse it without waiting.
    if (!FileService::instance().exists(path)) {
        Sample missing;
        missing.state = LoadState::Failed;
        return missing;
    }
    requestLoad(path);
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_[path];
}

bool MixerAudioEngine::start(SoundId id, Playback& playback, Mix_Chunk* chunk) {
    const int channel = claimChannel(id);
    if (channel < 0)
        return false;
    Mix_Volume(channel, static_cast<int>(playback.volume * MIX_MAX_VOLUME + 0.5f));
    if (Mix_PlayChannel(channel, chunk, playback.loop ? -1 : 0) != channel) {
        releaseChannel(channel, id);
        return false;
    }
    playback.channel = channel;
    return true;
}

int MixerAudioEngine::claimChannel(SoundId id) {
    // The channel is owned before the mixer starts it, so an end reported at once is not
    // lost, and it stays owned until update() has seen that end, so it is never reused early.
    std::size_t count = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t c = 0; c < channelOwner_.size(); ++c) {
            if (channelOwner_[c] == kInvalidId) {
                channelOwner_[c] = id;
                return static_cast<int>(c);
            }
        }
        count = channelOwner_.size();
    }
    if (count >= static_cast<std::size_t>(kMaxChannels))
        return -1;
    const int grown = Mix_AllocateChannels(static_cast<int>(std::max<std::size_t>(count * 2, kInitialChannels)));
    std::lock_guard<std::mutex> lock(mutex_);
    if (grown <= static_cast<int>(channelOwner_.size()))
        return -1;
    const int channel = static_cast<int>(channelOwner_.size());
    channelOwner_.resize(static_cast<std::size_t>(grown), kInvalidId);
    channelOwner_[channel] = id;
    return channel;
}

void MixerAudioEngine::releaseChannel(int channel, SoundId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (channel >= 0 && channel < static_cast<int>(channelOwner_.size()) && channelOwner_[channel] == id)
        channelOwner_[channel] = kInvalidId;
}

AudioEngine::SoundId MixerAudioEngine::takeNextId() {
    do {
        nextId_ = nextId_ == INT_MAX ? 0 : nextId_ + 1;
    } while (playbacks_.count(nextId_) != 0);
    return nextId_;
}

} // namespace engine
