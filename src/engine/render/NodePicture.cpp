#include "engine/render/NodePicture.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScreenChanges.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace engine {

namespace {

// The largest side of a picture; a larger subtree is drawn as it is.
constexpr int kMaxSide = 4096;
// Pixels around the subtree's box, for the soft edges of scaled pictures and outlines.
constexpr int kMargin = 2;
// Differences below these count as none: the maps come from float products.
constexpr float kLinearTolerance = 1e-4f;
constexpr float kPixelTolerance = 1.0f / 256.0f;

std::set<NodePicture*>& livePictures() {
    static std::set<NodePicture*> pictures;
    return pictures;
}

// How many pictures may be made in one frame under a cover (where a frame paints little else)
// for nodes not shown yet.
constexpr int kCoveredMakesPerFrame = 6;

// A texture that the pictures of one key on one fraction of a pixel share.
struct SharedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
    float fractionX = 0.0f;
    float fractionY = 0.0f;
    Renderer::PixelRect opaque;
    int holders = 0;
};

std::map<std::string, SharedTexture>& sharedTextures() {
    static std::map<std::string, SharedTexture> textures;
    return textures;
}

uint64_t g_made = 0;
uint64_t g_restingFrame = 0;
int g_restingMakes = 0;

// Whether one more of those pictures may be made in the frame being drawn, of at most limit.
bool roomToMake(uint64_t frame, int limit) {
    if (frame != g_restingFrame) {
        g_restingFrame = frame;
        g_restingMakes = 0;
    }
    if (g_restingMakes >= limit)
        return false;
    ++g_restingMakes;
    return true;
}

// The pictures a frame may make of those that wait their turn: under a cover, where the frame
// paints nothing else, kCoveredMakesPerFrame; on screen, limit.
int makesAllowed(const Renderer& renderer, int limit) {
    return renderer.paintsUnderCover() ? kCoveredMakesPerFrame : limit;
}

bool near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

bool sameLinear(const AffineTransform& m, const AffineTransform& n) {
    return near(m.a, n.a, kLinearTolerance) && near(m.b, n.b, kLinearTolerance) && near(m.c, n.c, kLinearTolerance) &&
           near(m.d, n.d, kLinearTolerance);
}

// Whether an action runs on the node or an ancestor: the node may be on its way somewhere.
bool movedByAction(const Node& node) {
    for (const Node* n = &node; n; n = n->parent())
        if (n->runningActionCount() > 0)
            return true;
    return false;
}

float fraction(float v) {
    return v - std::floor(v);
}

// Whether a fraction of a pixel is the same as another, 0.999... and 0 included.
bool sameFraction(float f, float g) {
    const float d = std::fabs(f - g);
    return d <= kPixelTolerance || d >= 1.0f - kPixelTolerance;
}

} // namespace

NodePicture::NodePicture() {
    livePictures().insert(this);
}

NodePicture::~NodePicture() {
    livePictures().erase(this);
    releaseTexture();
}

NodePicture* NodePicture::of(Node& node) {
    if (NodePicture* kept = dynamic_cast<NodePicture*>(node.pictureState()))
        return kept;
    NodePicture* picture = new (std::nothrow) NodePicture;
    if (!picture)
        return nullptr;
    node.setPictureState(picture);
    picture->release();
    return picture;
}

void NodePicture::releaseTexture() {
    if (!sharedName_.empty()) {
        const auto shared = sharedTextures().find(sharedName_);
        if (shared != sharedTextures().end() && --shared->second.holders <= 0) {
            SDL_DestroyTexture(shared->second.texture);
            sharedTextures().erase(shared);
        }
        sharedName_.clear();
    } else if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = nullptr;
    owner_ = nullptr;
    made_ = false;
}

void NodePicture::releaseAll() {
    for (NodePicture* picture : livePictures())
        picture->releaseTexture();
}

uint64_t NodePicture::madeCount() {
    return g_made;
}

size_t NodePicture::textureCount() {
    size_t count = sharedTextures().size();
    for (const NodePicture* picture : livePictures())
        count += picture->texture_ && picture->sharedName_.empty() ? 1 : 0;
    return count;
}

std::string NodePicture::sharedPrefix(const Node& node, const Renderer& renderer, const AffineTransform& pixelPlace) {
    if (node.pictureKey().empty())
        return std::string();
    const Rgb8 color = node.displayedColor();
    char look[160];
    std::snprintf(look, sizeof look, "|%p|%.5f|%.5f|%u|%u|%u|%u|%llu|", static_cast<const void*>(renderer.sdlRenderer()),
                  pixelPlace.a, pixelPlace.d, unsigned(color.r), unsigned(color.g), unsigned(color.b),
                  unsigned(node.displayedOpacity()), static_cast<unsigned long long>(ScreenChanges::wholeChanges()));
    return node.pictureKey() + look;
}

std::string NodePicture::sharedName(const Node& node, const Renderer& renderer, const AffineTransform& pixelPlace) {
    const std::string prefix = sharedPrefix(node, renderer, pixelPlace);
    if (prefix.empty())
        return prefix;
    const auto quantised = [](float v) { return static_cast<long>(std::lround((v - std::floor(v)) * 256.0f)) % 256; };
    char fractions[48];
    std::snprintf(fractions, sizeof fractions, "%ld|%ld", quantised(pixelPlace.tx), quantised(pixelPlace.ty));
    return prefix + fractions;
}

bool NodePicture::borrowShared(Node& node, const std::string& prefix) {
    const auto shared = sharedTextures().lower_bound(prefix);
    if (shared == sharedTextures().end() || shared->first.compare(0, prefix.size(), prefix) != 0)
        return false;
    return takeShared(node, shared->first);
}

bool NodePicture::takeShared(Node& node, const std::string& name) {
    const auto shared = sharedTextures().find(name);
    if (shared == sharedTextures().end())
        return false;
    if (sharedName_ != name) {
        releaseTexture();
        ++shared->second.holders;
        sharedName_ = name;
    }
    const SharedTexture& t = shared->second;
    texture_ = t.texture;
    width_ = t.width;
    height_ = t.height;
    originX_ = t.originX;
    originY_ = t.originY;
    fractionX_ = t.fractionX;
    fractionY_ = t.fractionY;
    opaque_ = t.opaque;
    made_ = true;
    standIn_ = false;
    version_ = node.pictureVersion();
    wholeScreenVersion_ = ScreenChanges::wholeChanges();
    return true;
}

Rect NodePicture::subtreeBox(const Node& node) {
    Rect box = node.drawnRect();
    bool any = !box.isEmpty();
    for (const Node* child : node.children()) {
        if (!child->isVisible())
            continue;
        const Rect inner = subtreeBox(*child);
        if (inner.isEmpty())
            continue;
        const Rect placed = child->nodeToParentTransform().applyToRect(inner);
        box = any ? box.unionWith(placed) : placed;
        any = true;
    }
    return any ? box : Rect();
}

Rect NodePicture::boxOf(const Node& node) {
    // Every change inside the subtree, a child's placement included, moves the node's picture
    // version; the node's own placement is outside its own space.
    if (!boxKnown_ || boxVersion_ != node.pictureVersion()) {
        box_ = subtreeBox(node);
        boxVersion_ = node.pictureVersion();
        boxKnown_ = true;
    }
    return box_;
}

bool NodePicture::draw(Renderer& renderer, Node& node, const AffineTransform& toWorld,
                       const DrawSubtree& drawSubtree) {
    if (!renderer.drawsOffscreen())
        return false;
    const AffineTransform view = renderer.designToPixels();
    const AffineTransform place = view * toWorld;
    // The node at the renderer's scale with no turn: how the picture is made.
    AffineTransform upright;
    upright.a = view.a;
    upright.d = view.d;
    const bool isUpright = sameLinear(place, upright);

    const uint8_t opacity = node.displayedOpacity();
    const Rgb8 color = node.displayedColor();
    bool stale = !made_ || owner_ != renderer.sdlRenderer() || version_ != node.pictureVersion() ||
                 wholeScreenVersion_ != ScreenChanges::wholeChanges() || scaleX_ != view.a || scaleY_ != view.d ||
                 opacity_ != opacity || !(color_ == color);
    AffineTransform pixelPlace = upright;
    if (isUpright) {
        pixelPlace.tx = place.tx;
        pixelPlace.ty = place.ty;
    }
    // At rest on another fraction of a pixel: made again there, so that it is exact, in this
    // frame when it has room (or a shared texture is there already), else in a later one.
    const bool onItsFraction =
        sameFraction(fraction(place.tx), fractionX_) && sameFraction(fraction(place.ty), fractionY_);
    if (!stale && isUpright && !onItsFraction) {
        if (!movedByAction(node)) {
            const std::string name = sharedName(node, renderer, pixelPlace);
            stale = (!name.empty() && sharedTextures().count(name) > 0) ||
                    roomToMake(renderer.frameNumber(), makesAllowed(renderer, kRestingMakesPerFrame));
            if (!stale)
                node.noteRedraw();
        } else if (standIn_) {
            // A stand-in is drawn again until it rests, whatever else the frames renew.
            node.noteRedraw();
        }
    }
    // The first picture of a node of a key whose texture is there on another fraction: that
    // one stands in, to the nearest pixel, when this frame has no room to make it.
    if (stale && !made_) {
        const std::string name = sharedName(node, renderer, pixelPlace);
        if (!name.empty() && sharedTextures().count(name) == 0 &&
            !roomToMake(renderer.frameNumber(), makesAllowed(renderer, kFirstShownMakesPerFrame)) &&
            borrowShared(node, sharedPrefix(node, renderer, pixelPlace))) {
            standIn_ = true;
            owner_ = renderer.sdlRenderer();
            stale = false;
            scaleX_ = view.a;
            scaleY_ = view.d;
            opacity_ = opacity;
            color_ = color;
            node.noteRedraw();
        }
    }
    // Under a cover nothing of the node shows: its picture waits for a frame with room, so
    // that a table dealt under the splash makes its pictures a few a frame while it stands,
    // in frames that upload no picture.
    if (stale && renderer.paintsUnderCover() &&
        (renderer.holdsBackUnderCover() || renderer.uploadedUnderCover() ||
         !roomToMake(renderer.frameNumber(), kCoveredMakesPerFrame))) {
        node.noteRedraw();
        return true;
    }
    if (stale) {
        if (!make(renderer, node, pixelPlace, drawSubtree))
            return false;
        scaleX_ = view.a;
        scaleY_ = view.d;
        opacity_ = opacity;
        color_ = color;
    }

    // Texel (0, 0) stands for pixel (origin + whole part) of the map it was made with.
    AffineTransform made = upright;
    made.tx = fractionX_;
    made.ty = fractionY_;
    AffineTransform texelToPixels = place * made.inverted() * AffineTransform::translation(
                                                                  static_cast<float>(originX_), static_cast<float>(originY_));
    if (sameLinear(texelToPixels, AffineTransform::identity())) {
        texelToPixels.a = texelToPixels.d = 1.0f;
        texelToPixels.b = texelToPixels.c = 0.0f;
        // Moving: to the nearest pixel until it stops.
        texelToPixels.tx = std::round(texelToPixels.tx);
        texelToPixels.ty = std::round(texelToPixels.ty);
    }
    renderer.drawPixels(texture_, width_, height_, texelToPixels, RgbaF(1.0f, 1.0f, 1.0f, 1.0f), &opaque_);
    return true;
}

bool NodePicture::make(Renderer& renderer, Node& node, const AffineTransform& pixelPlace,
                       const DrawSubtree& drawSubtree) {
    const Rect box = boxOf(node);
    if (box.isEmpty())
        return false;
    // The box on the pixel grid, y down.
    const Rect pixels = pixelPlace.applyToRect(box);
    if (!std::isfinite(pixels.minX()) || !std::isfinite(pixels.minY()) || !std::isfinite(pixels.maxX()) ||
        !std::isfinite(pixels.maxY()))
        return false;
    const float wholeX = std::floor(pixelPlace.tx), wholeY = std::floor(pixelPlace.ty);
    const double left = std::floor(pixels.minX()) - kMargin, top = std::floor(pixels.minY()) - kMargin;
    const double width = std::ceil(pixels.maxX()) + kMargin - left, height = std::ceil(pixels.maxY()) + kMargin - top;
    if (width > kMaxSide || height > kMaxSide || width <= 0 || height <= 0)
        return false;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    SDL_Renderer* sdl = renderer.sdlRenderer();
    // Nodes of one key on this fraction of a pixel draw the same: the texture one of them made.
    const std::string name = sharedName(node, renderer, pixelPlace);
    if (!name.empty() && takeShared(node, name)) {
        owner_ = sdl;
        return true;
    }
    // A shared texture is never drawn over: this picture gets one of its own.
    if (!sharedName_.empty())
        releaseTexture();
    if (!texture_ || owner_ != sdl || w != width_ || h != height_) {
        releaseTexture();
        texture_ = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!texture_)
            return false;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        owner_ = sdl;
        width_ = w;
        height_ = h;
    }
    const int originX = static_cast<int>(left), originY = static_cast<int>(top);
    // The place in design units whose pixels are pixelPlace.
    const AffineTransform place = renderer.designToPixels().inverted() * pixelPlace;
    if (!renderer.beginOffscreen(texture_, originX, originY))
        return false;
    drawSubtree(place);
    const bool read = SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, readBack().data(), w * 4) == 0;
    renderer.endOffscreen();
    if (!read || !straightenAlpha())
        return false;
    opaque_ = opaqueMiddle(readBack(), w, h);
    made_ = true;
    standIn_ = false;
    version_ = node.pictureVersion();
    wholeScreenVersion_ = ScreenChanges::wholeChanges();
    originX_ = originX - static_cast<int>(wholeX);
    originY_ = originY - static_cast<int>(wholeY);
    fractionX_ = pixelPlace.tx - wholeX;
    fractionY_ = pixelPlace.ty - wholeY;
    ++g_made;
    if (!name.empty()) {
        SharedTexture& shared = sharedTextures()[name];
        shared = SharedTexture{texture_, width_, height_, originX_, originY_, fractionX_, fractionY_, opaque_, 1};
        sharedName_ = name;
    }
    return true;
}

Renderer::PixelRect NodePicture::opaqueMiddle(const std::vector<uint32_t>& pixels, int width, int height) {
    const auto opaque = [&](int x, int y) { return (pixels[static_cast<size_t>(y) * width + x] >> 24) == 255; };
    const int midX = width / 2, midY = height / 2;
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height || !opaque(midX, midY))
        return Renderer::PixelRect{};
    // As wide as the middle row is opaque, then as high as every row is opaque across that.
    int left = midX, right = midX + 1;
    while (left > 0 && opaque(left - 1, midY))
        --left;
    while (right < width && opaque(right, midY))
        ++right;
    const auto rowOpaque = [&](int y) {
        for (int x = left; x < right; ++x)
            if (!opaque(x, y))
                return false;
        return true;
    };
    int top = midY, bottom = midY + 1;
    while (top > 0 && rowOpaque(top - 1))
        --top;
    while (bottom < height && rowOpaque(bottom))
        ++bottom;
    return Renderer::PixelRect{left, top, right - left, bottom - top};
}

std::vector<uint32_t>& NodePicture::readBack() {
    // One buffer for every picture: pictures are made one at a time, on the main thread.
    static std::vector<uint32_t> pixels;
    pixels.resize(static_cast<size_t>(width_) * height_);
    return pixels;
}

bool NodePicture::straightenAlpha() {
    std::vector<uint32_t>& pixels = readBack();
    for (Uint32& p : pixels) {
        const Uint32 a = p >> 24;
        if (a == 255)
            continue;
        if (a == 0) {
            p = 0;
            continue;
        }
        Uint32 rgb[3] = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
        for (Uint32& c : rgb)
            c = std::min<Uint32>(255, (c * 255 + a / 2) / a);
        p = (a << 24) | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
    }
    return SDL_UpdateTexture(texture_, nullptr, pixels.data(), width_ * 4) == 0;
}

} // namespace engine
