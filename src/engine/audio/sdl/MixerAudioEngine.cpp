#include "engine/audio/sdl/MixerAudioEngine.h"

#include "engine/FileService.h"
#include "engine/audio/sdl/SoundDecoder.h"

#include <SDL.h>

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
    return engine;
}

MixerAudioEngine::~MixerAudioEngine() {
    const bool open = device_ == DeviceState::Open;
    if (open && !resting_)
        SDL_CloseAudioDevice(audioDevice_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quitting_ = true;
    }
    loadWanted_.notify_all();
    SDL_WaitThread(loader_, nullptr);
    if (!open)
        return;
    samples_.clear();
    decoded_.clear();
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
    if (sample.state == LoadState::Ready && !start(id, playback, sample.samples))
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
        // Once halted the channel is idle, and no end is reported for it.
        halt(channel);
        releaseChannel(channel, id);
    }
}

void MixerAudioEngine::stopAll() {
    SDL_LockAudioDevice(audioDevice_);
    for (Voice& voice : voices_)
        voice = Voice{};
    SDL_UnlockAudioDevice(audioDevice_);
    playbacks_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    std::fill(channelOwner_.begin(), channelOwner_.end(), kInvalidId);
    ended_.clear();
}

void MixerAudioEngine::pauseAll() {
    SDL_LockAudioDevice(audioDevice_);
    for (Voice& voice : voices_)
        voice.paused = true;
    SDL_UnlockAudioDevice(audioDevice_);
    for (auto& entry : playbacks_)
        entry.second.paused = true;
}

void MixerAudioEngine::resumeAll() {
    for (auto& entry : playbacks_)
        entry.second.paused = false;
    SDL_LockAudioDevice(audioDevice_);
    for (Voice& voice : voices_)
        voice.paused = false;
    SDL_UnlockAudioDevice(audioDevice_);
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
        if (sample.state == LoadState::Loading ||
            (sample.state == LoadState::Ready && start(it->first, playback, sample.samples))) {
            ++it;
            continue;
        }
        if (playback.onFinish)
            calls.push_back(std::bind(std::move(playback.onFinish), it->first, playback.path));
        it = playbacks_.erase(it);
    }

    restWhenSilent();
    for (auto& call : calls)
        call();
}

void MixerAudioEngine::restWhenSilent() {
    // No playback means no voice plays: a voice ends only through its playback's stop or end.
    if (resting_ || device_ != DeviceState::Open)
        return;
    if (!playbacks_.empty()) {
        silentSinceMs_ = 0;
        return;
    }
    const std::uint64_t now = SDL_GetTicks64();
    if (silentSinceMs_ == 0) {
        silentSinceMs_ = now;
        return;
    }
    if (now - silentSinceMs_ < restAfterMs_)
        return;
    // Closing waits for SDL's audio thread to finish its buffer; nothing is playing meanwhile.
    SDL_CloseAudioDevice(audioDevice_);
    audioDevice_ = 0;
    resting_ = true;
}

bool MixerAudioEngine::wake() {
    if (!resting_)
        return true;
    if (!openOutput())
        return false;
    resting_ = false;
    silentSinceMs_ = 0;
    return true;
}

bool MixerAudioEngine::isPlaying(SoundId id) const {
    return playbacks_.count(id) != 0;
}

int MixerAudioEngine::playingCount() const {
    return static_cast<int>(playbacks_.size());
}

void MixerAudioEngine::mixInto(void* engine, std::uint8_t* stream, int bytes) {
    // SDL's audio thread, with the device locked.
    static_cast<MixerAudioEngine*>(engine)->mix(reinterpret_cast<std::int16_t*>(stream),
                                                static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

void MixerAudioEngine::mix(std::int16_t* out, std::size_t count) {
    // Sums every playing channel, then clips; a one-shot that reaches its end goes idle and is
    // reported. No allocation here: the sum buffer is sized when the device opens.
    if (mixBuffer_.size() < count)
        count = mixBuffer_.size();
    std::fill(mixBuffer_.begin(), mixBuffer_.begin() + count, 0);
    for (std::size_t c = 0; c < voices_.size(); ++c) {
        Voice& voice = voices_[c];
        if (voice.samples == nullptr || voice.paused)
            continue;
        const Samples& samples = *voice.samples;
        const int gain = static_cast<int>(voice.volume * 256.0f + 0.5f);
        for (std::size_t i = 0; i < count; ++i) {
            if (voice.position >= samples.size()) {
                if (!voice.loop)
                    break;
                voice.position = 0;
            }
            mixBuffer_[i] += samples[voice.position++] * gain / 256;
        }
        if (voice.position >= samples.size() && !voice.loop) {
            voice = Voice{};
            channelDone(static_cast<int>(c));
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(mixBuffer_[i], -32768, 32767));
}

void MixerAudioEngine::channelDone(int channel) {
    // On SDL's audio thread with the device locked: record the end only; no game code here.
    std::lock_guard<std::mutex> lock(mutex_);
    if (channel >= 0 && channel < static_cast<int>(channelOwner_.size()) && channelOwner_[channel] != kInvalidId)
        ended_.push_back(ChannelEnd{channel, channelOwner_[channel]});
}

void MixerAudioEngine::halt(int channel) {
    SDL_LockAudioDevice(audioDevice_);
    if (channel >= 0 && channel < static_cast<int>(voices_.size()))
        voices_[channel] = Voice{};
    SDL_UnlockAudioDevice(audioDevice_);
}

int MixerAudioEngine::runLoader(void* engine) {
    static_cast<MixerAudioEngine*>(engine)->loaderLoop();
    return 0;
}

bool MixerAudioEngine::openDevice() {
    chooseAudioDrivers();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    voices_.assign(kInitialChannels, Voice{});
    if (!openOutput()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    channelOwner_.assign(kInitialChannels, kInvalidId);
    return true;
}

bool MixerAudioEngine::openOutput() {
    // The device takes the mixer's layout as it is; SDL converts for hardware that differs.
    SDL_AudioSpec wanted{};
    wanted.freq = SoundDecoder::kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &MixerAudioEngine::mixInto;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (audioDevice_ == 0)
        return false;
    // The device opens paused: its thread calls the mixer only once it is resumed below.
    const std::size_t needed = static_cast<std::size_t>(std::max<int>(obtained.samples, wanted.samples)) *
                               static_cast<std::size_t>(std::max<int>(obtained.channels, wanted.channels));
    if (mixBuffer_.size() < needed)
        mixBuffer_.assign(needed, 0);
    SDL_PauseAudioDevice(audioDevice_, 0);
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
        auto samples = std::make_unique<Samples>();
        const bool decoded = FileService::instance().readFile(path, bytes, kMaxFileSize) &&
                             SoundDecoder::decode(bytes, *samples);
        std::lock_guard<std::mutex> lock(mutex_);
        Sample& sample = samples_[path];
        sample.samples = decoded ? samples.get() : nullptr;
        sample.state = decoded ? LoadState::Ready : LoadState::Failed;
        if (decoded)
            decoded_.push_back(std::move(samples));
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

bool MixerAudioEngine::start(SoundId id, Playback& playback, const Samples* samples) {
    if (samples == nullptr || !wake())
        return false;
    const int channel = claimChannel(id);
    if (channel < 0) {
        releaseChannel(channel, id);
        return false;
    }
    SDL_LockAudioDevice(audioDevice_);
    Voice& voice = voices_[static_cast<std::size_t>(channel)];
    voice.samples = samples;
    voice.position = 0;
    voice.loop = playback.loop;
    voice.paused = false;
    voice.volume = playback.volume;
    SDL_UnlockAudioDevice(audioDevice_);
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
    const std::size_t grown = std::min<std::size_t>(std::max<std::size_t>(count * 2, kInitialChannels), kMaxChannels);
    SDL_LockAudioDevice(audioDevice_);
    voices_.resize(grown);
    SDL_UnlockAudioDevice(audioDevice_);
    std::lock_guard<std::mutex> lock(mutex_);
    if (grown <= channelOwner_.size())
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
