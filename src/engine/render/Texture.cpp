#include "engine/render/Texture.h"

#include <SDL.h>

#include <utility>

namespace engine {

Texture::Texture(SDL_Surface* surface, std::string key) : surface_(surface), key_(std::move(key)) {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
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
    if (!surface_ || !renderer)
        return nullptr;
    texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
    if (texture_) {
        owner_ = renderer;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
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
