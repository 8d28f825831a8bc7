#include "engine/render/SceneDrawer.h"

#include "engine/math/Rect.h"
#include "engine/render/ClipArea.h"
#include "engine/render/NodePicture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Node.h"


namespace engine {

namespace {

int g_nodeCount = 0;
// The part of the design area being drawn again, or null while the whole frame is.
const Rect* g_area = nullptr;
// While a node's picture is made: the map from the world to the place the node is drawn at
// in its picture, for the clip areas below it (which clip in world space).
AffineTransform g_worldToPicture;
// The last node in drawing order whose own drawing hides the whole area being drawn, or null:
// what comes before it in the frame is not painted.
const Node* g_cover = nullptr;

void visit(Renderer& renderer, Node* node, const AffineTransform& parentToWorld);

// The solid-colour layer is drawn here, so the scene graph itself needs no renderer.
void drawColorLayer(Renderer& renderer, const ColorLayer& layer, const AffineTransform& toWorld) {
    const Rgba8 c = layer.displayedFillColor();
    if (c.a == 0)
        return;
    renderer.fillRect(toWorld, layer.contentSize().width, layer.contentSize().height,
                      RgbaF(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
}

// The rectangle of the world that a node placed by toWorld paints opaque; empty when it
// paints nothing opaque or is turned (only an upright rectangle is worth looking for).
Rect opaqueInWorld(const Node& node, const AffineTransform& toWorld) {
    Rect own;
    if (const ColorLayer* layer = dynamic_cast<const ColorLayer*>(&node))
        own = layer->displayedFillColor().a == 255 ? Rect(Vec2(), layer->contentSize()) : Rect();
    else
        own = node.opaqueRect();
    if (own.isEmpty() || toWorld.b != 0.0f || toWorld.c != 0.0f)
        return Rect();
    return toWorld.applyToRect(own);
}

// Walks the tree in drawing order, as visit does, keeping in cover the last node whose own
// drawing hides all of area. Nodes drawn as pictures count as drawing something, never as
// covers, and nothing below a clipping node can be one (its clip may cut the cover).
void findCover(const Node* node, const AffineTransform& parentToWorld, const Rect& area, bool clipped,
               const Node*& cover) {
    if (!node->isVisible())
        return;
    const AffineTransform toWorld = parentToWorld * node->nodeToParentTransform();
    if (node->isDrawnAsPicture())
        return;
    Rect ignored;
    if (const ClipArea* clip = dynamic_cast<const ClipArea*>(node))
        clipped = clipped || clip->clipRectInWorld(ignored);
    const std::vector<Node*>& children = node->childrenInDrawOrder();
    size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
        findCover(children[i], toWorld, area, clipped, cover);
    if (!clipped && opaqueInWorld(*node, toWorld).containsRect(area))
        cover = node;
    for (; i < children.size(); ++i)
        findCover(children[i], toWorld, area, clipped, cover);
}

// Draws a node placed by toWorld and its children, each as it draws itself.
void visitContent(Renderer& renderer, Node* node, const AffineTransform& toWorld) {
    bool clipped = false;
    if (const ClipArea* area = dynamic_cast<const ClipArea*>(node)) {
        Rect r;
        if (area->clipRectInWorld(r)) {
            r = g_worldToPicture.applyToRect(r);
            renderer.pushClip(r.minX(), r.minY(), r.size.width, r.size.height);
            clipped = true;
        }
    }
    const std::vector<Node*>& children = node->childrenInDrawOrder();
    size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
        visit(renderer, children[i], toWorld);
    // From the cover on, what is drawn shows.
    if (node == g_cover)
        renderer.setCovered(false);
    if (!g_area || toWorld.applyToRect(node->drawnRect()).intersects(*g_area)) {
        if (const ColorLayer* layer = dynamic_cast<const ColorLayer*>(node))
            drawColorLayer(renderer, *layer, toWorld);
        node->draw(renderer, toWorld);
    }
    for (; i < children.size(); ++i)
        visit(renderer, children[i], toWorld);
    if (clipped)
        renderer.popClip();
}

// Draws a node drawn as a picture from its picture (made first when out of date); false when
// it has none and must be drawn as it is.
bool visitPicture(Renderer& renderer, Node* node, const AffineTransform& toWorld) {
    if (g_area && !toWorld.applyToRect(NodePicture::subtreeBox(*node)).intersects(*g_area))
        return true;
    NodePicture* picture = NodePicture::of(*node);
    if (!picture)
        return false;
    return picture->draw(renderer, *node, toWorld, [&](const AffineTransform& place) {
        // The picture holds the whole subtree, whatever part of the screen this frame renews.
        const Rect* area = g_area;
        const AffineTransform worldToPicture = g_worldToPicture;
        g_area = nullptr;
        g_worldToPicture = place * toWorld.inverted() * worldToPicture;
        visitContent(renderer, node, place);
        g_area = area;
        g_worldToPicture = worldToPicture;
    });
}

void visit(Renderer& renderer, Node* node, const AffineTransform& parentToWorld) {
    if (!node->isVisible())
        return;
    const AffineTransform toWorld = parentToWorld * node->nodeToParentTransform();
    ++g_nodeCount;
    if (node->isDrawnAsPicture() && visitPicture(renderer, node, toWorld))
        return;
    visitContent(renderer, node, toWorld);
}

} // namespace

void SceneDrawer::drawFrame(Renderer& renderer, Node* root, const RgbaF& clearColor, const Rect* area) {
    if (!area) {
        renderer.beginFrame(clearColor);
        drawTree(renderer, root);
        return;
    }
    // Most of the screen changed: a whole frame costs less than one renewed in parts.
    if (area->size.width * area->size.height > 0.5f * renderer.designWidth() * renderer.designHeight()) {
        drawFrame(renderer, root, clearColor, nullptr);
        return;
    }
    // Widened by two pixels for the soft edges of scaled pictures; the renderer reports
    // whether it kept the rest of the last frame.
    const float margin = 2.0f / renderer.pixelsPerUnit();
    const Rect widened(area->minX() - margin, area->minY() - margin, area->size.width + 2 * margin,
                       area->size.height + 2 * margin);
    const bool kept = renderer.beginFrame(clearColor, &widened);
    g_area = kept ? &widened : nullptr;
    drawTree(renderer, root);
    g_area = nullptr;
}

void SceneDrawer::drawTree(Renderer& renderer, Node* root) {
    g_nodeCount = 0;
    if (!root)
        return;
    // Under a cover (a splash over the whole screen) nothing is painted, but pictures are
    // uploaded and node pictures made as usual, ready for when the cover fades.
    const Rect area = g_area ? *g_area : Rect(0.0f, 0.0f, renderer.designWidth(), renderer.designHeight());
    g_cover = nullptr;
    findCover(root, AffineTransform::identity(), area, false, g_cover);
    renderer.setCovered(g_cover != nullptr);
    visit(renderer, root, AffineTransform::identity());
    if (g_cover)
        renderer.makeWaitingCopy();
    renderer.setCovered(false);
    g_cover = nullptr;
}

int SceneDrawer::lastNodeCount() {
    return g_nodeCount;
}

} // namespace engine
