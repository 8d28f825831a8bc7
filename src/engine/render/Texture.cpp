#include "engine/render/Texture.h"

#include "engine/FileService.h"
#include "engine/image/Image.h"
#include "engine/image/PictureHeader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <utility>

namespace engine {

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
    texture->fromFile_ = true;
    return texture;
}

SDL_Surface* Texture::decodeFile(const std::string& path) {
    // Read through the file service (regular files only, size capped) and probed before
    // decoding, so that a damaged installation cannot hang or exhaust memory here.
    std::string bytes;
    if (!FileService::instance().readFile(path, bytes, Image::kMaxFileSize))
        return nullptr;
    PictureHeader header;
    if (!header.probe(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) || !header.decodable())
        return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = source ? IMG_Load_RW(source, 1) : nullptr;
    // The encoded bytes go before the conversion, so that at most two copies of the picture are
    // ever held at once.
    std::string().swap(bytes);
    if (!decoded)
        return nullptr;
    // One pixel layout for every texture keeps uploads and screenshots simple.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(decoded);
    return rgba;
}

Texture::~Texture() {
    releaseGpuCopy();
    if (surface_)
        SDL_FreeSurface(surface_);
}

SDL_Texture* Texture::textureFor(SDL_Renderer* renderer) {
    if (texture_ && owner_ == renderer)
        return texture_;
    releaseGpuCopy();
    if (!surface_ && fromFile_)
        surface_ = decodeFile(key_);
    if (!surface_ || !renderer)
        return nullptr;
    texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
    if (texture_) {
        owner_ = renderer;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        if (fromFile_) {
            SDL_FreeSurface(surface_);
            surface_ = nullptr;
        }
    }
    return texture_;
}

void Texture::releaseGpuCopy() {
    keepScaledCopy(nullptr, nullptr, 0, 0);
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    owner_ = nullptr;
}

SDL_Texture* Texture::scaledCopy(SDL_Renderer* renderer, int width, int height) const {
    return scaled_ && owner_ == renderer && scaledWidth_ == width && scaledHeight_ == height ? scaled_ : nullptr;
}

void Texture::keepScaledCopy(SDL_Texture* copy, SDL_Renderer* renderer, int width, int height) {
    if (scaled_)
        SDL_DestroyTexture(scaled_);
    scaled_ = copy && renderer == owner_ ? copy : nullptr;
    if (copy && !scaled_)
        SDL_DestroyTexture(copy);
    scaledWidth_ = width;
    scaledHeight_ = height;
}

} // namespace engine
