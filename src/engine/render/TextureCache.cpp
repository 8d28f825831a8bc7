/*
 * Owns the textures in a map by key and hands out plain pointers, which end when their entry is
 * replaced, removed or cleared. Files enter through load under their full path, with only the
 * header examined; pictures made at run time enter through addSurface, which addPixels also ends
 * in. Both ways check the size with fits before storing anything.
 */
#include "engine/render/TextureCache.h"

#include "engine/FileService.h"
#include "engine/image/Image.h"
#include "engine/image/PictureHeader.h"
#include "engine/render/Texture.h"
#include "engine/scene/ScreenChanges.h"

#include <SDL.h>

#include <cstdio>
#include <memory>

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::load(const std::string& name) {
    if (name.empty())
        return nullptr;
    // Pictures made at run time are found under their own key.
    if (Texture* made = find(name))
        return made;
    const std::string path = FileService::instance().fullPath(name);
    if (path.empty())
        return nullptr;
    // Looked up again by full path, so different names that resolve to one file share its texture.
    if (Texture* known = find(path))
        return known;
    // Only the header is read now: the pixels are decoded when the picture is first drawn.
    std::string bytes;
    PictureHeader header;
    // The order matters: probe needs the bytes readFile filled in, and decodable is asked only
    // after probe succeeded.
    if (!FileService::instance().readFile(path, bytes, Image::kMaxFileSize) ||
        !header.probe(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) || !header.decodable()) {
        std::fprintf(stderr, "picture %s: not a PNG, JPEG, GIF, BMP or WebP picture of a size it may have, not shown\n",
                     path.c_str());
        return nullptr;
    }
    std::unique_ptr<Texture> texture(Texture::fromFileLater(path, header.width(), header.height()));
    // A refused picture is freed by the unique_ptr and not remembered, so the next load of it
    // reads the file again.
    if (!texture || !fits(texture->width(), texture->height()))
        return nullptr;
    Texture* raw = texture.get();
    textures_[path] = std::move(texture);
    return raw;
}

void TextureCache::setMaximumSize(int width, int height) {
    // Each side falls back to the default on its own. Textures already cached are not checked
    // against the new limit.
    maxWidth_ = width > 0 ? width : kDefaultMaximumSize;
    maxHeight_ = height > 0 ? height : kDefaultMaximumSize;
}

bool TextureCache::fits(int width, int height) const {
    return width > 0 && height > 0 && width <= maxWidth_ && height <= maxHeight_;
}

Texture* TextureCache::addSurface(const std::string& key, SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    if (!fits(surface->w, surface->h)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto texture = std::make_unique<Texture>(surface, key);
    Texture* raw = texture.get();
    // Replacing an entry destroys the texture that was there, and pointers to it with it.
    textures_[key] = std::move(texture);
    // A picture under a key that nodes already show may have been replaced.
    ScreenChanges::markAll();
    return raw;
}

Texture* TextureCache::addPixels(const std::string& key, int width, int height, const unsigned char* rgba) {
    // Checked before the surface is made, so a zero, negative or too large size allocates nothing.
    if (!rgba || !fits(width, height))
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
        // The source rows have no padding (at width 3, row 2 starts at byte 24), while the surface
        // steps by its own pitch.
        SDL_memcpy(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch, rgba + y * width * 4,
                   static_cast<size_t>(width) * 4);
    }
    SDL_UnlockSurface(surface);
    return addSurface(key, surface);
}

Texture* TextureCache::find(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::remove(const std::string& key) {
    // No node shows it any more (see the header): nothing on screen changes, and the
    // pictures made of nodes stay as they are.
    textures_.erase(key);
}

void TextureCache::release(const std::string& name) {
    const std::string path = FileService::instance().fullPath(name);
    // An unresolved name has no path to look for. Only the full path is tried, not the name itself
    // as a key.
    if (!path.empty())
        remove(path);
}

void TextureCache::releaseGpuCopies() {
    // The entries stay, so pointers to the textures remain valid.
    for (auto& entry : textures_)
        entry.second->releaseGpuCopy();
}

void TextureCache::clear() {
    textures_.clear();
    ScreenChanges::markAll();
}

} // namespace engine
