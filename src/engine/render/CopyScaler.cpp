/*
 * Makes a scaled copy of a picture on a worker thread, one job at a time. start moves the job into
 * a Work and launches the thread, ready polls it, and take joins it and moves the pixels out,
 * while drop joins and discards them. Until the join the results belong to the worker; the other
 * side reads just the done flag and the job's upload and part, which the worker leaves unchanged.
 */
#include "engine/render/CopyScaler.h"

#include <SDL.h>

#include <atomic>
#include <pthread.h>

namespace engine {

namespace {
bool scale(const CopyScaler::Job& job, std::vector<uint32_t>& out, bool& opaque);
// Copies handed over, main thread only.
uint64_t g_taken = 0;
} // namespace

struct CopyScaler::Work {
    Job job;
    std::vector<uint32_t> scaled;
    bool scaledWell = false;
    bool opaque = false;
    std::atomic<bool> done{false};
    pthread_t thread{};
    bool joined = false;

    static void* run(void* self) {
        Work* w = static_cast<Work*>(self);
        w->scaledWell = scale(w->job, w->scaled, w->opaque);
        // Whatever the two callables captured is let go of here on the worker, before done is
        // published.
        w->job.source = Texture::PixelMaker();
        w->job.decode = nullptr;
        // Pairs with the acquire load in ready: whoever sees true also sees the results written
        // above.
        w->done.store(true, std::memory_order_release);
        return nullptr;
    }
    void join() {
        if (!joined)
            pthread_join(thread, nullptr);
        joined = true;
    }
};

namespace {

// Makes job's picture and scales it as Renderer::scaledCopy does on the frame's software renderer: into a
// target texture of the part's size cleared to transparent, the picture copied over it
// unblended, its top left corner at minus the part's offset; then reads the target back.
// Finds whether every pixel is opaque when the job asks.
bool scale(const CopyScaler::Job& job, std::vector<uint32_t>& out, bool& opaque) {
    const Texture::ScaledPart& part = job.part;
    if (job.format != SDL_PIXELFORMAT_ABGR8888)
        return false;
    // The picture's pixels: as decoded, or made into rgba.
    std::vector<unsigned char> rgba;
    SDL_Surface* decoded = job.decode ? job.decode() : nullptr;
    const unsigned char* pixels = nullptr;
    int pitch = job.width * 4;
    if (decoded) {
        // A decoded surface of another size or format leaves pixels null and the job fails; source
        // is not tried as a fallback once decode is set.
        if (decoded->w == job.width && decoded->h == job.height && decoded->format->format == job.format) {
            pixels = static_cast<const unsigned char*>(decoded->pixels);
            pitch = decoded->pitch;
        }
    } else if (!job.decode) {
        int width = 0, height = 0;
        if (job.source(width, height, rgba) && width == job.width && height == job.height &&
            rgba.size() == static_cast<size_t>(width) * height * 4)
            pixels = rgba.data();
    }
    // The software renderer needs a surface to exist, but the drawing goes to the target texture,
    // so one pixel is enough.
    SDL_Surface* output = pixels ? SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, job.format) : nullptr;
    if (!output) {
        SDL_FreeSurface(decoded);
        return false;
    }
    if (job.findsOpacity) {
        opaque = true;
        for (int y = 0; y < job.height && opaque; ++y) {
            const unsigned char* row = pixels + static_cast<size_t>(y) * pitch;
            for (int x = 0; x < job.width && opaque; ++x)
                opaque = row[x * 4 + 3] == 255;
        }
    }
    bool ok = false;
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(output);
    SDL_Texture* picture = sdl ? SDL_CreateTexture(sdl, job.format, SDL_TEXTUREACCESS_STATIC, job.width, job.height)
                               : nullptr;
    SDL_Texture* copy =
        picture ? SDL_CreateTexture(sdl, job.format, SDL_TEXTUREACCESS_TARGET, part.partWidth, part.partHeight)
                : nullptr;
    if (copy && SDL_UpdateTexture(picture, nullptr, pixels, pitch) == 0 &&
        SDL_SetTextureScaleMode(picture, static_cast<SDL_ScaleMode>(job.scaleMode)) == 0 &&
        SDL_SetRenderTarget(sdl, copy) == 0) {
        CopyScaler::drawScaledPart(sdl, picture, part);
        out.assign(static_cast<size_t>(part.partWidth) * part.partHeight, 0);
        ok = SDL_RenderReadPixels(sdl, nullptr, job.format, out.data(), part.partWidth * 4) == 0;
    }
    if (copy)
        SDL_DestroyTexture(copy);
    if (picture)
        SDL_DestroyTexture(picture);
    if (sdl)
        SDL_DestroyRenderer(sdl);
    // Goes after the renderer that draws on it; decoded stays until the end because pixels may
    // point into it.
    SDL_FreeSurface(output);
    SDL_FreeSurface(decoded);
    return ok;
}

} // namespace

CopyScaler::CopyScaler() = default;

CopyScaler::~CopyScaler() {
    drop();
}

bool CopyScaler::start(Job job) {
    if (work_ || !(job.source || job.decode) || job.width <= 0 || job.height <= 0 || job.part.partWidth <= 0 ||
        job.part.partHeight <= 0)
        return false;
    auto work = std::make_unique<Work>();
    work->job = std::move(job);
    // Without a thread the frame makes the copy itself.
    if (pthread_create(&work->thread, nullptr, &Work::run, work.get()) != 0)
        return false;
    // The thread holds the plain address of the Work, which stays the same when the owning pointer
    // moves.
    work_ = std::move(work);
    return true;
}

bool CopyScaler::holds(uint64_t upload, const Texture::ScaledPart& part) const {
    return work_ && work_->job.upload == upload && work_->job.part == part;
}

bool CopyScaler::ready() const {
    return work_ && work_->done.load(std::memory_order_acquire);
}

// Blocks until the worker ends if it is still running. A job for another upload or part is left
// alone; a matching one is cleared even when it failed, with pixels and opaque untouched, so start
// can be used again.
bool CopyScaler::take(uint64_t upload, const Texture::ScaledPart& part, std::vector<uint32_t>& pixels,
                      bool* opaque) {
    if (!holds(upload, part))
        return false;
    work_->join();
    const bool well = work_->scaledWell;
    if (well) {
        pixels = std::move(work_->scaled);
        if (opaque)
            *opaque = work_->opaque;
        ++g_taken;
    }
    work_.reset();
    return well;
}

void CopyScaler::drawScaledPart(SDL_Renderer* sdl, SDL_Texture* picture, const Texture::ScaledPart& part) {
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    // Blending onto the cleared target would darken translucent pixels: a channel of 200 at alpha
    // 128 would land as about 100. Unblended, colour and alpha arrive as they are.
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    // For a 300 wide part at x 400 of a 1000 wide copy, the picture is drawn from -400 to 600 and
    // the target keeps columns 400 to 699.
    const SDL_Rect whole{-part.x, -part.y, part.width, part.height};
    const bool all = part.partWidth == part.width && part.partHeight == part.height;
    SDL_RenderCopy(sdl, picture, nullptr, all ? nullptr : &whole);
}

uint64_t CopyScaler::takenCount() {
    return g_taken;
}

void CopyScaler::drop() {
    if (!work_)
        return;
    // The worker cannot be cancelled and still writes into the Work, so it must end before the
    // memory goes; the destructor waits here too.
    work_->join();
    work_.reset();
}

} // namespace engine
