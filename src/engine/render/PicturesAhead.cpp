#include "engine/render/PicturesAhead.h"

#include "engine/FileService.h"
#include "engine/image/Image.h"
#include "engine/image/PictureDecoder.h"

#include <SDL.h>

#include <algorithm>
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
    std::size_t firstToDecode = 0;                   // the thread decodes from this one on
    pthread_t thread{};
    bool running = false;
};

// Waits for the thread to end; the pictures it decoded stay.
void join(Ahead& state) {
    if (state.running)
        pthread_join(state.thread, nullptr);
    state.running = false;
}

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
    for (std::size_t i = state.firstToDecode; i < state.pictures.size(); ++i) {
        Picture* picture = state.pictures[i].get();
        decode(*picture);
        std::lock_guard<std::mutex> lock(state.mutex);
        picture->done = true;
        state.doneChanged.notify_all();
    }
    return nullptr;
}

} // namespace

bool PicturesAhead::start(const std::vector<std::string>& names) {
    Ahead& state = ahead();
    join(state);
    std::lock_guard<std::mutex> lock(state.mutex);
    // The pictures decoded before and not taken yet stay; those taken or undecodable go.
    state.pictures.erase(std::remove_if(state.pictures.begin(), state.pictures.end(),
                                        [](const std::unique_ptr<Picture>& picture) { return !picture->pixels; }),
                         state.pictures.end());
    state.firstToDecode = state.pictures.size();
    for (const std::string& name : names) {
        const std::string path = FileService::instance().fullPath(name);
        const bool held = std::any_of(state.pictures.begin(), state.pictures.end(),
                                      [&](const std::unique_ptr<Picture>& picture) { return picture->path == path; });
        if (path.empty() || held)
            continue;
        auto picture = std::make_unique<Picture>();
        picture->path = path;
        state.pictures.push_back(std::move(picture));
    }
    state.running = state.pictures.size() > state.firstToDecode &&
                    pthread_create(&state.thread, nullptr, &decodeAll, nullptr) == 0;
    if (!state.running) {
        // Decoded as usual when drawn.
        state.pictures.resize(state.firstToDecode);
    }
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

void PicturesAhead::drop(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back(FileService::instance().fullPath(name));
    Ahead& state = ahead();
    join(state);
    std::lock_guard<std::mutex> lock(state.mutex);
    state.pictures.erase(std::remove_if(state.pictures.begin(), state.pictures.end(),
                                        [&](const std::unique_ptr<Picture>& picture) {
                                            if (std::find(paths.begin(), paths.end(), picture->path) == paths.end())
                                                return false;
                                            SDL_free(picture->pixels);
                                            return true;
                                        }),
                         state.pictures.end());
}

bool PicturesAhead::holds(const std::string& name) {
    const std::string path = FileService::instance().fullPath(name);
    Ahead& state = ahead();
    std::lock_guard<std::mutex> lock(state.mutex);
    return std::any_of(state.pictures.begin(), state.pictures.end(), [&](const std::unique_ptr<Picture>& picture) {
        return picture->path == path && (!picture->done || picture->pixels);
    });
}

void PicturesAhead::finish() {
    Ahead& state = ahead();
    join(state);
    std::lock_guard<std::mutex> lock(state.mutex);
    for (auto& picture : state.pictures)
        SDL_free(picture->pixels);
    state.pictures.clear();
}

} // namespace engine
