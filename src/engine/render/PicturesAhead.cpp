#include "engine/render/PicturesAhead.h"

#include "engine/FileService.h"
#include "engine/image/Image.h"
#include "engine/image/PictureDecoder.h"

#include <SDL.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <pthread.h>

namespace engine {

namespace {

// One picture: its file's bytes and decoder (opened on the main thread) and the surface the
// thread decodes into, made on the main thread too, so that the thread calls nothing of SDL.
struct Picture {
    std::string path;
    std::string bytes;
    PictureDecoder decoder;
    SDL_Surface* surface = nullptr;
    bool done = false;
    bool decoded = false;
};

struct Ahead {
    std::mutex mutex;
    std::condition_variable doneChanged;
    std::vector<std::unique_ptr<Picture>> pictures;  // fixed while the thread runs
    pthread_t thread{};
    bool running = false;
};

Ahead& ahead() {
    static Ahead state;
    return state;
}

void* decodeAll(void*) {
    Ahead& state = ahead();
    for (auto& picture : state.pictures) {
        const bool decoded = picture->decoder.decodeInto(static_cast<std::uint8_t*>(picture->surface->pixels),
                                                         static_cast<std::size_t>(picture->surface->pitch));
        std::lock_guard<std::mutex> lock(state.mutex);
        picture->decoded = decoded;
        picture->done = true;
        state.doneChanged.notify_all();
    }
    return nullptr;
}

// The picture of a file read and opened for decoding, with the surface it goes into; null when
// the file is unreadable or no picture of a size allowed.
std::unique_ptr<Picture> opened(const std::string& name) {
    auto picture = std::make_unique<Picture>();
    picture->path = FileService::instance().fullPath(name);
    if (picture->path.empty() || !FileService::instance().readFile(picture->path, picture->bytes, Image::kMaxFileSize) ||
        !picture->decoder.open(reinterpret_cast<const unsigned char*>(picture->bytes.data()), picture->bytes.size()))
        return nullptr;
    picture->surface = SDL_CreateRGBSurfaceWithFormat(0, picture->decoder.width(), picture->decoder.height(), 32,
                                                      SDL_PIXELFORMAT_ABGR8888);
    return picture->surface ? std::move(picture) : nullptr;
}

} // namespace

bool PicturesAhead::start(const std::vector<std::string>& names) {
    finish();
    std::vector<std::unique_ptr<Picture>> pictures;
    for (const std::string& name : names)
        if (auto picture = opened(name))
            pictures.push_back(std::move(picture));
    Ahead& state = ahead();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.pictures = std::move(pictures);
    }
    state.running = !state.pictures.empty() && pthread_create(&state.thread, nullptr, &decodeAll, nullptr) == 0;
    if (!state.running)
        finish();
    return state.running;
}

SDL_Surface* PicturesAhead::take(const std::string& path) {
    Ahead& state = ahead();
    std::unique_lock<std::mutex> lock(state.mutex);
    for (auto& picture : state.pictures) {
        if (picture->path != path || !picture->surface)
            continue;
        state.doneChanged.wait(lock, [&] { return picture->done; });
        SDL_Surface* surface = picture->surface;
        picture->surface = nullptr;
        if (picture->decoded)
            return surface;
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return nullptr;
}

void PicturesAhead::finish() {
    Ahead& state = ahead();
    if (state.running)
        pthread_join(state.thread, nullptr);
    state.running = false;
    std::lock_guard<std::mutex> lock(state.mutex);
    for (auto& picture : state.pictures)
        if (picture->surface)
            SDL_FreeSurface(picture->surface);
    state.pictures.clear();
}

} // namespace engine
