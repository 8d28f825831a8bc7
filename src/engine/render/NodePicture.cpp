#include "engine/render/NodePicture.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScreenChanges.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <set>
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

uint64_t g_made = 0;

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
    if (texture_)
        SDL_DestroyTexture(texture_);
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
    // At rest on another fraction of a pixel: made again there, so that it is exact.
    if (!stale && isUpright &&
        !(sameFraction(fraction(place.tx), fractionX_) && sameFraction(fraction(place.ty), fractionY_)) &&
        !movedByAction(node))
        stale = true;
    if (stale) {
        AffineTransform pixelPlace = upright;
        if (isUpright) {
            pixelPlace.tx = place.tx;
            pixelPlace.ty = place.ty;
        }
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
    renderer.drawPixels(texture_, width_, height_, texelToPixels, RgbaF(1.0f, 1.0f, 1.0f, 1.0f));
    return true;
}

bool NodePicture::make(Renderer& renderer, Node& node, const AffineTransform& pixelPlace,
                       const DrawSubtree& drawSubtree) {
    const Rect box = subtreeBox(node);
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
    made_ = true;
    version_ = node.pictureVersion();
    wholeScreenVersion_ = ScreenChanges::wholeChanges();
    originX_ = originX - static_cast<int>(wholeX);
    originY_ = originY - static_cast<int>(wholeY);
    fractionX_ = pixelPlace.tx - wholeX;
    fractionY_ = pixelPlace.ty - wholeY;
    ++g_made;
    return true;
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
