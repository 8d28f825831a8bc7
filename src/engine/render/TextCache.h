#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Texture;

// How the lines of a wrapped text line up.
enum class TextAlign { Left, Center, Right };

// Renders UTF-8 text to textures with SDL_ttf (anti-aliased, white on transparent, so that
// drawing tints it to any colour) and keeps them while they are in use. Textures not drawn
// for a number of frames are dropped.
class TextCache {
public:
    // The one text cache of the process.
    static TextCache& instance();

    // The longest text rendered, in bytes, and the largest pixel size.
    static constexpr std::size_t kMaxTextBytes = 16384;
    static constexpr int kMaxPixelSize = 1024;

    // The most pixels one text may take (four full phone screens), and the most memory all
    // cached texts together may take.
    static constexpr std::int64_t kMaxTextPixels = 4'000'000;
    static constexpr std::size_t kBudgetBytes = 64u << 20;

    // The memory the cached texts take now.
    std::size_t bytes() const { return bytes_; }

    // The texture showing text in a font file at a pixel size; wrapWidth > 0 breaks lines at
    // that many pixels (newlines always break). Null for empty text or a font that does not
    // open, and for text that could cost more than any screen shows: longer than kMaxTextBytes,
    // a pixel size above kMaxPixelSize, or a measured size beyond kMaxTextPixels or the largest
    // texture side (checked before any pixel is drawn). A wrap width below the pixel size is
    // raised to it (each letter on a line of its own costs time that grows with the square of
    // the length). When the cached texts would take more than kBudgetBytes, the ones not drawn
    // in the current frame are dropped first, and if that is not enough the text is refused.
    // The cache keeps ownership; the texture stays valid until an evictUnused call finds it
    // unused, so callers look it up again each frame rather than keeping the pointer.
    Texture* render(const std::string& fontFile, int pixelSize, const std::string& utf8, int wrapWidth = 0,
                    TextAlign align = TextAlign::Left);

    // The size in pixels of the texture render would give for the same text (0 x 0 where it
    // gives none), without making it: a wrapped text is laid out and drawn in one bit a pixel
    // and let go of, cheaper than the blended picture and the conversion the cache would keep.
    // The lines break alike whatever the drawing, so the size is the one render gives.
    void measure(const std::string& fontFile, int pixelSize, const std::string& utf8, int wrapWidth, TextAlign align,
                 int& width, int& height);

    // Drops the textures not drawn during the last maxIdleFrames frames, counted from frame.
    // After a partial frame (partialFrame), which draws only the texts in its part of the
    // screen, only the texts last drawn in a partial frame are dropped: texts that changed in
    // place, such as a clock's earlier times, while a label outside the part stays.
    void evictUnused(uint64_t frame, uint64_t maxIdleFrames, bool partialFrame = false);

    // Counts frame as the current frame (the one render marks texts drawn in) without looking
    // for unused texts: between two evictUnused calls that come a few frames apart.
    void setFrame(uint64_t frame) { frame_ = frame; }

    // Drops the GPU copies of all textures (when the renderer is destroyed).
    void releaseGpuCopies();

    // Drops everything.
    void clear();

    // Number of cached text textures.
    size_t size() const { return entries_.size(); }

private:
    TextCache() = default;
    using Key = std::tuple<std::string, int, int, int, std::string>;
    using Entries = std::map<Key, std::unique_ptr<Texture>>;

    // Makes room for bytes more within the budget by dropping texts not drawn this frame; false
    // when even that is not enough.
    bool makeRoom(std::size_t bytes);
    // Whether a text may be made at all (not empty, not too long, a pixel size within the
    // limits); raises a wrap width below the pixel size to it.
    static bool acceptable(const std::string& utf8, int pixelSize, int& wrapWidth);
    // The key of a text (the wrap width already raised to at least the pixel size) and whether
    // it is of more than one line.
    static Key keyOf(const std::string& fontFile, int pixelSize, const std::string& utf8, int wrapWidth,
                     TextAlign align, bool& multiLine);
    // Opens the font for a text render or measure would make and checks that the text's
    // picture stays within the limits (see render); null when it does not, or no font opens.
    static TTF_Font* openWithin(const std::string& fontFile, int pixelSize, const std::string& utf8,
                                        int wrapWidth, bool multiLine);
    // Sets the font's alignment of wrapped lines.
    static void align(TTF_Font* font, TextAlign align);
    Entries::iterator erase(Entries::iterator it);

    Entries entries_;
    uint64_t frame_ = 0;
    std::size_t bytes_ = 0;
};

} // namespace engine
