/*
 * Turns strings into white text textures and keeps them for reuse, keyed by font, size, wrapping,
 * alignment and text. Both render and measure first check the input, then build the key and look
 * it up; only a miss opens the font and estimates the picture's size before drawing. evictUnused
 * sets the current frame number, which render stamps on the pictures it returns and makeRoom
 * relies on to spare those already used in this frame. The byte total must change together with
 * the entries, or the budget check drifts.
 */
#include "engine/render/TextCache.h"

#include "engine/render/FontLibrary.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

TextCache& TextCache::instance() {
    static TextCache cache;
    return cache;
}

// Raises a positive wrap width to at least one pixel size, in the caller's variable and before the
// key is built: at size 40, widths 10 and 40 share one entry. Zero or less stays as it is and
// means no wrapping.
bool TextCache::acceptable(const std::string& utf8, int pixelSize, int& wrapWidth) {
    if (utf8.empty() || utf8.size() > kMaxTextBytes || pixelSize < 1 || pixelSize > kMaxPixelSize)
        return false;
    if (wrapWidth > 0 && wrapWidth < pixelSize)
        wrapWidth = pixelSize;
    return true;
}

TextCache::Key TextCache::keyOf(const std::string& fontFile, int pixelSize, const std::string& utf8, int wrapWidth,
                                TextAlign align, bool& multiLine) {
    // Text on a single line looks the same whatever its alignment, so both wrap width and
    // alignment become 0 in the key and such requests share one picture.
    multiLine = wrapWidth > 0 || utf8.find('\n') != std::string::npos;
    return Key(fontFile, pixelSize, multiLine ? wrapWidth : 0, multiLine ? static_cast<int>(align) : 0, utf8);
}

TTF_Font* TextCache::openWithin(const std::string& fontFile, int pixelSize, const std::string& utf8, int wrapWidth,
                                bool multiLine) {
    TTF_Font* font = FontLibrary::instance().open(fontFile, pixelSize);
    if (!font)
        return nullptr;
    // Measuring costs no pixels: text whose picture would be too large is refused before it is
    // drawn. Wrapping at word boundaries can leave each line half empty, hence the two lines
    // for every wrap width the text measures.
    int textWidth = 0, textHeight = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &textWidth, &textHeight) != 0)
        return nullptr;
    // An estimate on the high side, in 64 bits so that the product below cannot overflow. Text
    // measuring 1000 with one newline and a wrap width of 300 counts 1 + 1 + 2 * 3 = 8 lines, 300
    // wide.
    std::int64_t width = textWidth, lines = 1;
    if (multiLine) {
        lines += std::count(utf8.begin(), utf8.end(), '\n');
        if (wrapWidth > 0) {
            width = std::min<std::int64_t>(textWidth, wrapWidth);
            lines += 2 * (textWidth / wrapWidth);
        }
    }
    const std::int64_t height = lines * std::max(TTF_FontLineSkip(font), textHeight);
    if (width > TextureCache::kDefaultMaximumSize || height > TextureCache::kDefaultMaximumSize ||
        width * height > kMaxTextPixels)
        return nullptr;
    return font;
}

void TextCache::align(TTF_Font* font, TextAlign align) {
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
}

// Leaves both sizes 0 on failure. A cached picture gives its size without being marked as used, so
// measuring alone does not keep it from eviction.
void TextCache::measure(const std::string& fontFile, int pixelSize, const std::string& utf8, int wrapWidth,
                        TextAlign textAlign, int& width, int& height) {
    width = height = 0;
    if (!acceptable(utf8, pixelSize, wrapWidth))
        return;
    bool multiLine = false;
    auto it = entries_.find(keyOf(fontFile, pixelSize, utf8, wrapWidth, textAlign, multiLine));
    if (it != entries_.end()) {
        width = it->second->width();
        height = it->second->height();
        return;
    }
    TTF_Font* font = openWithin(fontFile, pixelSize, utf8, wrapWidth, multiLine);
    if (!font)
        return;
    if (!multiLine) {
        TTF_SizeUTF8(font, utf8.c_str(), &width, &height);
        return;
    }
    align(font, textAlign);
    const SDL_Color white{255, 255, 255, 255};
    // Wrapped text is laid out by really rendering it, in the cheaper solid mode, since only the
    // surface's size is wanted.
    SDL_Surface* surface =
        TTF_RenderUTF8_Solid_Wrapped(font, utf8.c_str(), white, static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
    if (!surface)
        return;
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
}

// The cache owns the returned texture; the pointer lasts until its entry is erased, so ask again
// each frame rather than keep it.
Texture* TextCache::render(const std::string& fontFile, int pixelSize, const std::string& utf8, int wrapWidth,
                           TextAlign textAlign) {
    if (!acceptable(utf8, pixelSize, wrapWidth))
        return nullptr;
    bool multiLine = false;
    const Key key = keyOf(fontFile, pixelSize, utf8, wrapWidth, textAlign, multiLine);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second->markUsed(frame_);
        return it->second.get();
    }
    TTF_Font* font = openWithin(fontFile, pixelSize, utf8, wrapWidth, multiLine);
    if (!font)
        return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (multiLine) {
        align(font, textAlign);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
    } else {
        surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
    }
    if (!surface)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba)
        return nullptr;
    // Four bytes a pixel, the same sum erase takes off again: 200 by 50 counts 40000.
    const std::size_t bytes = static_cast<std::size_t>(rgba->w) * rgba->h * 4;
    if (!makeRoom(bytes)) {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    bytes_ += bytes;
    auto texture = std::make_unique<Texture>(rgba, utf8);
    Texture* raw = texture.get();
    raw->markUsed(frame_);
    entries_[key] = std::move(texture);
    return raw;
}

void TextCache::evictUnused(uint64_t frame, uint64_t maxIdleFrames, bool partialFrame) {
    frame_ = frame;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Texture& text = *it->second;
        // With 60 idle frames allowed, text last used in frame 100 stays through 160 and goes in
        // 161. A partial frame skips nodes outside its area, so there only text last used in a
        // partial frame may go.
        if (frame > text.lastUsedFrame() + maxIdleFrames && (!partialFrame || text.lastUsedInPartialFrame()))
            it = erase(it);
        else
            ++it;
    }
}

bool TextCache::makeRoom(std::size_t bytes) {
    if (bytes > kBudgetBytes)
        return false;
    // Goes in the container's order, not oldest first, and stops as soon as the new picture fits.
    // It may erase entries and still return false when the rest are in use this frame.
    for (auto it = entries_.begin(); it != entries_.end() && bytes_ + bytes > kBudgetBytes;) {
        if (it->second->lastUsedFrame() < frame_)
            it = erase(it);
        else
            ++it;
    }
    return bytes_ + bytes <= kBudgetBytes;
}

TextCache::Entries::iterator TextCache::erase(Entries::iterator it) {
    const Texture& t = *it->second;
    // Must run before the entry is erased, as t refers to its texture; the min keeps the unsigned
    // total from wrapping below 0.
    bytes_ -= std::min(bytes_, static_cast<std::size_t>(t.width()) * t.height() * 4);
    return entries_.erase(it);
}

// Entries and the byte total stay, so render still finds these pictures afterwards.
void TextCache::releaseGpuCopies() {
    for (auto& entry : entries_)
        entry.second->releaseGpuCopy();
}

void TextCache::clear() {
    entries_.clear();
    bytes_ = 0;
}

} // namespace engine
