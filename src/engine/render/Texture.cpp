/*
 * Moves a picture between decoded pixels in an SDL surface, a GPU copy of them and a few scaled
 * GPU copies. textureFor drives this: it returns the copy already made for the renderer, or else
 * takes pixels from the surface held, the maker or the file, uploads them and frees those it can
 * get again. The whole and the scaled copies belong to one renderer, owner_, and are released
 * together. pixelSource and handOverPixels return functions that hold what they need themselves,
 * so they work without the texture.
 */
#include "engine/render/Texture.h"

#include "engine/FileService.h"
#include "engine/image/Image.h"
#include "engine/image/PictureDecoder.h"
#include "engine/render/PicturesAhead.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace engine {

// Every texture's layout (ABGR8888 as a 32-bit number) is the decoder's R, G, B, A in memory.
static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "texture pixels are laid out for little-endian machines");

Texture::Texture(SDL_Surface* surface, std::string key) : surface_(surface), key_(std::move(key)) {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

Texture* Texture::fromFile(SDL_Surface* surface, const std::string& path) {
    if (!surface)
        return nullptr;
    Texture* texture = new Texture(surface, path);
    // Lets textureFor free the pixels after the upload, since key_ is a path it can decode again.
    texture->fromFile_ = true;
    return texture;
}

Texture* Texture::fromFileLater(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    Texture* texture = new Texture(nullptr, path);
    texture->fromFile_ = true;
    texture->width_ = width;
    texture->height_ = height;
    return texture;
}

SDL_Surface* Texture::decodeFile(const std::string& path) {
    // A picture of the first frame may have been decoded while the window opened.
    if (SDL_Surface* decoded = PicturesAhead::take(path))
        return decoded;
    // Read through the file service (regular files only, size capped) and decoded by the one
    // picture decoder, within the size its header names, straight into the texture's pixels.
    std::string bytes;
    if (!FileService::instance().readFile(path, bytes, Image::kMaxFileSize)) {
        std::fprintf(stderr, "picture %s: unreadable or larger than %zu MB, not shown\n", path.c_str(),
                     Image::kMaxFileSize >> 20);
        return nullptr;
    }
    PictureDecoder decoder;
    SDL_Surface* surface = nullptr;
    // The decoder gets a pointer into bytes, which is declared before it and so outlives it.
    if (decoder.open(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, decoder.width(), decoder.height(), 32, SDL_PIXELFORMAT_ABGR8888);
        if (surface != nullptr && !decoder.decodeInto(static_cast<std::uint8_t*>(surface->pixels),
                                                      static_cast<std::size_t>(surface->pitch))) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }
    // A surface that could not be made and a decode that failed both arrive here as null; an empty
    // problem() is reported as the first of these.
    if (surface == nullptr)
        std::fprintf(stderr, "picture %s: %s, not shown\n", path.c_str(),
                     decoder.problem().empty() ? "too little memory" : decoder.problem().c_str());
    return surface;
}

Texture::~Texture() {
    releaseGpuCopy();
    freeSurface();
}

void Texture::freeSurface() {
    // After handOverPixels the shared pointer owns the surface and surface_ only points at it:
    // freeing it directly would free it twice and take it from makers still holding it.
    if (sharedSurface_)
        sharedSurface_.reset();
    else if (surface_)
        SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

bool Texture::isOpaque(SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    if (!format->Amask)
        return true;
    // Where the alpha cannot be read the answer is false: that only costs blending, while a wrong
    // true would draw transparent pixels solid.
    if (format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0)
        return false;
    bool opaque = true;
    // One pixel ends the scan: with an alpha mask of 0xFF000000, 0xFE112233 masks to 0xFE000000,
    // which differs from the mask.
    for (int y = 0; y < surface->h && opaque; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & format->Amask) != format->Amask) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

void Texture::dropPixelsAfterUpload(PixelMaker maker) {
    maker_ = std::move(maker);
    // If the upload came first, the pixels go now; otherwise textureFor frees them after
    // uploading. An empty maker frees nothing here.
    if (texture_ && surface_ && maker_)
        freeSurface();
}

Texture::PixelMaker Texture::handOverPixels() {
    if (!surface_ || surface_->format->format != SDL_PIXELFORMAT_ABGR8888)
        return PixelMaker();
    // Ownership moves to the shared pointer once; later calls share the same surface, and surface_
    // stays usable for the upload.
    if (!sharedSurface_)
        sharedSurface_ = std::shared_ptr<SDL_Surface>(surface_, SDL_FreeSurface);
    std::shared_ptr<const SDL_Surface> held = sharedSurface_;
    // The function captures the shared pointer and not the texture, so it may run after the
    // texture is gone.
    return [held](int& width, int& height, std::vector<unsigned char>& out) {
        width = held->w;
        height = held->h;
        out.resize(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            SDL_memcpy(out.data() + static_cast<size_t>(y) * width * 4,
                       static_cast<const unsigned char*>(held->pixels) + y * held->pitch, static_cast<size_t>(width) * 4);
        return true;
    };
}

// Tries the pixels held, then the maker, then the file. Held pixels of another layout give an
// empty result at once, even when a maker is set.
Texture::PixelMaker Texture::pixelSource() const {
    if (surface_) {
        if (surface_->format->format != SDL_PIXELFORMAT_ABGR8888)
            return PixelMaker();
        const int w = surface_->w, h = surface_->h;
        // Copied once into a shared buffer, so copies of the returned function do not copy the
        // pixels again.
        auto rgba = std::make_shared<std::vector<unsigned char>>(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            SDL_memcpy(rgba->data() + static_cast<size_t>(y) * w * 4,
                       static_cast<const unsigned char*>(surface_->pixels) + y * surface_->pitch, static_cast<size_t>(w) * 4);
        return [rgba, w, h](int& width, int& height, std::vector<unsigned char>& out) {
            width = w;
            height = h;
            out = *rgba;
            return true;
        };
    }
    if (maker_)
        return maker_;
    if (!fromFile_ || undecodable_)
        return PixelMaker();
    // The path is copied so that the function does not read key_ from another thread.
    const std::string path = key_;
    return [path](int& width, int& height, std::vector<unsigned char>& out) {
        SDL_Surface* decoded = decodeFile(path);
        if (!decoded)
            return false;
        width = decoded->w;
        height = decoded->h;
        // A width of 100 gives rows of 400 bytes: a pitch of 400 allows the single copy below, any
        // other pitch goes row by row.
        const size_t row = static_cast<size_t>(width) * 4;
        const auto* pixels = static_cast<const unsigned char*>(decoded->pixels);
        if (static_cast<size_t>(decoded->pitch) == row) {
            // Rows without padding, as decoded: copied in one go, with no zeros written first.
            out.assign(pixels, pixels + row * height);
        } else {
            out.resize(row * height);
            for (int y = 0; y < height; ++y)
                SDL_memcpy(out.data() + y * row, pixels + y * decoded->pitch, row);
        }
        SDL_FreeSurface(decoded);
        return true;
    };
}

SDL_Texture* Texture::textureFor(SDL_Renderer* renderer) {
    if (texture_ && owner_ == renderer)
        return texture_;
    // Copies of another renderer go first. So does a scaled copy kept by keepCopyAlone, for which
    // owner_ is set while texture_ is null.
    releaseGpuCopy();
    if (!surface_ && maker_ && !undecodable_ && renderer) {
        int w = 0, h = 0;
        std::vector<unsigned char> rgba;
        // The size must match the one already given out, and the byte count must fit it (10 x 20
        // needs 800), or the row copies would read past the end of rgba.
        if (maker_(w, h, rgba) && w == width_ && h == height_ && rgba.size() == static_cast<size_t>(w) * h * 4) {
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
            if (surface_)
                for (int y = 0; y < h; ++y)
                    SDL_memcpy(static_cast<unsigned char*>(surface_->pixels) + y * surface_->pitch,
                               rgba.data() + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
        }
        // A failure is remembered: later calls do not run the maker again, and the file branch
        // below is skipped too.
        undecodable_ = surface_ == nullptr;
    }
    if (!surface_ && fromFile_ && !undecodable_ && renderer) {
        surface_ = decodeFile(key_);
        // The file changed since its header was read: the size drawn is the one laid out.
        if (surface_ && (surface_->w != width_ || surface_->h != height_))
            freeSurface();
        undecodable_ = surface_ == nullptr;
    }
    if (!surface_ || !renderer)
        return nullptr;
    // Found out before the upload, because the pixels may be freed right after it.
    opaque_ = knownOpaque_ || isOpaque(surface_);
    texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
    // When the upload fails the pixels stay held, so the next call can try again without decoding.
    if (texture_) {
        static uint64_t uploads = 0;
        uploadSerial_ = ++uploads;
        owner_ = renderer;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        // A surface that came without a file or maker is the only source of its pixels and is kept
        // for the next renderer.
        if (fromFile_ || maker_)
            freeSurface();
    }
    return texture_;
}

void Texture::releaseGpuCopy() {
    // A null copy empties every scaled slot, whichever renderer is named.
    keepScaledCopy(nullptr, nullptr, ScaledPart());
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    owner_ = nullptr;
}

SDL_Texture* Texture::scaledCopy(SDL_Renderer* renderer, const ScaledPart& part) {
    if (owner_ != renderer)
        return nullptr;
    for (ScaledCopy& kept : scaled_) {
        if (kept.copy && kept.part == part) {
            // A higher count means a later use; keepScaledCopy compares these counts to choose
            // what to replace.
            kept.used = ++scaledUses_;
            return kept.copy;
        }
    }
    return nullptr;
}

void Texture::keepScaledCopy(SDL_Texture* copy, SDL_Renderer* renderer, const ScaledPart& part) {
    // A copy made by a renderer other than the owner is destroyed here along with all those kept,
    // so the caller must not use it after this call.
    if (!copy || renderer != owner_) {
        if (copy)
            SDL_DestroyTexture(copy);
        for (ScaledCopy& kept : scaled_) {
            if (kept.copy)
                SDL_DestroyTexture(kept.copy);
            kept = ScaledCopy();
        }
        return;
    }
    // The slot of the same part, else an empty one, else the one used least recently.
    ScaledCopy* slot = &scaled_[0];
    // With slot 0 used at 5 and slot 1 at 3, slot 1 is replaced. An empty slot, once chosen, gives
    // way only to one holding the same part.
    for (ScaledCopy& kept : scaled_) {
        if (kept.copy && kept.part == part) {
            slot = &kept;
            break;
        }
        if (slot->copy && (!kept.copy || kept.used < slot->used))
            slot = &kept;
    }
    // Handing in the copy already kept in the slot must not destroy it.
    if (slot->copy && slot->copy != copy)
        SDL_DestroyTexture(slot->copy);
    slot->copy = copy;
    slot->part = part;
    slot->used = ++scaledUses_;
}

int Texture::scaledCopyCount() const {
    int count = 0;
    for (const ScaledCopy& kept : scaled_)
        count += kept.copy ? 1 : 0;
    return count;
}

bool Texture::DrawnSizes::holds(int w, int h) const {
    for (int i = 0; i < count; ++i)
        if (width[i] == w && height[i] == h)
            return true;
    return false;
}

bool Texture::noteDrawnSize(int width, int height, uint64_t frame) {
    // The first call in a new frame moves the sizes noted last to drawnBefore_; further calls in
    // that frame add to drawn_.
    if (drawn_.frame != frame) {
        drawnBefore_ = drawn_;
        drawn_ = DrawnSizes();
        drawn_.frame = frame;
    }
    if (!drawn_.holds(width, height) && drawn_.count < kScaledCopies) {
        drawn_.width[drawn_.count] = width;
        drawn_.height[drawn_.count] = height;
        ++drawn_.count;
    }
    // Drawn at 100 x 50 in frame 9, the picture gives true for 104 x 52 in frame 10 and false for
    // 100 x 50. If it was last drawn in frame 7, frame 10 gives false. The test for frame > 0
    // keeps frame - 1 from wrapping round, and the count keeps the initial state from passing for
    // a drawn frame 0.
    return frame > 0 && drawnBefore_.frame == frame - 1 && drawnBefore_.count > 0 &&
           !drawnBefore_.holds(width, height);
}

void Texture::keepCopyAlone(SDL_Texture* copy, SDL_Renderer* renderer, const ScaledPart& part, bool opaque) {
    releaseGpuCopy();
    if (!copy || !renderer) {
        if (copy)
            SDL_DestroyTexture(copy);
        return;
    }
    // The owner is set without a whole texture: scaledCopy can then hand out this copy, while
    // uploadedTo stays false.
    owner_ = renderer;
    // Taken from the caller, as no upload has looked at the pixels.
    opaque_ = opaque;
    scaled_[0] = ScaledCopy{copy, part, ++scaledUses_};
}

} // namespace engine
