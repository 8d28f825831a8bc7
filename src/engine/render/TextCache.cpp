#include "engine/render/TextCache.h"

#include "engine/render/FontLibrary.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

TextCache& TextCache::instance() {
    static TextCache cache;
    return cache;
}

Texture* TextCache::render(const std::string& fontFile, int pixelSize, const std::string& utf8, int wrapWidth,
                           TextAlign align) {
    if (utf8.empty() || utf8.size() > kMaxTextBytes || pixelSize < 1 || pixelSize > kMaxPixelSize)
        return nullptr;
    if (wrapWidth > 0 && wrapWidth < pixelSize)
        wrapWidth = pixelSize;
    const bool multiLine = wrapWidth > 0 || utf8.find('\n') != std::string::npos;
    Key key(fontFile, pixelSize, multiLine ? wrapWidth : 0, multiLine ? static_cast<int>(align) : 0, utf8);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second->markUsed(frame_);
        return it->second.get();
    }

    TTF_Font* font = FontLibrary::instance().open(fontFile, pixelSize);
    if (!font)
        return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (multiLine) {
        TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
    } else {
        // Measuring costs no pixels; a line wider than any texture is refused before rendering.
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0 || w > TextureCache::kDefaultMaximumSize)
            return nullptr;
        surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
    }
    if (!surface)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba)
        return nullptr;
    auto texture = std::make_unique<Texture>(rgba, utf8);
    Texture* raw = texture.get();
    raw->markUsed(frame_);
    entries_[key] = std::move(texture);
    return raw;
}

void TextCache::evictUnused(uint64_t frame, uint64_t maxIdleFrames) {
    frame_ = frame;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame > it->second->lastUsedFrame() + maxIdleFrames)
            it = entries_.erase(it);
        else
            ++it;
    }
}

void TextCache::releaseGpuCopies() {
    for (auto& entry : entries_)
        entry.second->releaseGpuCopy();
}

void TextCache::clear() {
    entries_.clear();
}

} // namespace engine
