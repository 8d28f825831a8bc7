#pragma once

#include "engine/math/AffineTransform.h"
#include "engine/math/Rect.h"
#include "engine/render/CopyScaler.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/Texture.h"
#include "engine/base/RgbaF.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Color;
struct SDL_Rect;
struct SDL_Surface;

namespace engine {

// Draws textured quads, coloured triangle meshes and clipped regions through SDL_Renderer.
// Callers work in design units with the origin at the bottom left and y pointing up; the
// renderer maps them onto the pixels of its output (design height onto output height).
//
// A frame that renews only part of the last one is clipped to that part. On OpenGL it is drawn
// on a canvas the renderer keeps (a target texture of the output's size, since the output's
// back buffer is undefined after a present) and copied to the output when it ends; whole
// frames are drawn on the output directly. The software renderer's output keeps its pixels,
// so a partial frame is drawn there and only its part is presented (renewedPixels). Scaled
// pictures on the software renderer are copied from a copy scaled once to the size they are
// drawn at, as SDL's clipped scaled blit samples differently from the unclipped one and would
// leave seams at the edge of a partial frame.
//
// Drawing can be turned into a texture for a while (beginOffscreen), which is how a node
// drawn as a picture is made (NodePicture).
class Renderer {
public:
    // A rectangle of output pixels, y down.
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    // A renderer drawing through an SDL renderer owned by the caller (the display). A software
    // renderer made on a surface of the caller's (not a window's) names it as its output, so
    // that the renderer can blend onto its pixels itself.
    explicit Renderer(SDL_Renderer* sdlRenderer, SDL_Surface* outputSurface = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Sets the size of the design area that fills the output. Defaults to the output size.
    void setDesignSize(float width, float height);

    // Width of the design area.
    float designWidth() const { return designWidth_; }

    // Height of the design area.
    float designHeight() const { return designHeight_; }

    // Output width in pixels.
    int pixelWidth() const { return pixelWidth_; }

    // Output height in pixels.
    int pixelHeight() const { return pixelHeight_; }

    // Pixels per design unit, vertically (the text cache renders glyphs at this scale).
    float pixelsPerUnit() const { return scaleY_; }

    // Reads the output size again (after the window was resized); beginFrame does this too.
    void updateOutputSize();

    // Starts a frame: reads the output size, clears it to a colour and resets the clip stack.
    // With an area (design units), only that part is cleared and drawn, and the rest of the
    // last frame stays; returns whether it does (false: the whole frame was cleared, as when
    // there is no canvas, the output size changed or the last frame was drawn whole).
    bool beginFrame(const RgbaF& clearColor, const Rect* area = nullptr);

    // In a partial frame begun with beginFrame's area: goes on to another part of the screen
    // (design units), which is cleared and drawn from now on, while what was drawn in the
    // parts before stays. Does nothing in a whole frame.
    void beginPart(const RgbaF& clearColor, const Rect& area);

    // Ends a frame, putting the canvas on the output; the display presents it afterwards.
    // Counts frames for cache eviction.
    void endFrame();

    // Draws a whole texture on the quad (0, 0)-(width, height) of a local space placed in the
    // design area by toWorld, modulated by a colour (its alpha is the opacity).
    void drawTexture(Texture& texture, const AffineTransform& toWorld, float width, float height, const RgbaF& modulate);

    // Fills the rectangle (0, 0)-(width, height) of a local space placed by toWorld with a
    // colour.
    void fillRect(const AffineTransform& toWorld, float width, float height, const RgbaF& color);

    // Draws triangles (three vertices each) in a local space placed by toWorld; every vertex
    // colour is modulated by modulate. With a texture, vertices sample it at (u, v).
    void drawMesh(const std::vector<MeshVertex>& triangles, const AffineTransform& toWorld, const RgbaF& modulate,
                  Texture* texture = nullptr);
    // As drawMesh, for count vertices from first.
    void drawMesh(const MeshVertex* first, size_t count, const AffineTransform& toWorld, const RgbaF& modulate,
                  Texture* texture = nullptr);

    // Whether a rectangle of a local space placed by toWorld reaches into the clip area in
    // force (always true without one): a part of a drawing outside it need not be handed on.
    bool reachesClipArea(const AffineTransform& toWorld, const Rect& local) const;

    // Restricts drawing to the intersection of the current clip area and an axis-aligned
    // rectangle of the design area, until the matching popClip.
    void pushClip(float x, float y, float width, float height);
    // While covered, drawing to the frame paints nothing (something opaque drawn later in the
    // frame hides it all); pictures are still uploaded and node pictures still made offscreen,
    // so they are ready when the cover goes. Cleared by beginFrame.
    void setCovered(bool covered) { covered_ = covered; }
    // Makes the copies scaled to the frame that pictures under the cover asked for, when the
    // frame made no node picture and uploaded nothing: the first asked for, and the others
    // after it while they add up to an eighth of the output's pixels; the rest are asked for
    // again in later frames. On the software renderer a large copy (a backdrop scaled to the
    // window costs about a frame's time of its own, a bar across it a good part of one) is
    // scaled on a thread instead (CopyScaler), each taken in the first of these frames after
    // it is ready. Called at the end of a covered frame; returns
    // whether copies were left waiting.
    bool makeWaitingCopies();
    // A scaled copy of at least this many pixels is scaled on a thread, up to this many
    // copies at a time.
    static constexpr long kThreadCopyPixels = 64 * 1024;
    static constexpr int kScalingThreads = 3;
    // Whether the frame so far made no node picture, no scaled copy and no upload, and none
    // waits or was left waiting.
    bool madeNothing() const;
    // Whether what is drawn now goes to the frame under a cover (and so shows nowhere).
    bool paintsUnderCover() const { return covered_ && offscreen_.empty(); }
    // Whether a picture or text not made yet is left out of what is drawn now: the first frame
    // under a cover (the splash at start) shows the cover alone, as early as it can be, and
    // what lies beneath is made in the frames after it, which this asks for.
    bool holdsBackUnderCover();
    // Whether a picture not uploaded yet waits for a later frame, which this asks for: in the
    // first frame under a cover (as holdsBackUnderCover), and under a cover once the frame
    // has uploaded kCoveredUploadPixels (pictures are decoded as they are uploaded, some 20
    // ns a pixel: a table's pictures at once would cost a frame of their own) or made a node
    // picture (which may have decoded the pictures it shows).
    bool uploadWaitsUnderCover(const Texture& texture);
    // Whether the frame uploaded a picture under a cover: node pictures under it then wait
    // for a frame of their own (see uploadWaitsUnderCover).
    bool uploadedUnderCover() const { return uploadedPixels_ > 0; }
    // The pixels of the pictures a frame under a cover uploads, the first one whatever its size.
    static constexpr long kCoveredUploadPixels = 256 * 1024;

    // Restores the clip area in force before the last pushClip.
    void popClip();

    // ----- the first frame's picture, scaled ahead -----
    // Starts scaling on a thread of its own the copy that the software renderer makes to draw
    // a picture not uploaded yet upright over (0, 0)-(width, height) of a local space placed
    // by toWorld, the design size being the one the next frame draws at: the splash's picture
    // scaled to the window costs the first frame more than all else, and is made so while the
    // scene is built. The thread makes the picture's pixels itself (it decodes the file, or
    // takes it decoded ahead by PicturesAhead) and finds whether it is opaque, so the frame
    // that draws the picture so uploads the copy alone, waiting for it if need be; drawn at any
    // other size, it is uploaded whole as usual. One such picture at a time; false when nothing
    // was started (not the software renderer, the picture uploaded or drawn at its own size).
    bool scaleAhead(Texture& texture, const AffineTransform& toWorld, float width, float height);

    // ----- made ready ahead -----
    // Between these two calls nothing is painted, whatever its opacity, but what drawing it
    // needs first is made: pictures are uploaded, and on the software renderer the copies
    // scaled to the size they are drawn at are made when endPreparing is called. So a panel
    // hidden now (the win panel) costs its first frame only the copies. Node pictures and
    // texts are left for when they show.
    void beginPreparing();
    void endPreparing();
    // Whether what is drawn now is only made ready (see beginPreparing).
    bool preparing() const { return preparing_; }

    // ----- the frame under a fading cover -----
    // While something over the whole screen fades and what lies under it stays as it is, that
    // part is drawn once and kept (under a cover about to fade, before the fade begins): each
    // frame of the fade copies it back and draws only the cover over it. Software renderer
    // only (on OpenGL drawing it again costs little), on the frame itself, with no clip area in
    // force.

    // Whether the renderer keeps frames at all (the software renderer).
    bool keepsFrames() const { return sdl_ && software_; }
    // Makes the texture a frame is kept in, at the output's size, ahead of the frame that
    // keeps one (its memory costs a few milliseconds at a large window); false when it cannot.
    bool prepareKeptFrame();
    // Keeps a copy of the frame drawn so far; false when it cannot (then nothing is kept).
    bool keepFrameSoFar();
    // Puts the kept copy on the frame, replacing what it holds; false when none is kept at
    // the output's size.
    bool putKeptFrame();
    // Lets go of the kept copy.
    void dropKeptFrame();

    // Whether a clip area is in force.
    bool clipping() const { return !clips_.empty(); }

    // From now on the partial frame being drawn on the software renderer renews the whole
    // output, over the pixels it holds: its area's clip goes, and the whole output is
    // presented (a see-through layer new over the whole screen dims the last frame).
    void renewWholeOutput();

    // The part of the output the frame being drawn (or the last one ended) renews on the
    // software renderer, which presents only that part; false when the whole output is renewed
    // (always on OpenGL, whose canvas is copied whole).
    bool renewedPixels(PixelRect& rect) const;
    // The parts of the output the partial frame renews on the software renderer, one for each
    // part of the screen it draws (empty when the whole output is renewed).
    const std::vector<PixelRect>& renewedParts() const { return renewedParts_; }

    // ----- drawing into textures -----

    // The map from design units to pixels of the output (y down) in force: with an offscreen
    // target, to that target's pixels.
    AffineTransform designToPixels() const;

    // Whether the renderer can draw into textures.
    bool drawsOffscreen() const;

    // Draws into target from now on, until endOffscreen: a target texture of this renderer
    // (SDL_TEXTUREACCESS_TARGET) whose pixel (0, 0) stands for output pixel (originX, originY).
    // The target is cleared to transparent and no clip area is in force. False (nothing
    // changes) when the renderer cannot draw into it. Calls nest.
    bool beginOffscreen(SDL_Texture* target, int originX, int originY);

    // Returns to the target and clip area in force before the matching beginOffscreen.
    void endOffscreen();

    // Whether drawing goes into a texture (between beginOffscreen and endOffscreen).
    bool offscreen() const { return !offscreen_.empty(); }

    // Draws width x height pixels of a texture of this renderer, its pixel grid placed on the
    // current target by texelToPixels (y down on both), modulated by a colour. opaque, when
    // given, is a rectangle of texels that are all fully opaque: copied pixel for pixel at full
    // colour on the software renderer, they replace what lies under them without blending
    // (which gives the same pixels at a third of the cost), and only the rest is blended.
    void drawPixels(SDL_Texture* texture, int width, int height, const AffineTransform& texelToPixels,
                    const RgbaF& modulate, const PixelRect* opaque = nullptr);

    // Waits until the GPU has carried out everything drawn so far (benchmarks time frames
    // with it); reads back a single pixel to do so.
    void finish() const;

    // Reads the pixels drawn so far in this frame as RGBA, top row first. False on failure.
    bool readPixels(std::vector<unsigned char>& rgba, int& width, int& height) const;

    // Writes the pixels drawn so far in this frame to a PNG file. False on failure.
    bool savePng(const std::string& path) const;

    // The SDL renderer's driver name ("opengl", "software", ...).
    std::string driverName() const;

    // Number of frames ended so far.
    uint64_t frameNumber() const { return frame_; }

    // Number of draw calls issued in the current frame (for benchmarks).
    int drawCalls() const { return drawCalls_; }

    // The underlying SDL renderer.
    SDL_Renderer* sdlRenderer() const { return sdl_; }

private:
    struct Clip {
        int x, y, w, h;
    };
    struct Offscreen {
        SDL_Texture* previousTarget = nullptr;
        std::vector<Clip> clips;
        bool clippedOut = false;
        int originX = 0, originY = 0;
    };
    void applyClip();
    // Copies a texture pixel for pixel with its top left corner at (x, y), its opaque texels
    // without blending and the rest blended (see drawPixels); false, with nothing drawn, when
    // that would not pay (too little of the opaque part lies inside the clip area).
    bool copyOpaquePart(SDL_Texture* texture, int width, int height, int x, int y, const PixelRect& opaque);
    // Whether what is drawn now lands nowhere: clipped away, covered on the frame itself, or
    // only made ready.
    bool paintsNothing() const { return clippedOut_ || paintsUnderCover() || preparing_; }
    AffineTransform toPixels(const AffineTransform& toWorld) const;
    // Copies a texture upright to a whole-pixel rectangle of the current target, through a copy
    // scaled once to that size when the sizes differ (see the class comment); with paint false
    // nothing is painted, and a scaled copy not made yet waits for makeWaitingCopies.
    void copyUpright(Texture& texture, SDL_Texture* gpu, const SDL_FRect& dst, const SDL_Color& color, bool paint);
    // Blends an opaque picture of exactly rect's size with one opacity over the frame on the
    // software renderer (ConstantBlend, the same pixels as SDL's blit at a fraction of its
    // cost); false, with nothing drawn, when it cannot (the picture's pixels are not readable,
    // the formats are not ones it knows).
    bool blendOverFrame(SDL_Texture* picture, const SDL_Rect& rect, uint8_t alpha);
    // Blends a colour with its opacity over a rectangle of the frame on the software renderer
    // (ConstantBlend, the same pixels as SDL's blended fill); false, with nothing drawn, when
    // it cannot.
    bool blendColourOverFrame(const SDL_Rect& rect, const SDL_Color& colour);
    // The frame's pixels (frameSurface) and the part of rect inside them and the clip area;
    // false when there is no frame of a format ConstantBlend knows.
    bool frameArea(const SDL_Rect& rect, SDL_Surface*& frame, SDL_Rect& area) const;
    // The pixels the software renderer draws on (the window's surface), or null.
    SDL_Surface* frameSurface() const;
    // The copy of gpu (texture's) scaled to width x height pixels, made on first use. On the
    // software renderer an opaque picture's copy is kept where its pixels can be read
    // (a streaming texture), for blendOverFrame.
    SDL_Texture* scaledCopy(Texture& texture, SDL_Texture* gpu, const Texture::ScaledPart& part);
    // Whether the copy of texture for part is scaled on the thread (see makeWaitingCopies).
    bool scalesOnThread(const Texture& texture, const Texture::ScaledPart& part) const;
    // Hands the copy of gpu (texture's) for part to a free scaler's thread; false when it is
    // not started (also when the picture's pixels cannot be made again, or its texture is not
    // of their layout).
    bool startScaling(Texture& texture, SDL_Texture* gpu, const Texture::ScaledPart& part);
    // The copy scaler's thread scaled for texture's upload and part, put in a texture whose pixels
    // can be read (as scaledCopy keeps an opaque picture's; drawn, it blends as the target
    // texture scaledCopy keeps for the others) and kept by texture; waits while
    // the thread still scales it. Null when the thread holds no such copy or it failed.
    SDL_Texture* takeScaled(CopyScaler& scaler, Texture& texture, SDL_Texture* gpu, const Texture::ScaledPart& part);
    // Puts scaled pixels (part.partWidth x part.partHeight in format, rows of partWidth
    // pixels) in a texture whose pixels can be read (see scaledCopy); null when it cannot.
    SDL_Texture* readableCopy(const std::vector<uint32_t>& scaled, uint32_t format, const Texture::ScaledPart& part);
    // The whole output pixels a picture drawn upright over (0, 0)-(width, height) placed by
    // toWorld covers, as SDL's software renderer takes them; false when it is not upright.
    bool uprightRect(const AffineTransform& toWorld, float width, float height, SDL_Rect& rect) const;
    // The part of a picture scaled to rect that its scaled copy holds (the part on the
    // output); false when none of it lies there.
    bool scaledPartFor(const SDL_Rect& rect, Texture::ScaledPart& part) const;
    // Whether texture, not uploaded, is drawn over that rectangle from a copy alone: the one
    // it keeps, or the one scaled ahead for it, taken now (see scaleAhead).
    bool drawsFromCopyAlone(Texture& texture, const AffineTransform& toWorld, float width, float height);
    // The scaler that holds the copy of that upload and part, or null.
    CopyScaler* scalerHolding(uint64_t upload, const Texture::ScaledPart& part) const;
    // A scaler that holds no copy, or null.
    CopyScaler* freeScaler() const;

    // Draws texture stretched over the rectangle (0, 0) to (width, height) under m as two
    // triangles tinted by color; its top row lies at y = 0 when topRowAtZero, else at y = height.
    void drawQuad(SDL_Texture* texture, const AffineTransform& m, float width, float height, const SDL_Color& color,
                  bool topRowAtZero);
    // Makes sure the canvas has the output's size (none on the software renderer).
    void prepareCanvas();

    SDL_Renderer* sdl_;
    SDL_Surface* outputSurface_ = nullptr;
    SDL_Texture* canvas_ = nullptr;
    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
    bool onCanvas_ = false;
    bool software_ = true;
    // Whether the canvas holds the last frame drawn.
    bool canvasHolds_ = false;
    // Whether the frame being drawn redraws only a part of the screen.
    bool partialFrame_ = false;
    // Whether the software renderer's output holds the last frame, at its size.
    bool outputHolds_ = false;
    // The part of the output a partial frame on the software renderer renews.
    bool renewsPart_ = false;
    PixelRect renewed_;
    std::vector<PixelRect> renewedParts_;
    std::vector<Offscreen> offscreen_;
    // The output pixel that pixel (0, 0) of the offscreen target stands for.
    int originX_ = 0;
    int originY_ = 0;
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
    std::vector<Clip> clips_;
    float designWidth_ = 0.0f;
    float designHeight_ = 0.0f;
    bool designSet_ = false;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    bool clippedOut_ = false;
    bool covered_ = false;
    bool preparing_ = false;
    // The waiting copies asked for before preparing began.
    size_t copiesBeforePreparing_ = 0;
    // A copy scaled to the frame asked for under the cover, and the node pictures made before
    // this frame.
    struct WaitingCopy {
        Texture* texture;
        SDL_Texture* gpu;
        Texture::ScaledPart part;
    };
    std::vector<WaitingCopy> waitingCopies_;
    std::vector<std::unique_ptr<CopyScaler>> scalers_;
    // The copy scaled ahead (see scaleAhead), and the picture it is for (compared, never
    // followed: the picture may have gone by the time it is drawn) under its key.
    CopyScaler aheadScaler_;
    const Texture* aheadFor_ = nullptr;
    std::string aheadKey_;
    // The pixels of large pictures uploaded under the cover in this frame, taken before the
    // upload let go of them (see drawTexture).
    std::map<const Texture*, Texture::PixelMaker> sourcesBeforeUpload_;
    // The scaled copies made in this frame, and whether some asked for were left waiting.
    int copiesMade_ = 0;
    bool copiesLeft_ = false;
    // The pixels of the pictures uploaded in this frame, and whether some were left for later.
    long uploadedPixels_ = 0;
    bool uploadsLeft_ = false;
    // The frame under a fading cover, kept (see keepFrameSoFar), and its size.
    SDL_Texture* keptFrame_ = nullptr;
    int keptWidth_ = 0;
    int keptHeight_ = 0;
    uint64_t picturesMadeBefore_ = 0;
    uint64_t frame_ = 0;
    int drawCalls_ = 0;
};

} // namespace engine
