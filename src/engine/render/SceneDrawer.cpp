#include "engine/render/SceneDrawer.h"

#include "engine/math/Rect.h"
#include "engine/math/RectList.h"
#include "engine/render/ClipArea.h"
#include "engine/render/NodePicture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScreenChanges.h"

#include <vector>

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
// A node being faded that hides the whole area at full opacity (a splash fading out), drawn
// after the last cover, or null.
const Node* g_fading = nullptr;
// The node over the whole area under which the renderer's kept frame lies: the fading node,
// else the cover while an action runs on it (a splash that is about to fade), or null. What
// comes before it may be the kept frame.
const Node* g_over = nullptr;
// Whether this frame puts the kept frame in place of what comes before g_over (true), or
// keeps what it draws there when it reaches g_over.
bool g_putKept = false;
bool g_keepAtOver = false;

// What the frame kept under a node over everything shows: the node, the changes outside its
// subtree, whole-screen changes and the output size at the time.
struct KeptUnder {
    const Renderer* renderer = nullptr;
    const Node* over = nullptr;
    uint64_t outside = 0;
    uint64_t wholeChanges = 0;
    int width = 0;
    int height = 0;
    bool operator==(const KeptUnder& o) const {
        return renderer == o.renderer && over == o.over && outside == o.outside &&
               wholeChanges == o.wholeChanges && width == o.width && height == o.height;
    }
};
// What the renderer's kept frame shows (valid when kept is true), what the last frame drawn
// with a node over everything would have kept, whether the last frame made nothing (no node
// picture, no scaled copy, no upload), and the last state under a cover for which a frame
// was asked to keep it.
KeptUnder g_kept;
bool g_hasKept = false;
KeptUnder g_lastFrame;
bool g_lastMadeNothing = false;
KeptUnder g_keepAskedFor;

// The nodes prepareAhead was asked for, each retained.
std::vector<Node*> g_toPrepare;
// A node the walk of the frame passes by with what comes after it (the layer that a frame
// dimming the last one draws after the rest), or null.
const Node* g_stopAt = nullptr;
// Whether the last frame drew a see-through layer over the whole screen last.
bool g_lastEndedDimmed = false;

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
    if (const ColorLayer* layer = node.asColorLayer())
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
               const Node*& cover, const Node*& fading) {
    if (node == g_stopAt)
        return;
    // Nothing wholly outside the area can hide it.
    if (!node->isVisible() || !parentToWorld.applyToRect(node->treeBoxInParent()).intersects(area))
        return;
    const AffineTransform toWorld = parentToWorld * node->nodeToParentTransform();
    if (node->isDrawnAsPicture())
        return;
    Rect ignored;
    if (const ClipArea* clip = node->asClipArea())
        clipped = clipped || clip->clipRectInWorld(ignored);
    const std::vector<Node*>& children = node->childrenInDrawOrder();
    size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
        findCover(children[i], toWorld, area, clipped, cover, fading);
    if (!clipped && opaqueInWorld(*node, toWorld).containsRect(area)) {
        cover = node;
        fading = nullptr;
    } else if (!clipped && node->displayedOpacity() < 255 && toWorld.b == 0.0f && toWorld.c == 0.0f &&
               toWorld.applyToRect(node->opaqueRectUnfaded()).containsRect(area)) {
        fading = node;
    }
    for (; i < children.size(); ++i)
        findCover(children[i], toWorld, area, clipped, cover, fading);
}

// Draws a node placed by toWorld and its children, each as it draws itself.
void visitContent(Renderer& renderer, Node* node, const AffineTransform& toWorld) {
    bool clipped = false;
    if (const ClipArea* area = node->asClipArea()) {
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
    if (node == g_cover && !g_putKept)
        renderer.setCovered(false);
    if (!g_area || toWorld.applyToRect(node->drawnRect()).intersects(*g_area)) {
        if (const ColorLayer* layer = node->asColorLayer())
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
    NodePicture* picture = NodePicture::of(*node);
    if (g_area && !toWorld.applyToRect(picture ? picture->boxOf(*node) : NodePicture::subtreeBox(*node)).intersects(*g_area))
        return true;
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

// The changes to what is drawn before node (which a kept frame under it shows): those of the
// whole tree less those of node's subtree and of everything drawn after it. An ancestor's own
// changes count as before, which at worst keeps a frame again when it need not.
uint64_t changesDrawnBefore(const Node& node) {
    const Node* root = &node;
    uint64_t after = node.treeVersion();
    for (const Node* child = &node; const Node* parent = child->parent(); child = parent) {
        const std::vector<Node*>& siblings = parent->childrenInDrawOrder();
        bool past = false;
        for (const Node* sibling : siblings) {
            if (past)
                after += sibling->treeVersion();
            past = past || sibling == child;
        }
        root = parent;
    }
    return root->treeVersion() - after;
}

// At the node over everything: what comes before it is on the frame, from the kept frame or
// drawn now (and kept when it stood still since the last frame).
void reachOver(Renderer& renderer) {
    if (g_putKept) {
        renderer.setCovered(false);
        renderer.putKeptFrame();
        return;
    }
    if (g_keepAtOver) {
        g_hasKept = renderer.keepFrameSoFar();
        g_kept = g_lastFrame;
    }
}

void visit(Renderer& renderer, Node* node, const AffineTransform& parentToWorld) {
    if (!node->isVisible() || node == g_stopAt)
        return;
    // A subtree wholly outside the part of the screen being drawn again paints nothing there.
    if (g_area && !parentToWorld.applyToRect(node->treeBoxInParent()).intersects(*g_area))
        return;
    const AffineTransform toWorld = parentToWorld * node->nodeToParentTransform();
    ++g_nodeCount;
    if (node == g_over)
        reachOver(renderer);
    if (node->isDrawnAsPicture() && visitPicture(renderer, node, toWorld))
        return;
    visitContent(renderer, node, toWorld);
}

// Draws a node placed by toWorld and its visible children in drawing order while the renderer
// only makes things ready: no clip, no area, no cover matters.
void prepareTree(Renderer& renderer, Node* node, const AffineTransform& toWorld) {
    const std::vector<Node*>& children = node->childrenInDrawOrder();
    size_t i = 0;
    const auto child = [&](Node* c) {
        if (c->isVisible())
            prepareTree(renderer, c, toWorld * c->nodeToParentTransform());
    };
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
        child(children[i]);
    node->draw(renderer, toWorld);
    for (; i < children.size(); ++i)
        child(children[i]);
}

// The node drawn last in the tree under root when it is a see-through layer over all of whole
// (ColorLayer::dimsAllOf) with nothing clipping it, else null; parentToWorld receives the
// place of its parent. Drawn last: the last visible child of the last visible child, and so
// on down, none of them below its parent or drawn as a picture.
Node* layerDrawnLast(Node* root, const Rect& whole, AffineTransform& parentToWorld) {
    Node* node = root;
    AffineTransform toWorld = root->nodeToParentTransform();
    for (;;) {
        Rect clip;
        if (node->isDrawnAsPicture() || (node->asClipArea() && node->asClipArea()->clipRectInWorld(clip)))
            return nullptr;
        const std::vector<Node*>& children = node->childrenInDrawOrder();
        Node* last = nullptr;
        for (auto it = children.rbegin(); it != children.rend() && !last; ++it)
            if ((*it)->isVisible())
                last = *it;
        if (!last || last->localZOrder() < 0)
            return nullptr;
        const AffineTransform lastToWorld = toWorld * last->nodeToParentTransform();
        const ColorLayer* layer = last->asColorLayer();
        if (layer && !last->isDrawnAsPicture() && layer->dimsAllOf(whole, lastToWorld)) {
            parentToWorld = toWorld;
            return last;
        }
        node = last;
        toWorld = lastToWorld;
    }
}

// Whether node is root or lies under it.
bool isUnder(const Node* node, const Node& root) {
    for (; node; node = node->parent())
        if (node == &root)
            return true;
    return false;
}

} // namespace

void SceneDrawer::prepareAhead(Node* node) {
    if (!node)
        return;
    node->retain();
    g_toPrepare.push_back(node);
}

void SceneDrawer::prepareAsked(Renderer& renderer, const Node& root) {
    // In a frame that made nothing else (a card on its way, a clock's tick), so that it does
    // not lengthen one that has work of its own; frames at rest draw nothing, and so wait.
    if (g_toPrepare.empty() || renderer.offscreen() || !renderer.madeNothing())
        return;
    std::vector<Node*> asked;
    asked.swap(g_toPrepare);
    renderer.beginPreparing();
    for (Node* node : asked) {
        if (isUnder(node, root))
            prepareTree(renderer, node, node->nodeToWorldTransform());
    }
    renderer.endPreparing();
    for (Node* node : asked)
        node->release();
}

namespace {

// The parts widened by two pixels for the soft edges of scaled pictures, merged again where
// the widening made them overlap.
RectList widenedParts(const Renderer& renderer, const RectList& parts) {
    const float margin = 2.0f / renderer.pixelsPerUnit();
    RectList widened;
    for (const Rect& part : parts)
        widened.add(Rect(part.minX() - margin, part.minY() - margin, part.size.width + 2 * margin,
                         part.size.height + 2 * margin));
    return widened;
}

} // namespace

bool SceneDrawer::drawParts(Renderer& renderer, Node* root, const RgbaF& clearColor, const RectList& parts) {
    const Rect none;
    if (!renderer.beginFrame(clearColor, parts.empty() ? &none : &parts[0]))
        return false;
    g_nodeCount = 0;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            renderer.beginPart(clearColor, parts[i]);
        g_area = &parts[i];
        drawTreeCounting(renderer, root);
    }
    g_area = nullptr;
    return true;
}

bool SceneDrawer::drawUnderNewLayer(Renderer& renderer, Node* root, const RgbaF& clearColor, const RectList& area) {
    if (!root || g_lastEndedDimmed || !renderer.keepsFrames() || renderer.offscreen())
        return false;
    const Rect whole(0.0f, 0.0f, renderer.designWidth(), renderer.designHeight());
    AffineTransform parentToWorld;
    Node* layer = layerDrawnLast(root, whole, parentToWorld);
    const RectList& beneath = ScreenChanges::areaBeneathLayers();
    if (!layer || !area.bounds().containsRect(beneath.bounds()) ||
        beneath.area() > 0.5f * whole.size.width * whole.size.height)
        return false;
    // The changes beneath first, as a partial frame of their own without the layer.
    g_stopAt = layer;
    const bool kept = drawParts(renderer, root, clearColor, widenedParts(renderer, beneath));
    g_stopAt = nullptr;
    if (!kept) {
        // Nothing of the last frame was kept: all of it is drawn.
        drawTree(renderer, root);
        return true;
    }
    // Then the layer and what it holds over all of the last frame.
    renderer.renewWholeOutput();
    visit(renderer, layer, parentToWorld);
    return true;
}

void SceneDrawer::drawFrame(Renderer& renderer, Node* root, const RgbaF& clearColor, const RectList* area) {
    drawFrameOnce(renderer, root, clearColor, area);
    const Rect whole(0.0f, 0.0f, renderer.designWidth(), renderer.designHeight());
    AffineTransform ignored;
    g_lastEndedDimmed = root && layerDrawnLast(root, whole, ignored) != nullptr;
}

void SceneDrawer::drawFrameOnce(Renderer& renderer, Node* root, const RgbaF& clearColor, const RectList* area) {
    if (area && drawUnderNewLayer(renderer, root, clearColor, *area))
        return;
    // Most of the screen changed: a whole frame costs less than one renewed in parts.
    if (!area || area->area() > 0.5f * renderer.designWidth() * renderer.designHeight()) {
        renderer.beginFrame(clearColor);
        drawTree(renderer, root);
        return;
    }
    // Where the renderer kept nothing of the last frame, all of it is drawn.
    if (!drawParts(renderer, root, clearColor, widenedParts(renderer, *area)))
        drawTree(renderer, root);
}

void SceneDrawer::drawTree(Renderer& renderer, Node* root) {
    g_nodeCount = 0;
    drawTreeCounting(renderer, root);
}

void SceneDrawer::drawTreeCounting(Renderer& renderer, Node* root) {
    if (!root)
        return;
    // Under a cover (a splash over the whole screen) nothing is painted, but pictures are
    // uploaded and node pictures made as usual, ready for when the cover fades.
    const Rect area = g_area ? *g_area : Rect(0.0f, 0.0f, renderer.designWidth(), renderer.designHeight());
    g_cover = nullptr;
    g_fading = nullptr;
    findCover(root, AffineTransform::identity(), area, false, g_cover, g_fading);
    const Node* over = g_fading ? g_fading : g_cover && g_cover->runningActionCount() > 0 ? g_cover : nullptr;
    // In a partial frame only the last whole frame's: a node over all of a part of the screen
    // need not be over all of it.
    g_over = !g_area || over == g_lastFrame.over ? over : nullptr;
    planKeptFrame(renderer, *root);
    // A frame that keeps what lies under a cover paints it first.
    const bool keepUnderCover = g_keepAtOver && g_over == g_cover;
    renderer.setCovered((g_cover != nullptr && !keepUnderCover) || g_putKept);
    visit(renderer, root, AffineTransform::identity());
    if (g_cover) {
        const bool copiesLeft = renderer.makeWaitingCopies();
        askForKeepingUnderCover(renderer, copiesLeft);
    }
    g_lastMadeNothing = renderer.madeNothing();
    renderer.setCovered(false);
    prepareAsked(renderer, *root);
    g_cover = nullptr;
    g_fading = nullptr;
    g_over = nullptr;
    g_putKept = g_keepAtOver = false;
}

void SceneDrawer::askForKeepingUnderCover(Renderer& renderer, bool copiesLeft) {
    // Copies left waiting are made in the next frames, which nothing else may ask for.
    Node* cover = const_cast<Node*>(g_cover);
    if (copiesLeft) {
        cover->noteRedraw();
        return;
    }
    // Under a cover on its way to fade with nothing kept for what lies under it: after a frame
    // that made pictures, one that makes none; after that one, a frame that keeps it (asked
    // once for each state), so that the first frame of the fade only puts it back.
    if (g_over != g_cover || !renderer.keepsFrames() || (g_hasKept && g_kept == g_lastFrame))
        return;
    if (renderer.madeNothing()) {
        if (g_keepAskedFor == g_lastFrame)
            return;
        g_keepAskedFor = g_lastFrame;
        renderer.prepareKeptFrame();
    }
    cover->noteRedraw();
}

void SceneDrawer::planKeptFrame(Renderer& renderer, const Node& root) {
    g_putKept = g_keepAtOver = false;
    // A whole frame with no node over everything lets go of what is kept; a partial frame
    // leaves it as it is (a change under the node over everything shows in the changes
    // counted outside it).
    if (!g_over) {
        if (g_area)
            return;
        if (g_hasKept)
            renderer.dropKeptFrame();
        g_hasKept = false;
        g_lastFrame = KeptUnder();
        return;
    }
    KeptUnder now;
    now.renderer = &renderer;
    now.over = g_over;
    now.outside = changesDrawnBefore(*g_over);
    now.wholeChanges = ScreenChanges::wholeChanges();
    now.width = renderer.pixelWidth();
    now.height = renderer.pixelHeight();
    const bool kept = g_hasKept && g_kept == now;
    // Only a whole frame puts or keeps one.
    if (!g_area && g_over == g_fading) {
        g_putKept = kept;
        // Kept in the first frame of a fade, and then again only once what is under stood
        // still for a frame: while it changes every frame, keeping it would only cost a copy
        // each time.
        g_keepAtOver = !kept && (g_lastFrame == now || g_lastFrame.over != now.over);
    } else if (!g_area) {
        // Under the cover nothing shows: kept once what is under stood still for a frame that
        // made nothing, so this frame has only the painting and the copy to do.
        g_keepAtOver = !kept && g_lastFrame == now && g_lastMadeNothing && renderer.keepsFrames();
    }
    g_lastFrame = now;
}

int SceneDrawer::lastNodeCount() {
    return g_nodeCount;
}

} // namespace engine
