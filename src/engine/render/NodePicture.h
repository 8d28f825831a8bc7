#pragma once

#include "engine/base/Object.h"
#include "engine/base/Rgb8.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Rect.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Node;
class Renderer;

// The picture of a node drawn as a picture (Node::setDrawnAsPicture): the node and its
// children drawn once into a texture of the renderer, at the renderer's scale, and copied to
// the frame from then on, placed, turned and scaled as the node is.
//
// At rest the picture is exact: it is made on the same pixel grid, to the fraction of a pixel,
// as the node is placed on, so the copy is pixel for pixel what drawing the subtree would
// give. While an action runs on the node or an ancestor (it may be on its way somewhere) a
// picture made on another fraction of a pixel is copied to the nearest pixel; otherwise it is
// made again on the fraction the node stands on, so a node comes to rest exact (the last step
// of its action, in which the action ends, draws it there). Turned, tilted or scaled, the picture is drawn as a
// textured quad. The picture is made again when the subtree changed (Node::pictureVersion),
// the node's displayed colour or opacity, the renderer's scale or the renderer changed, or the
// whole screen was marked changed (a picture replaced in the texture cache). Pictures of nodes
// with one picture key (Node::setPictureKey) on one fraction of a pixel share one texture,
// which goes with the last picture that holds it. Of the nodes that come to rest on another
// fraction in one frame, a few are made again there (kRestingMakesPerFrame); the others are
// copied to the nearest pixel and made in the next frames, so that a frame where many cards
// land stays short. So
// too a node first shown with a key whose texture is there on another fraction: that texture
// stands in until a frame has room to make its own (kFirstShownMakesPerFrame).
class NodePicture : public Object {
public:
    // How many pictures may be made in one frame on screen for nodes that came to rest on
    // another fraction of a pixel: the others are copied to the nearest pixel, from the
    // texture they moved with, until a later frame has room, so that a frame where many cards
    // land (a picture of a card costs about two milliseconds on a large window) stays short.
    static constexpr int kRestingMakesPerFrame = 2;

    // How many may be made in one frame for nodes that show for the first time a key whose
    // texture is there on another fraction (a table of cards dealt anew, which has nothing
    // else to draw in that frame), counting those above; that texture stands in for the others.
    static constexpr int kFirstShownMakesPerFrame = 6;

    // Draws the subtree at place with no picture of this node (the scene drawer's own walk).
    using DrawSubtree = std::function<void(const AffineTransform& place)>;

    // The picture of node, made and kept on first use. Null when it cannot be made.
    static NodePicture* of(Node& node);

    ~NodePicture() override;

    // Draws node, placed by toWorld, from its picture, making the picture first when it is
    // out of date; false when no picture can be made (the caller then draws the subtree).
    bool draw(Renderer& renderer, Node& node, const AffineTransform& toWorld, const DrawSubtree& drawSubtree);

    // The box around what the node and its visible descendants draw, in the node's space.
    static Rect subtreeBox(const Node& node);

    // subtreeBox of the node this is the picture of, kept until the subtree changes (a partial
    // frame asks for it of every picture to find those in its area).
    Rect boxOf(const Node& node);

    // Drops the textures of every picture (when their renderer is destroyed); each is made
    // again on its next draw.
    static void releaseAll();

    // The number of pictures made (drawn into their texture) so far, for tests and benchmarks.
    static uint64_t madeCount();

    // The number of textures the pictures hold now (a shared one counts once), for tests and
    // benchmarks.
    static size_t textureCount();

private:
    NodePicture();
    // Makes the picture: the subtree on the pixel grid of pixelPlace (the node's map to output
    // pixels with the renderer's scale and no turn), into a texture sized to its box.
    bool make(Renderer& renderer, Node& node, const AffineTransform& pixelPlace, const DrawSubtree& drawSubtree);
    // The name of the shared texture for node's picture made on pixelPlace: its picture key
    // with everything else the pixels depend on; empty for a node without a key.
    static std::string sharedName(const Node& node, const Renderer& renderer, const AffineTransform& pixelPlace);
    // That name without the fraction of a pixel it was made on.
    static std::string sharedPrefix(const Node& node, const Renderer& renderer, const AffineTransform& pixelPlace);
    // Takes the shared texture of that name for this picture, when there is one.
    bool takeShared(Node& node, const std::string& name);
    // Takes a shared texture of the prefix on whatever fraction it was made, when there is one.
    bool borrowShared(Node& node, const std::string& prefix);
    // The buffer the texture's pixels are read back into, of its size.
    std::vector<uint32_t>& readBack();
    // Turns the pixels read back, premultiplied (what drawing over transparent leaves), into
    // the straight alpha every picture is blended with, and puts them into the texture.
    bool straightenAlpha();
    // Finds in the pixels read back a rectangle of fully opaque ones around the middle (the
    // inside of a card, within its rounded corners and soft edges); empty when there is none.
    static Renderer::PixelRect opaqueMiddle(const std::vector<uint32_t>& pixels, int width, int height);
    void releaseTexture();

    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    // The texture's pixel (0, 0) is pixel origin + fraction of the node's pixel map with its
    // translation's whole pixels taken away.
    int originX_ = 0;
    int originY_ = 0;
    float fractionX_ = 0.0f;
    float fractionY_ = 0.0f;
    // Texels of the texture that are all fully opaque.
    Renderer::PixelRect opaque_;
    float scaleX_ = 0.0f;
    float scaleY_ = 0.0f;
    // The name of the shared texture held, empty for a texture of its own.
    std::string sharedName_;
    uint64_t version_ = 0;
    uint64_t wholeScreenVersion_ = 0;
    // The subtree's box and the picture version it was found at.
    Rect box_;
    uint64_t boxVersion_ = 0;
    bool boxKnown_ = false;
    Rgb8 color_;
    uint8_t opacity_ = 0;
    bool made_ = false;
    // The texture is another fraction's, standing in until this one's is made.
    bool standIn_ = false;
};

} // namespace engine
