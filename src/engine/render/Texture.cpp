#include "engine/render/Texture.h"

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
    SDL_Surface* decoded = IMG_Load(path.c_str());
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
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    owner_ = nullptr;
}

} // namespace engine
