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

// One picture: its file, read and decoded on the thread into pixels of its own. The thread
// calls nothing of SDL; the surface that takes the pixels over is made by whoever takes them.
struct Picture {
    std::string path;
    void* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool done = false;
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

// Reads and decodes one picture's file; its pixels stay null when it is unreadable, no picture
// of a size allowed or damaged (the usual decoding then says which).
void decode(Picture& picture) {
    std::string bytes;
    PictureDecoder decoder;
    if (!FileService::instance().readFile(picture.path, bytes, Image::kMaxFileSize) ||
        !decoder.open(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()))
        return;
    const std::size_t pitch = static_cast<std::size_t>(decoder.width()) * 4;
    void* pixels = SDL_malloc(pitch * static_cast<std::size_t>(decoder.height()));
    if (pixels && !decoder.decodeInto(static_cast<std::uint8_t*>(pixels), pitch)) {
        SDL_free(pixels);
        pixels = nullptr;
    }
    picture.pixels = pixels;
    picture.width = decoder.width();
    picture.height = decoder.height();
}

void* decodeAll(void*) {
    Ahead& state = ahead();
    for (auto& picture : state.pictures) {
        decode(*picture);
        std::lock_guard<std::mutex> lock(state.mutex);
        picture->done = true;
        state.doneChanged.notify_all();
    }
    return nullptr;
}

} // namespace

bool PicturesAhead::start(const std::vector<std::string>& names) {
    finish();
    std::vector<std::unique_ptr<Picture>> pictures;
    for (const std::string& name : names) {
        auto picture = std::make_unique<Picture>();
        picture->path = FileService::instance().fullPath(name);
        if (!picture->path.empty())
            pictures.push_back(std::move(picture));
    }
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
        if (picture->path != path || (picture->done && !picture->pixels))
            continue;
        state.doneChanged.wait(lock, [&] { return picture->done; });
        void* pixels = picture->pixels;
        picture->pixels = nullptr;
        if (!pixels)
            return nullptr;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, picture->width, picture->height, 32,
                                                                  picture->width * 4, SDL_PIXELFORMAT_ABGR8888);
        if (!surface) {
            SDL_free(pixels);
            return nullptr;
        }
        // The surface owns the pixels from now on: freeing it frees them.
        surface->flags &= ~SDL_PREALLOC;
        return surface;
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
        SDL_free(picture->pixels);
    state.pictures.clear();
}

} // namespace engine
