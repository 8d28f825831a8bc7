#pragma once

#include <map>
#include <memory>
#include <string>

struct SDL_Surface;

namespace engine {

class Texture;

// Decodes picture files once and keeps them for drawing, keyed by the resolved file path, so
// that every node showing the same picture shares one texture. Main thread only.
class TextureCache {
public:
    // The one texture cache of the process.
    static TextureCache& instance();

    // The texture of a picture file (a resource name or an absolute path), of the size its
    // header names and decoded when it is first drawn; a key given to addSurface or addPixels
    // finds that picture. Null when the file is missing, is no picture by its header or is
    // larger than the maximum size; a picture whose data turns out damaged draws nothing. The
    // cache keeps ownership.
    Texture* load(const std::string& name);

    // The largest texture side assumed until the renderer says what it can hold.
    static constexpr int kDefaultMaximumSize = 16384;

    // The largest texture the renderer can hold (0 for unknown: the default). Pictures larger
    // than this are refused by load, addSurface and addPixels.
    void setMaximumSize(int width, int height);

    // Adds a picture made at run time under a key of the caller's choosing (replacing any
    // texture under that key) and returns it; the cache takes ownership of the surface. Null
    // when surface is null or larger than the maximum size (the surface is then freed).
    Texture* addSurface(const std::string& key, SDL_Surface* surface);

    // Adds a picture made at run time from 32-bit RGBA pixels (row by row, top row first).
    Texture* addPixels(const std::string& key, int width, int height, const unsigned char* rgba);

    // The texture cached under a key, or null.
    Texture* find(const std::string& key) const;

    // Drops one texture, which no node shows any more (a node still holding it must not draw
    // it afterwards): the screen is not drawn again for it.
    void remove(const std::string& key);

    // Drops the texture of a picture file named as load() was given it (a resource name or a
    // path); nothing when none is cached. Nodes still holding it must not draw it afterwards.
    void release(const std::string& name);

    // Drops the GPU copies of all textures (when the renderer is destroyed).
    void releaseGpuCopies();

    // Drops every texture.
    void clear();

    // Number of cached textures.
    size_t size() const { return textures_.size(); }

private:
    TextureCache() = default;
    bool fits(int width, int height) const;

    int maxWidth_ = kDefaultMaximumSize;
    int maxHeight_ = kDefaultMaximumSize;
    std::map<std::string, std::unique_ptr<Texture>> textures_;
};

} // namespace engine
