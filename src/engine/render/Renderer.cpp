#include "engine/render/Renderer.h"

#include "engine/FileService.h"
#include "engine/image/Image.h"
#include "engine/render/ConstantBlend.h"
#include "engine/render/NodePicture.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/ScreenChanges.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Text not drawn for this many frames (10 seconds at 30 frames a second) is dropped.
constexpr uint64_t kTextIdleFrames = 300;
// Partial frames look for unused text only every so many frames: looking through every text
// costs more than drawing a small frame, and a text goes a few frames later all the same.
constexpr uint64_t kTextSweepFrames = 16;

Uint8 toByte(float v) {
    v = std::min(1.0f, std::max(0.0f, v));
    return static_cast<Uint8>(v * 255.0f + 0.5f);
}

// A pixel coordinate rounded to the nearest whole pixel, kept far outside any screen but within
// an int (a damaged layout can hand in any float, infinity or NaN included).
int roundedPixel(float v) {
    if (!(v == v))
        return 0;
    return static_cast<int>(std::floor(std::min(1.0e8f, std::max(-1.0e8f, v)) + 0.5f));
}

SDL_Color toColor(const RgbaF& c) {
    return SDL_Color{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

// Whether a box (output pixels, x0..x1 by y0..y1) comes within a pixel of a clip rectangle;
// one that does not paints nothing inside it. Written so that a NaN corner keeps the box
// (every comparison with NaN is false).
template <class ClipRect>
bool boxReachesClip(float x0, float y0, float x1, float y1, const ClipRect& clip) {
    return !(x1 < clip.x - 1.0f || y1 < clip.y - 1.0f || x0 > clip.x + clip.w + 1.0f || y0 > clip.y + clip.h + 1.0f);
}

// The same for a triangle's bounding box.
template <class ClipRect>
bool reachesClip(const SDL_Vertex* v, const ClipRect& clip) {
    return boxReachesClip(std::min({v[0].position.x, v[1].position.x, v[2].position.x}),
                          std::min({v[0].position.y, v[1].position.y, v[2].position.y}),
                          std::max({v[0].position.x, v[1].position.x, v[2].position.x}),
                          std::max({v[0].position.y, v[1].position.y, v[2].position.y}), clip);
}

} // namespace

struct Renderer::Scratch {
    std::vector<SDL_Vertex> vertices;
};

Renderer::Renderer(SDL_Renderer* sdlRenderer, SDL_Surface* outputSurface)
    : sdl_(sdlRenderer), outputSurface_(outputSurface), scratch_(std::make_unique<Scratch>()) {
    for (int i = 0; i < kScalingThreads; ++i)
        scalers_.push_back(std::make_unique<CopyScaler>());
    if (sdl_) {
        SDL_GetRendererOutputSize(sdl_, &pixelWidth_, &pixelHeight_);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(sdl_, &info) == 0) {
            software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
            TextureCache::instance().setMaximumSize(info.max_texture_width, info.max_texture_height);
        }
    }
    designWidth_ = static_cast<float>(pixelWidth_);
    designHeight_ = static_cast<float>(pixelHeight_);
}

Renderer::~Renderer() {
    dropKeptFrame();
    if (canvas_)
        SDL_DestroyTexture(canvas_);
}

void Renderer::prepareCanvas() {
    if (canvas_ && canvasWidth_ == pixelWidth_ && canvasHeight_ == pixelHeight_)
        return;
    if (canvas_)
        SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
    canvasHolds_ = false;
    if (software_ || pixelWidth_ <= 0 || pixelHeight_ <= 0 || !SDL_RenderTargetSupported(sdl_))
        return;
    canvas_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pixelWidth_, pixelHeight_);
    if (canvas_) {
        // Copied pixel for pixel, replacing what the output held.
        SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
        canvasWidth_ = pixelWidth_;
        canvasHeight_ = pixelHeight_;
    }
}

void Renderer::setDesignSize(float width, float height) {
    if (width <= 0.0f || height <= 0.0f)
        return;
    designWidth_ = width;
    designHeight_ = height;
    designSet_ = true;
    scaleX_ = pixelWidth_ / designWidth_;
    scaleY_ = pixelHeight_ / designHeight_;
}

void Renderer::updateOutputSize() {
    if (!sdl_)
        return;
    const int oldWidth = pixelWidth_, oldHeight = pixelHeight_;
    SDL_GetRendererOutputSize(sdl_, &pixelWidth_, &pixelHeight_);
    // A window of another size has a new surface: it holds nothing drawn yet.
    if (pixelWidth_ != oldWidth || pixelHeight_ != oldHeight)
        outputHolds_ = false;
    if (!designSet_) {
        designWidth_ = static_cast<float>(pixelWidth_);
        designHeight_ = static_cast<float>(pixelHeight_);
    }
    if (designWidth_ > 0.0f && designHeight_ > 0.0f) {
        scaleX_ = pixelWidth_ / designWidth_;
        scaleY_ = pixelHeight_ / designHeight_;
    }
}

bool Renderer::beginFrame(const RgbaF& clearColor, const Rect* area) {
    drawCalls_ = 0;
    clips_.clear();
    clippedOut_ = false;
    covered_ = false;
    waitingCopies_.clear();
    copiesMade_ = 0;
    copiesLeft_ = false;
    uploadedPixels_ = 0;
    uploadsLeft_ = false;
    sourcesBeforeUpload_.clear();
    picturesMadeBefore_ = NodePicture::madeCount();
    renewsPart_ = false;
    renewedParts_.clear();
    if (!sdl_)
        return false;
    while (!offscreen_.empty())
        endOffscreen();
    if (onCanvas_) {
        // A frame that was never ended: back to the output before its size is read.
        SDL_SetRenderTarget(sdl_, nullptr);
        onCanvas_ = false;
    }
    updateOutputSize();
    // A whole frame goes straight to the output (the copy would cost more than the frame
    // itself on a CPU rasteriser); a partial one renews the canvas, which must then hold the
    // last frame, or first gets the whole of this one.
    bool partial = false;
    if (software_) {
        // The software renderer's output keeps the last frame.
        partial = area && outputHolds_;
        outputHolds_ = true;
    } else {
        if (area) {
            prepareCanvas();
            if (canvas_ && SDL_SetRenderTarget(sdl_, canvas_) == 0)
                onCanvas_ = true;
        }
        partial = onCanvas_ && canvasHolds_;
        canvasHolds_ = onCanvas_;
    }
    partialFrame_ = partial;
    SDL_RenderSetClipRect(sdl_, nullptr);
    const SDL_Color c = toColor(clearColor);
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    if (partial) {
        // Nothing of the output is renewed until a part is drawn.
        renewsPart_ = software_;
        renewed_ = PixelRect{};
        beginPart(clearColor, *area);
        return true;
    }
    SDL_RenderClear(sdl_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    return false;
}

void Renderer::beginPart(const RgbaF& clearColor, const Rect& area) {
    if (!sdl_ || !partialFrame_ || !offscreen_.empty())
        return;
    // The part stays the clip of all drawn in it; clearing ignores the clip, filling does not.
    clips_.clear();
    clippedOut_ = false;
    pushClip(area.minX(), area.minY(), area.size.width, area.size.height);
    const SDL_Color c = toColor(clearColor);
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    const Clip& clip = clips_.back();
    if (!clippedOut_) {
        const SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
        SDL_RenderFillRect(sdl_, &rect);
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    // The part of the output: a widened area may reach past its edges, and a window system
    // refuses to show pixels outside the window.
    const int x0 = std::max(0, clip.x), y0 = std::max(0, clip.y);
    const int x1 = std::min(pixelWidth_, clip.x + clip.w), y1 = std::min(pixelHeight_, clip.y + clip.h);
    if (x1 <= x0 || y1 <= y0)
        return;
    const PixelRect part{x0, y0, x1 - x0, y1 - y0};
    if (!renewsPart_)
        return;
    if (renewed_.w > 0) {
        const int ux0 = std::min(renewed_.x, part.x), uy0 = std::min(renewed_.y, part.y);
        const int ux1 = std::max(renewed_.x + renewed_.w, part.x + part.w);
        const int uy1 = std::max(renewed_.y + renewed_.h, part.y + part.h);
        renewed_ = PixelRect{ux0, uy0, ux1 - ux0, uy1 - uy0};
    } else {
        renewed_ = part;
    }
    renewedParts_.push_back(part);
}

void Renderer::endFrame() {
    ++frame_;
    // A partial frame draws only the texts in its area: it drops only texts that were last
    // drawn in partial frames (a running clock's earlier times), a whole frame any idle one.
    if (!partialFrame_ || frame_ % kTextSweepFrames == 0)
        TextCache::instance().evictUnused(frame_, kTextIdleFrames, partialFrame_);
    else
        TextCache::instance().setFrame(frame_);
    if (!onCanvas_)
        return;
    clips_.clear();
    clippedOut_ = false;
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderTarget(sdl_, nullptr);
    onCanvas_ = false;
    SDL_RenderCopy(sdl_, canvas_, nullptr, nullptr);
}

void Renderer::renewWholeOutput() {
    if (!sdl_ || !offscreen_.empty())
        return;
    clips_.clear();
    applyClip();
    renewsPart_ = false;
    renewedParts_.clear();
    partialFrame_ = false;
}

bool Renderer::renewedPixels(PixelRect& rect) const {
    if (renewsPart_)
        rect = renewed_;
    return renewsPart_;
}

AffineTransform Renderer::designToPixels() const {
    AffineTransform view;
    view.a = scaleX_;
    view.d = -scaleY_;
    view.tx = static_cast<float>(-originX_);
    view.ty = static_cast<float>(pixelHeight_ - originY_);
    return view;
}

AffineTransform Renderer::toPixels(const AffineTransform& toWorld) const {
    return designToPixels() * toWorld;
}

bool Renderer::drawsOffscreen() const {
    return sdl_ && SDL_RenderTargetSupported(sdl_);
}

bool Renderer::beginOffscreen(SDL_Texture* target, int originX, int originY) {
    if (!sdl_ || !target)
        return false;
    Offscreen saved;
    saved.previousTarget = SDL_GetRenderTarget(sdl_);
    if (SDL_SetRenderTarget(sdl_, target) != 0) {
        SDL_SetRenderTarget(sdl_, saved.previousTarget);
        applyClip();
        return false;
    }
    saved.clips.swap(clips_);
    saved.clippedOut = clippedOut_;
    saved.originX = originX_;
    saved.originY = originY_;
    offscreen_.push_back(std::move(saved));
    originX_ = originX;
    originY_ = originY;
    clippedOut_ = false;
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    return true;
}

void Renderer::endOffscreen() {
    if (offscreen_.empty())
        return;
    Offscreen saved = std::move(offscreen_.back());
    offscreen_.pop_back();
    SDL_SetRenderTarget(sdl_, saved.previousTarget);
    clips_.swap(saved.clips);
    originX_ = saved.originX;
    originY_ = saved.originY;
    // Setting a target forgets the clip rectangle: put back the one in force.
    applyClip();
    clippedOut_ = saved.clippedOut || clippedOut_;
}

bool Renderer::copyOpaquePart(SDL_Texture* texture, int width, int height, int x, int y, const PixelRect& opaque) {
    const int x0 = std::max(0, opaque.x), y0 = std::max(0, opaque.y);
    const int x1 = std::min(width, opaque.x + opaque.w), y1 = std::min(height, opaque.y + opaque.h);
    if (x1 <= x0 || y1 <= y0)
        return false;
    // Four more copies cost about what blending this many pixels does.
    constexpr int kWorthwhilePixels = 1500;
    int visibleW = x1 - x0, visibleH = y1 - y0;
    if (!clips_.empty()) {
        const Clip& c = clips_.back();
        visibleW = std::min(x + x1, c.x + c.w) - std::max(x + x0, c.x);
        visibleH = std::min(y + y1, c.y + c.h) - std::max(y + y0, c.y);
    }
    if (visibleW <= 0 || visibleH <= 0 || visibleW * visibleH < kWorthwhilePixels)
        return false;
    // The band above the opaque part, the one below it, and its two sides are blended.
    const SDL_Rect blended[4] = {{0, 0, width, y0},
                                 {0, y1, width, height - y1},
                                 {0, y0, x0, y1 - y0},
                                 {x1, y0, width - x1, y1 - y0}};
    for (const SDL_Rect& part : blended) {
        if (part.w <= 0 || part.h <= 0)
            continue;
        const SDL_Rect dst{x + part.x, y + part.y, part.w, part.h};
        SDL_RenderCopy(sdl_, texture, &part, &dst);
    }
    const SDL_Rect inside{x0, y0, x1 - x0, y1 - y0};
    const SDL_Rect dst{x + x0, y + y0, x1 - x0, y1 - y0};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl_, texture, &inside, &dst);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return true;
}

void Renderer::drawPixels(SDL_Texture* texture, int width, int height, const AffineTransform& m,
                          const RgbaF& modulate, const PixelRect* opaque) {
    if (!sdl_ || !texture || paintsNothing() || modulate.a <= 0.0f || width <= 0 || height <= 0)
        return;
    const SDL_Color color = toColor(modulate);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    if (m.a == 1.0f && m.b == 0.0f && m.c == 0.0f && m.d == 1.0f && m.tx == std::floor(m.tx) &&
        m.ty == std::floor(m.ty)) {
        // Pixel for pixel: a plain copy, the same whether clipped or not.
        const SDL_Rect dst{static_cast<int>(m.tx), static_cast<int>(m.ty), width, height};
        const bool fullColour = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
        if (!(software_ && opaque && fullColour && copyOpaquePart(texture, width, height, dst.x, dst.y, *opaque)))
            SDL_RenderCopy(sdl_, texture, nullptr, &dst);
    } else {
        drawQuad(texture, m, static_cast<float>(width), static_cast<float>(height), color, true);
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    ++drawCalls_;
}

SDL_Texture* Renderer::scaledCopy(Texture& texture, SDL_Texture* gpu, const Texture::ScaledPart& part) {
    if (SDL_Texture* kept = texture.scaledCopy(sdl_, part))
        return kept;
    // Begun on a thread: waiting for it costs no more than scaling it again.
    if (CopyScaler* scaler = scalerHolding(texture.uploadSerial(), part))
        if (SDL_Texture* scaled = takeScaled(*scaler, texture, gpu, part))
            return scaled;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(gpu, &format, nullptr, nullptr, nullptr);
    SDL_Texture* copy = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_TARGET, part.partWidth, part.partHeight);
    if (!copy)
        return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    if (SDL_SetRenderTarget(sdl_, copy) != 0) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    // The picture's own pixels, scaled and nothing else: colour, opacity and blending come
    // when the copy is drawn.
    CopyScaler::drawScaledPart(sdl_, gpu, part);
    SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
    if (software_ && texture.isOpaque()) {
        // Read into a texture whose pixels can be read back, for fading it over the frame.
        SDL_Texture* readable =
            SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_STREAMING, part.partWidth, part.partHeight);
        void* pixels = nullptr;
        int pitch = 0;
        if (readable && SDL_LockTexture(readable, nullptr, &pixels, &pitch) == 0) {
            const bool read = SDL_RenderReadPixels(sdl_, nullptr, format, pixels, pitch) == 0;
            SDL_UnlockTexture(readable);
            if (read) {
                SDL_DestroyTexture(copy);
                copy = readable;
                readable = nullptr;
            }
        }
        if (readable)
            SDL_DestroyTexture(readable);
    }
    SDL_SetRenderTarget(sdl_, previous);
    applyClip();
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    texture.keepScaledCopy(copy, sdl_, part);
    return copy;
}

bool Renderer::holdsBackUnderCover() {
    if (frame_ != 0 || !paintsUnderCover())
        return false;
    ScreenChanges::markAll();
    return true;
}

bool Renderer::uploadWaitsUnderCover(const Texture& texture) {
    if (texture.uploadedTo(sdl_))
        return false;
    if (holdsBackUnderCover())
        return true;
    if (!paintsUnderCover())
        return false;
    const long pixels = static_cast<long>(texture.width()) * texture.height();
    const bool madePictures = NodePicture::madeCount() != picturesMadeBefore_;
    if (madePictures || (uploadedPixels_ > 0 && uploadedPixels_ + pixels > kCoveredUploadPixels)) {
        // A frame after this one uploads it: under the cover a whole frame paints little.
        uploadsLeft_ = true;
        ScreenChanges::markArea(Rect(0.0f, 0.0f, designWidth_, designHeight_));
        return true;
    }
    uploadedPixels_ += pixels;
    return false;
}

bool Renderer::makeWaitingCopies() {
    size_t made = 0;
    // Scaling costs some 20 ns a pixel: copies are made in a frame that made no node picture
    // and uploaded nothing, the first in any case, then the smaller ones after it while they
    // add up to less than an eighth of the output.
    const bool room = NodePicture::madeCount() == picturesMadeBefore_ && uploadedPixels_ == 0;
    const long budget = static_cast<long>(pixelWidth_) * pixelHeight_ / 8;
    long pixels = 0;
    for (const WaitingCopy& waiting : waitingCopies_) {
        const long size = static_cast<long>(waiting.part.partWidth) * waiting.part.partHeight;
        if (scalesOnThread(*waiting.texture, waiting.part)) {
            // Started at once, taken in a frame with room once ready; while every thread
            // scales another it waits. A thread that cannot be started leaves it to the frame.
            CopyScaler* scaler = scalerHolding(waiting.texture->uploadSerial(), waiting.part);
            const bool started = scaler || startScaling(*waiting.texture, waiting.gpu, waiting.part);
            if ((started && !(scaler && scaler->ready())) || (!started && !freeScaler()))
                continue;
        }
        if (!room || (pixels > 0 && pixels + size > budget))
            continue;
        pixels += size;
        scaledCopy(*waiting.texture, waiting.gpu, waiting.part);
        ++copiesMade_;
        ++made;
    }
    copiesLeft_ = made < waitingCopies_.size();
    // A copy scaled for a picture no longer drawn (or drawn at another size) is of no use.
    for (const std::unique_ptr<CopyScaler>& scaler : scalers_)
        if (scaler->ready() && std::none_of(waitingCopies_.begin(), waitingCopies_.end(), [&](const WaitingCopy& w) {
                return scaler->holds(w.texture->uploadSerial(), w.part);
            }))
            scaler->drop();
    waitingCopies_.clear();
    return copiesLeft_;
}

CopyScaler* Renderer::scalerHolding(uint64_t upload, const Texture::ScaledPart& part) const {
    for (const std::unique_ptr<CopyScaler>& scaler : scalers_)
        if (scaler->holds(upload, part))
            return scaler.get();
    return nullptr;
}

CopyScaler* Renderer::freeScaler() const {
    for (const std::unique_ptr<CopyScaler>& scaler : scalers_)
        if (!scaler->busy())
            return scaler.get();
    return nullptr;
}

void Renderer::beginPreparing() {
    if (preparing_)
        return;
    preparing_ = true;
    copiesBeforePreparing_ = waitingCopies_.size();
}

void Renderer::endPreparing() {
    if (!preparing_)
        return;
    preparing_ = false;
    for (size_t i = copiesBeforePreparing_; i < waitingCopies_.size(); ++i) {
        const WaitingCopy& waiting = waitingCopies_[i];
        scaledCopy(*waiting.texture, waiting.gpu, waiting.part);
        ++copiesMade_;
    }
    waitingCopies_.resize(copiesBeforePreparing_);
}

bool Renderer::scalesOnThread(const Texture& texture, const Texture::ScaledPart& part) const {
    return software_ && static_cast<long>(part.partWidth) * part.partHeight >= kThreadCopyPixels;
}

bool Renderer::startScaling(Texture& texture, SDL_Texture* gpu, const Texture::ScaledPart& part) {
    CopyScaler* scaler = freeScaler();
    CopyScaler::Job job;
    int access = 0;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (!scaler || SDL_QueryTexture(gpu, &job.format, &access, &job.width, &job.height) != 0 ||
        SDL_GetTextureScaleMode(gpu, &mode) != 0 || job.format != SDL_PIXELFORMAT_ABGR8888)
        return false;
    // The pixels kept from before the upload in this frame, else made again on the thread.
    const auto kept = sourcesBeforeUpload_.find(&texture);
    job.source = kept != sourcesBeforeUpload_.end() ? kept->second : texture.pixelSource();
    job.upload = texture.uploadSerial();
    job.part = part;
    job.scaleMode = static_cast<int>(mode);
    return job.source && scaler->start(std::move(job));
}

SDL_Texture* Renderer::takeScaled(CopyScaler& scaler, Texture& texture, SDL_Texture* gpu,
                                  const Texture::ScaledPart& part) {
    std::vector<uint32_t> scaled;
    Uint32 format = 0;
    if (!scaler.take(texture.uploadSerial(), part, scaled) ||
        SDL_QueryTexture(gpu, &format, nullptr, nullptr, nullptr) != 0)
        return nullptr;
    SDL_Texture* copy = readableCopy(scaled, format, part);
    if (copy)
        texture.keepScaledCopy(copy, sdl_, part);
    return copy;
}

SDL_Texture* Renderer::readableCopy(const std::vector<uint32_t>& scaled, uint32_t format,
                                    const Texture::ScaledPart& part) {
    SDL_Texture* copy = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_STREAMING, part.partWidth, part.partHeight);
    void* pixels = nullptr;
    int pitch = 0;
    if (!copy || SDL_LockTexture(copy, nullptr, &pixels, &pitch) != 0) {
        if (copy)
            SDL_DestroyTexture(copy);
        return nullptr;
    }
    const size_t row = static_cast<size_t>(part.partWidth) * 4;
    for (int y = 0; y < part.partHeight; ++y)
        std::memcpy(static_cast<Uint8*>(pixels) + static_cast<size_t>(y) * pitch, scaled.data() + y * part.partWidth, row);
    SDL_UnlockTexture(copy);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    return copy;
}

bool Renderer::uprightRect(const AffineTransform& toWorld, float width, float height, SDL_Rect& rect) const {
    const AffineTransform m = toPixels(toWorld);
    if (!(m.b == 0.0f && m.c == 0.0f && m.a > 0.0f && m.d < 0.0f))
        return false;
    // Whole pixels as SDL's software renderer takes them from the float rectangle drawn.
    const SDL_FRect dst{m.tx, m.ty + m.d * height, m.a * width, -m.d * height};
    rect = SDL_Rect{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
    return true;
}

bool Renderer::scaledPartFor(const SDL_Rect& rect, Texture::ScaledPart& part) const {
    // A picture drawn larger than the screen (a band past both sides to cover any width,
    // a backdrop made to cover the window) is scaled for the part on screen only.
    part = Texture::ScaledPart{rect.w, rect.h, 0, 0, rect.w, rect.h};
    if (rect.w > pixelWidth_) {
        part.x = std::clamp(-rect.x, 0, rect.w);
        part.partWidth = std::min(rect.w, pixelWidth_ - rect.x) - part.x;
    }
    if (rect.h > pixelHeight_) {
        part.y = std::clamp(-rect.y, 0, rect.h);
        part.partHeight = std::min(rect.h, pixelHeight_ - rect.y) - part.y;
    }
    return part.partWidth > 0 && part.partHeight > 0;
}

bool Renderer::scaleAhead(Texture& texture, const AffineTransform& toWorld, float width, float height) {
    SDL_Rect rect;
    Texture::ScaledPart part;
    if (!sdl_ || !software_ || !offscreen_.empty() || texture.uploadedTo(sdl_) ||
        !uprightRect(toWorld, width, height, rect) || rect.w <= 0 || rect.h <= 0 ||
        (rect.w == texture.width() && rect.h == texture.height()) || !scaledPartFor(rect, part))
        return false;
    // The scale mode the picture's upload would get (SDL's hint in force), from a texture of
    // one pixel made for the asking.
    SDL_Texture* probe = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    const bool known = probe && SDL_GetTextureScaleMode(probe, &mode) == 0;
    if (probe)
        SDL_DestroyTexture(probe);
    aheadScaler_.drop();
    aheadFor_ = nullptr;
    CopyScaler::Job job;
    // Every picture is uploaded in the decoder's layout (see Texture::decodeFile).
    job.format = SDL_PIXELFORMAT_ABGR8888;
    job.scaleMode = static_cast<int>(mode);
    job.width = texture.width();
    job.height = texture.height();
    job.part = part;
    // A picture file is decoded on the thread straight into the memory it is uploaded from.
    if (texture.madeFromFile())
        job.decode = [path = texture.key()] { return Texture::decodeFile(path); };
    else
        job.source = texture.pixelSource();
    job.findsOpacity = true;
    if (!known || !(job.source || job.decode) || !aheadScaler_.start(std::move(job)))
        return false;
    aheadFor_ = &texture;
    aheadKey_ = texture.key();
    return true;
}

bool Renderer::drawsFromCopyAlone(Texture& texture, const AffineTransform& toWorld, float width, float height) {
    SDL_Rect rect;
    Texture::ScaledPart part;
    if (!software_ || !offscreen_.empty() || texture.uploadedTo(sdl_) || !uprightRect(toWorld, width, height, rect) ||
        (rect.w == texture.width() && rect.h == texture.height()) || !scaledPartFor(rect, part))
        return false;
    if (texture.scaledCopy(sdl_, part))
        return true;
    if (aheadFor_ != &texture || aheadKey_ != texture.key())
        return false;
    // Drawn as it was scaled for, or never again so: the copy is taken or let go of now.
    aheadFor_ = nullptr;
    std::vector<uint32_t> scaled;
    bool opaque = false;
    if (!aheadScaler_.take(0, part, scaled, &opaque)) {
        aheadScaler_.drop();
        return false;
    }
    SDL_Texture* copy = readableCopy(scaled, SDL_PIXELFORMAT_ABGR8888, part);
    if (!copy)
        return false;
    texture.keepCopyAlone(copy, sdl_, part, opaque);
    return true;
}

void Renderer::copyUpright(Texture& texture, SDL_Texture* gpu, const SDL_FRect& dst, const SDL_Color& color,
                           bool paint) {
    // Whole pixels as SDL's software renderer takes them from a float rectangle.
    SDL_Rect rect{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
    if (rect.w <= 0 || rect.h <= 0)
        return;
    SDL_Texture* source = gpu;
    if (rect.w != texture.width() || rect.h != texture.height()) {
        Texture::ScaledPart part;
        if (!scaledPartFor(rect, part))
            return;
        // Under a cover a copy waits for the end of a frame that made nothing else (a copy of
        // a backdrop to the window costs about as much as a frame).
        if (!paint) {
            if (!texture.scaledCopy(sdl_, part) &&
                std::none_of(waitingCopies_.begin(), waitingCopies_.end(),
                             [&](const WaitingCopy& waiting) { return waiting.texture == &texture; }))
                waitingCopies_.push_back(WaitingCopy{&texture, gpu, part});
            return;
        }
        const bool kept = texture.scaledCopy(sdl_, part) != nullptr;
        const bool whole = part.partWidth == part.width && part.partHeight == part.height;
        if (texture.noteDrawnSize(rect.w, rect.h, frame_) && !kept && whole) {
            // Scaled anew every frame: scaled straight onto the frame, as a copy made for each
            // size would cost twice that; the frame after the last size copies it from a copy
            // scaled once, so that at rest it is what every partial frame draws.
            const Rect design((rect.x + originX_) / scaleX_, (pixelHeight_ - originY_ - rect.y - rect.h) / scaleY_,
                              rect.w / scaleX_, rect.h / scaleY_);
            ScreenChanges::markArea(design);
        } else {
            if (!kept)
                ++copiesMade_;
            source = scaledCopy(texture, gpu, part);
        }
        if (source && source != gpu) {
            rect.x += part.x;
            rect.y += part.y;
            rect.w = part.partWidth;
            rect.h = part.partHeight;
        }
    }
    if (!source) {
        // No memory for the copy: scaled directly, with at worst a seam at a partial frame's edge.
        source = gpu;
    }
    if (!paint)
        return;
    // An opaque picture fading over the frame (the splash) is blended by our own loop.
    const bool fades = texture.isOpaque() && color.r == 255 && color.g == 255 && color.b == 255;
    if (fades && blendOverFrame(source, rect, color.a))
        return;
    SDL_SetTextureColorMod(source, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(source, color.a);
    // An opaque picture drawn at full opacity covers what is under it: a plain copy (a
    // full-screen background costs a few milliseconds less a frame).
    const bool cover = texture.isOpaque() && color.a == 255;
    if (cover)
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl_, source, nullptr, &rect);
    if (cover)
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
}

SDL_Surface* Renderer::frameSurface() const {
    if (!sdl_ || !software_ || !offscreen_.empty())
        return nullptr;
    if (outputSurface_)
        return outputSurface_;
    SDL_Window* window = SDL_RenderGetWindow(sdl_);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

bool Renderer::frameArea(const SDL_Rect& rect, SDL_Surface*& frame, SDL_Rect& area) const {
    frame = frameSurface();
    if (!frame || frame->w != pixelWidth_ || frame->h != pixelHeight_ ||
        !ConstantBlend::framesIn(frame->format->format))
        return false;
    int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    int x1 = std::min(rect.x + rect.w, frame->w), y1 = std::min(rect.y + rect.h, frame->h);
    if (!clips_.empty()) {
        const Clip& c = clips_.back();
        x0 = std::max(x0, c.x);
        y0 = std::max(y0, c.y);
        x1 = std::min(x1, c.x + c.w);
        y1 = std::min(y1, c.y + c.h);
    }
    area = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return true;
}

bool Renderer::blendOverFrame(SDL_Texture* picture, const SDL_Rect& rect, uint8_t alpha) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    SDL_Surface* frame = nullptr;
    SDL_Rect area;
    if (alpha == 255 || SDL_QueryTexture(picture, &format, &access, &w, &h) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || w != rect.w || h != rect.h || !frameArea(rect, frame, area) ||
        !ConstantBlend::picturesIn(format, frame->format->format))
        return false;
    ++drawCalls_;
    if (area.w == 0 || area.h == 0)
        return true;
    // What SDL has queued lands first.
    SDL_RenderFlush(sdl_);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture, nullptr, &pixels, &pitch) != 0)
        return false;
    if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) {
        SDL_UnlockTexture(picture);
        return false;
    }
    const Uint8* from = static_cast<const Uint8*>(pixels) + (area.y - rect.y) * pitch + (area.x - rect.x) * 4;
    Uint8* to = static_cast<Uint8*>(frame->pixels) + area.y * frame->pitch + area.x * 4;
    ConstantBlend::blendPicture(from, pitch, format, to, frame->pitch, frame->format->format, area.w, area.h, alpha);
    if (SDL_MUSTLOCK(frame))
        SDL_UnlockSurface(frame);
    SDL_UnlockTexture(picture);
    return true;
}

bool Renderer::blendColourOverFrame(const SDL_Rect& rect, const SDL_Color& colour) {
    SDL_Surface* frame = nullptr;
    SDL_Rect area;
    if (colour.a == 255 || !frameArea(rect, frame, area))
        return false;
    ++drawCalls_;
    if (area.w == 0 || area.h == 0)
        return true;
    SDL_RenderFlush(sdl_);
    if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0)
        return false;
    Uint8* to = static_cast<Uint8*>(frame->pixels) + area.y * frame->pitch + area.x * 4;
    ConstantBlend::blendColour(to, frame->pitch, frame->format->format, area.w, area.h, colour.r, colour.g, colour.b,
                               colour.a);
    if (SDL_MUSTLOCK(frame))
        SDL_UnlockSurface(frame);
    return true;
}

void Renderer::drawTexture(Texture& texture, const AffineTransform& toWorld, float width, float height,
                           const RgbaF& modulate) {
    if (!sdl_ || clippedOut_ || (modulate.a <= 0.0f && !preparing_))
        return;
    // Drawn from a copy scaled ahead, the picture itself is not uploaded (see scaleAhead).
    const bool copyAlone = drawsFromCopyAlone(texture, toWorld, width, height);
    if (!copyAlone && uploadWaitsUnderCover(texture))
        return;
    // A large picture uploaded under the cover may be scaled on a thread in this frame: its
    // pixels, which the upload lets go of, are handed to it (not copied) until the frame ends.
    if (!copyAlone && software_ && paintsUnderCover() && !texture.uploadedTo(sdl_) && texture.holdsPixels() &&
        static_cast<long>(texture.width()) * texture.height() >= kThreadCopyPixels)
        sourcesBeforeUpload_[&texture] = texture.handOverPixels();
    SDL_Texture* gpu = copyAlone ? nullptr : texture.textureFor(sdl_);
    if (!gpu && !copyAlone)
        return;
    texture.markUsed(frame_, partialFrame_);
    const AffineTransform m = toPixels(toWorld);
    const SDL_Color color = toColor(modulate);
    if (m.b == 0.0f && m.c == 0.0f && m.a > 0.0f && m.d < 0.0f) {
        // Upright pictures go through a plain copy, which the software renderer blits far
        // faster than triangles.
        const SDL_FRect dst{m.tx, m.ty + m.d * height, m.a * width, -m.d * height};
        if (software_ && offscreen_.empty()) {
            // Under a cover the copy scaled to the frame is made all the same, for the frame
            // that uncovers it.
            const bool paint = !paintsNothing();
            copyUpright(texture, gpu, dst, color, paint);
            drawCalls_ += paint ? 1 : 0;
            return;
        }
        if (paintsNothing())
            return;
        SDL_SetTextureColorMod(gpu, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(gpu, color.a);
        SDL_RenderCopyF(sdl_, gpu, nullptr, &dst);
        SDL_SetTextureColorMod(gpu, 255, 255, 255);
        SDL_SetTextureAlphaMod(gpu, 255);
        ++drawCalls_;
        return;
    }
    if (paintsNothing())
        return;
    // The picture's top row is at y = height.
    drawQuad(gpu, m, width, height, color, false);
    ++drawCalls_;
}

void Renderer::drawQuad(SDL_Texture* texture, const AffineTransform& m, float width, float height,
                        const SDL_Color& color, bool topRowAtZero) {
    SDL_Vertex v[4];
    // Corners at (0, 0), (width, 0), (width, height), (0, height) in m's space.
    const float xs[4] = {0.0f, width, width, 0.0f};
    const float ys[4] = {0.0f, 0.0f, height, height};
    const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float top = topRowAtZero ? 0.0f : 1.0f;
    const float vs[4] = {top, top, 1.0f - top, 1.0f - top};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(Vec2(xs[i], ys[i]));
        v[i].position.x = p.x;
        v[i].position.y = p.y;
        v[i].color = color;
        v[i].tex_coord.x = us[i];
        v[i].tex_coord.y = vs[i];
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, texture, v, 4, indices, 6);
}

void Renderer::fillRect(const AffineTransform& toWorld, float width, float height, const RgbaF& color) {
    if (!sdl_ || paintsNothing() || color.a <= 0.0f)
        return;
    const AffineTransform m = toPixels(toWorld);
    if (m.b == 0.0f && m.c == 0.0f && m.a > 0.0f && m.d < 0.0f) {
        const SDL_Color c = toColor(color);
        const SDL_FRect rect{m.tx, m.ty + m.d * height, m.a * width, -m.d * height};
        // A see-through colour over the frame (a dim layer) on the software renderer: our own
        // blend, over the whole pixels SDL's fill takes from the rectangle.
        const SDL_Rect pixels{static_cast<int>(rect.x), static_cast<int>(rect.y),
                              std::max(static_cast<int>(rect.w), 1), std::max(static_cast<int>(rect.h), 1)};
        if (rect.w > 0.0f && rect.h > 0.0f && blendColourOverFrame(pixels, c))
            return;
        SDL_SetRenderDrawBlendMode(sdl_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(sdl_, &rect);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        ++drawCalls_;
        return;
    }
    std::vector<MeshVertex> quad(6);
    const float xs[6] = {0, width, width, 0, width, 0};
    const float ys[6] = {0, 0, height, 0, height, height};
    for (int i = 0; i < 6; ++i) {
        quad[i].x = xs[i];
        quad[i].y = ys[i];
        quad[i].color = color;
    }
    drawMesh(quad, toWorld, RgbaF(1.0f, 1.0f, 1.0f, 1.0f));
}

void Renderer::drawMesh(const std::vector<MeshVertex>& triangles, const AffineTransform& toWorld, const RgbaF& modulate,
                        Texture* texture) {
    drawMesh(triangles.data(), triangles.size(), toWorld, modulate, texture);
}

bool Renderer::reachesClipArea(const AffineTransform& toWorld, const Rect& local) const {
    if (clips_.empty())
        return true;
    const Rect pixels = toPixels(toWorld).applyToRect(local);
    return boxReachesClip(pixels.minX(), pixels.minY(), pixels.maxX(), pixels.maxY(), clips_.back());
}

void Renderer::drawMesh(const MeshVertex* triangles, size_t count, const AffineTransform& toWorld,
                        const RgbaF& modulate, Texture* texture) {
    if (!sdl_ || clippedOut_ || count == 0 || modulate.a <= 0.0f)
        return;
    SDL_Texture* gpu = nullptr;
    if (texture) {
        if (uploadWaitsUnderCover(*texture))
            return;
        gpu = texture->textureFor(sdl_);
        if (!gpu)
            return;
        texture->markUsed(frame_, partialFrame_);
    }
    if (paintsNothing())
        return;
    const AffineTransform m = toPixels(toWorld);
    std::vector<SDL_Vertex>& out = scratch_->vertices;
    out.resize(count);
    // Under a clip area only the triangles that reach into it are handed on: a frame that
    // renews a card's place draws a few triangles of a mesh spread over the whole table, and
    // SDL does work (and reports an error) for each triangle it finds wholly clipped away.
    const bool cull = !clips_.empty();
    const Clip bounds = cull ? clips_.back() : Clip{0, 0, 0, 0};
    size_t kept = 0;
    for (size_t i = 0; i + 3 <= count; i += 3) {
        SDL_Vertex* v = &out[kept];
        for (size_t k = 0; k < 3; ++k) {
            const MeshVertex& in = triangles[i + k];
            v[k].position.x = m.a * in.x + m.c * in.y + m.tx;
            v[k].position.y = m.b * in.x + m.d * in.y + m.ty;
        }
        if (cull && !reachesClip(v, bounds))
            continue;
        for (size_t k = 0; k < 3; ++k) {
            const MeshVertex& in = triangles[i + k];
            v[k].color = toColor(RgbaF(in.color.r * modulate.r, in.color.g * modulate.g, in.color.b * modulate.b,
                                       in.color.a * modulate.a));
            v[k].tex_coord.x = in.u;
            v[k].tex_coord.y = in.v;
        }
        kept += 3;
    }
    if (kept == 0)
        return;
    SDL_RenderGeometry(sdl_, gpu, out.data(), static_cast<int>(kept), nullptr, 0);
    ++drawCalls_;
}

void Renderer::pushClip(float x, float y, float width, float height) {
    // Design rectangle to pixels: the top edge of the rectangle is its y + height.
    const float left = x * scaleX_ - originX_;
    const float right = (x + width) * scaleX_ - originX_;
    const float top = pixelHeight_ - originY_ - (y + height) * scaleY_;
    const float bottom = pixelHeight_ - originY_ - y * scaleY_;
    Clip clip{roundedPixel(left), roundedPixel(top), 0, 0};
    clip.w = roundedPixel(right) - clip.x;
    clip.h = roundedPixel(bottom) - clip.y;
    if (!clips_.empty()) {
        const Clip& outer = clips_.back();
        const int x0 = std::max(clip.x, outer.x);
        const int y0 = std::max(clip.y, outer.y);
        const int x1 = std::min(clip.x + clip.w, outer.x + outer.w);
        const int y1 = std::min(clip.y + clip.h, outer.y + outer.h);
        clip = Clip{x0, y0, x1 - x0, y1 - y0};
    }
    clip.w = std::max(0, clip.w);
    clip.h = std::max(0, clip.h);
    clips_.push_back(clip);
    applyClip();
}

void Renderer::popClip() {
    if (!clips_.empty())
        clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    clippedOut_ = false;
    if (!sdl_)
        return;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    const Clip& c = clips_.back();
    if (c.w <= 0 || c.h <= 0) {
        clippedOut_ = true;
        return;
    }
    const SDL_Rect rect{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(sdl_, &rect);
}

bool Renderer::madeNothing() const {
    return NodePicture::madeCount() == picturesMadeBefore_ && copiesMade_ == 0 && waitingCopies_.empty() &&
           !copiesLeft_ && uploadedPixels_ == 0 && !uploadsLeft_;
}

bool Renderer::prepareKeptFrame() {
    if (!sdl_ || !software_ || pixelWidth_ <= 0 || pixelHeight_ <= 0)
        return false;
    if (keptFrame_ && keptWidth_ == pixelWidth_ && keptHeight_ == pixelHeight_)
        return true;
    dropKeptFrame();
    keptFrame_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pixelWidth_,
                                   pixelHeight_);
    if (!keptFrame_)
        return false;
    keptWidth_ = pixelWidth_;
    keptHeight_ = pixelHeight_;
    SDL_SetTextureBlendMode(keptFrame_, SDL_BLENDMODE_NONE);
    // Its pages are taken now: the frame that keeps only copies.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(keptFrame_, nullptr, &pixels, &pitch) == 0) {
        std::memset(pixels, 0, static_cast<size_t>(pitch) * pixelHeight_);
        SDL_UnlockTexture(keptFrame_);
    }
    return true;
}

bool Renderer::keepFrameSoFar() {
    if (!offscreen_.empty() || !clips_.empty() || !prepareKeptFrame())
        return false;
    // Read straight into the texture's own pixels: one copy of the frame.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(keptFrame_, nullptr, &pixels, &pitch) != 0) {
        dropKeptFrame();
        return false;
    }
    const int rc = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch);
    SDL_UnlockTexture(keptFrame_);
    if (rc != 0) {
        dropKeptFrame();
        return false;
    }
    return true;
}

bool Renderer::putKeptFrame() {
    if (!keptFrame_ || keptWidth_ != pixelWidth_ || keptHeight_ != pixelHeight_ || !offscreen_.empty() ||
        !clips_.empty())
        return false;
    SDL_RenderCopy(sdl_, keptFrame_, nullptr, nullptr);
    ++drawCalls_;
    return true;
}

void Renderer::dropKeptFrame() {
    if (keptFrame_)
        SDL_DestroyTexture(keptFrame_);
    keptFrame_ = nullptr;
    keptWidth_ = keptHeight_ = 0;
}

bool Renderer::readPixels(std::vector<unsigned char>& rgba, int& width, int& height) const {
    if (!sdl_)
        return false;
    width = pixelWidth_;
    height = pixelHeight_;
    if (width <= 0 || height <= 0)
        return false;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    SDL_Rect* all = nullptr;
    // Reading must ignore the clip rectangle, so drop it for the read and restore it after.
    SDL_RenderSetClipRect(sdl_, nullptr);
    const int rc = SDL_RenderReadPixels(sdl_, all, SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4);
    const_cast<Renderer*>(this)->applyClip();
    return rc == 0;
}

void Renderer::finish() const {
    if (!sdl_)
        return;
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(sdl_, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
}

bool Renderer::savePng(const std::string& path) const {
    const int w = pixelWidth_, h = pixelHeight_;
    if (!sdl_ || w <= 0 || h <= 0 || path.empty())
        return false;
    // Read a band of rows at a time: a screenshot holds no second copy of the whole frame.
    constexpr int kBandRows = 64;
    std::vector<unsigned char> band(static_cast<size_t>(w) * 4 * kBandRows);
    int bandTop = -1;
    // Reading must ignore the clip rectangle, so drop it for the read and restore it after.
    SDL_RenderSetClipRect(sdl_, nullptr);
    const auto rowAt = [&](int y) -> const std::uint8_t* {
        if (bandTop < 0 || y < bandTop || y >= bandTop + kBandRows) {
            const SDL_Rect rows{0, y, w, std::min(kBandRows, h - y)};
            if (SDL_RenderReadPixels(sdl_, &rows, SDL_PIXELFORMAT_ABGR8888, band.data(), w * 4) != 0)
                return nullptr;
            bandTop = y;
        }
        return band.data() + static_cast<size_t>(y - bandTop) * w * 4;
    };
    std::string encoded;
    const bool ok = Image::encodePngRows(w, h, rowAt, encoded, true);
    const_cast<Renderer*>(this)->applyClip();
    return ok && FileService::instance().writeFileAtomically(path, encoded);
}

std::string Renderer::driverName() const {
    SDL_RendererInfo info;
    if (!sdl_ || SDL_GetRendererInfo(sdl_, &info) != 0)
        return std::string();
    return info.name ? info.name : "";
}

} // namespace engine
