#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

// A picture ready for drawing: its decoded pixels, and the GPU copy made on first use by a
// renderer. A picture read from a file lets go of its pixels once the GPU copy exists (they
// would only double its memory) and reads the file again if another renderer needs it.
// Textures are owned by the texture cache or the text cache that made them.
class Texture {
public:
    // Takes ownership of a decoded surface; key is the name it was cached under.
    Texture(SDL_Surface* surface, std::string key);

    // A texture of a picture file: the decoded surface of the file at path, which is also its
    // key; the pixels are dropped after the upload.
    static Texture* fromFile(SDL_Surface* surface, const std::string& path);

    // A texture of a picture file of the given size (its header's), decoded only when it is
    // first drawn: a picture that is never shown costs no pixels. A file that then does not
    // decode draws nothing, said once in one line.
    static Texture* fromFileLater(const std::string& path, int width, int height);

    // Makes the pixels of a picture made at run time again (32-bit RGBA rows as
    // TextureCache::addPixels takes them); false when it cannot.
    using PixelMaker = std::function<bool(int& width, int& height, std::vector<unsigned char>& rgba)>;

    // What makes the picture's pixels again (32-bit RGBA rows, of the picture's size) on any
    // thread: a copy of the pixels held, the maker given to dropPixelsAfterUpload, or the
    // decoding of the file; empty when none is there. The pixels it makes are those uploaded.
    PixelMaker pixelSource() const;

    // Whether pixelSource makes the pixels by decoding the picture's file (its key).
    bool madeFromFile() const { return !surface_ && !maker_ && fromFile_ && !undecodable_; }

    // Lets go of the pixels after the upload, as a picture file does, and has maker make them
    // again if another renderer needs them; the pixels made again must be of the same size.
    void dropPixelsAfterUpload(PixelMaker maker);

    // Decodes a picture file through PictureDecoder straight into the one pixel layout of
    // every texture (8-bit R, G, B, A in memory), or takes it from PicturesAhead when it was
    // decoded there; null, with a one-line message on the standard error, when it cannot, or when it is no
    // regular file, is larger than Image::kMaxFileSize or its header claims more than
    // PictureHeader::kMaxPixels.
    static SDL_Surface* decodeFile(const std::string& path);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Width of the picture in pixels.
    int width() const { return width_; }

    // Height of the picture in pixels.
    int height() const { return height_; }

    // The name this texture is cached under (the resolved path for picture files).
    const std::string& key() const { return key_; }

    // The GPU texture for the given renderer, uploaded from the pixels on first use (and again
    // after the renderer changes). Null when the upload fails.
    SDL_Texture* textureFor(SDL_Renderer* renderer);

    // Drops the GPU copy (and the scaled one); the next draw uploads again (from the pixels, or
    // the file read again).
    void releaseGpuCopy();

    // Whether every pixel is opaque (known from the first upload on): drawn at full opacity,
    // the picture is copied without blending, which the software renderer does far faster.
    bool isOpaque() const { return opaque_; }

    // Tells that every pixel is opaque, as whoever made the pixels knows (a background made
    // ready on a worker): the upload then need not look at each one.
    void markOpaque() { knownOpaque_ = true; }

    // What makes the pixels held now again on any thread, as pixelSource does, but without a
    // copy of them made here: the pixels themselves are handed over and outlive the upload
    // that lets go of them (until the last copy of the maker goes). Empty when no pixels of
    // the one layout are held.
    PixelMaker handOverPixels();

    // The part of a picture scaled to width x height pixels that a scaled copy holds: all of
    // it for a picture that fits on the screen; a picture drawn larger than the screen (a
    // band wider than any window, a backdrop made to cover it) keeps the part on screen.
    struct ScaledPart {
        int width = 0;
        int height = 0;
        int x = 0;
        int y = 0;
        int partWidth = 0;
        int partHeight = 0;
        bool operator==(const ScaledPart& o) const {
            return width == o.width && height == o.height && x == o.x && y == o.y && partWidth == o.partWidth &&
                   partHeight == o.partHeight;
        }
    };

    // The number of scaled copies a picture keeps: a picture shown at two sizes at once (the
    // panel of a screen opened over another that shows the same panel) draws both from copies.
    static constexpr int kScaledCopies = 2;

    // The copy of the GPU texture scaled as part says that the renderer keeps for drawing it
    // at that size (see Renderer), or null when it keeps none of that part. Asking for a copy
    // kept counts as its use.
    SDL_Texture* scaledCopy(SDL_Renderer* renderer, const ScaledPart& part);

    // Keeps a scaled copy made by renderer (the texture owns it) beside those kept, in place of
    // the one of the same part or else the one used least recently; a null copy drops them all.
    void keepScaledCopy(SDL_Texture* copy, SDL_Renderer* renderer, const ScaledPart& part);

    // The number of scaled copies kept.
    int scaledCopyCount() const;

    // Keeps a copy scaled ahead for renderer while the picture itself is not uploaded to it
    // (see Renderer::scaleAhead; the texture owns the copy), with whether every pixel of the
    // picture is opaque, as the thread that scaled it found. The whole picture is uploaded
    // only if it is drawn at another size, which lets go of the copy.
    void keepCopyAlone(SDL_Texture* copy, SDL_Renderer* renderer, const ScaledPart& part, bool opaque);

    // Whether the decoded pixels are held (a file texture drops them after its upload).
    bool holdsPixels() const { return surface_ != nullptr; }
    // Whether the picture is uploaded to renderer already (textureFor then costs nothing).
    bool uploadedTo(const SDL_Renderer* renderer) const { return texture_ && owner_ == renderer; }

    // The number of the upload that made its GPU copy, unique among all textures' uploads of
    // the process (0 before the first); a copy made of its pixels names the upload it was
    // made from, and is of no use once another one replaced it.
    uint64_t uploadSerial() const { return uploadSerial_; }

    // The frame number when the texture was last drawn (the text cache evicts by it).
    uint64_t lastUsedFrame() const { return lastUsedFrame_; }

    // Whether the frame it was last drawn in renewed only part of the screen.
    bool lastUsedInPartialFrame() const { return lastUsedInPartial_; }

    // Notes that the picture was drawn scaled to width x height pixels in frame; returns
    // whether the frame before drew it, at none of the sizes it drew it at then (it is being
    // scaled frame by frame, as a panel popping open is, while the same picture resting at
    // another size beside it is not).
    bool noteDrawnSize(int width, int height, uint64_t frame);

    // Records that the texture was drawn in the given frame, which renewed only part of the
    // screen when partialFrame.
    void markUsed(uint64_t frame, bool partialFrame = false) {
        lastUsedFrame_ = frame;
        lastUsedInPartial_ = partialFrame;
    }

private:
    // Whether a surface has no pixel that is not fully opaque.
    static bool isOpaque(SDL_Surface* surface);

    // Lets go of the pixels held: freed here, or left to the makers they were handed to.
    void freeSurface();

    SDL_Surface* surface_ = nullptr;
    // The pixels held when they were handed over (handOverPixels): freed by the last owner.
    std::shared_ptr<SDL_Surface> sharedSurface_;
    bool knownOpaque_ = false;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    bool opaque_ = false;
    // The scaled copies kept, each with the part it holds and the count of the use that last
    // asked for it (the one with the lowest goes first).
    struct ScaledCopy {
        SDL_Texture* copy = nullptr;
        ScaledPart part;
        uint64_t used = 0;
    };
    ScaledCopy scaled_[kScaledCopies];
    uint64_t scaledUses_ = 0;
    std::string key_;
    // The pixels can be read again from the file named by key_.
    bool fromFile_ = false;
    // Or made again by this, when set.
    PixelMaker maker_;
    // The file did not decode when it was needed: it is not tried again.
    bool undecodable_ = false;
    int width_ = 0;
    int height_ = 0;
    uint64_t uploadSerial_ = 0;
    uint64_t lastUsedFrame_ = 0;
    bool lastUsedInPartial_ = false;
    // The sizes drawn at in the last frame that drew the picture, and in the one before it.
    struct DrawnSizes {
        uint64_t frame = 0;
        int count = 0;
        int width[kScaledCopies] = {};
        int height[kScaledCopies] = {};
        bool holds(int w, int h) const;
    };
    DrawnSizes drawn_;
    DrawnSizes drawnBefore_;
};

} // namespace engine
