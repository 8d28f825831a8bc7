#pragma once

#include "engine/base/RgbaF.h"

namespace engine {

class Node;
class RectList;
class Renderer;

// Draws a node tree: every visible node with its full node-to-world transform, in drawing
// order (children with a negative z-order before their parent, the rest after it, equal
// z-orders in insertion order), with the clip areas of clipping nodes applied to their
// children.
class SceneDrawer {
public:
    // Draws one frame of the tree under root on the renderer: clears to the colour, draws, and
    // leaves the frame open so that the caller may read it before presenting. With an area
    // (parts of the screen in design units) only those parts of the last frame are drawn
    // again, one after the other, and nodes wholly outside the part drawn are skipped; the
    // renderer keeps the rest.
    static void drawFrame(Renderer& renderer, Node* root, const RgbaF& clearColor, const RectList* area = nullptr);

    // Draws the tree under root without starting a frame.
    static void drawTree(Renderer& renderer, Node* root);

    // Number of nodes drawn by the last drawTree (for tests and benchmarks).
    static int lastNodeCount();

    // Asks the next frame drawn that makes nothing else (no node picture, scaled copy or
    // upload) to make ready what drawing node and its visible children needs first (see
    // Renderer::beginPreparing), node itself visible or not: a panel hidden now whose first
    // frame would otherwise scale its pictures. The node is retained until then; one not in
    // the tree drawn by then is let go of as it is.
    static void prepareAhead(Node* node);

private:
    // Decides whether this frame puts the renderer's kept frame in place of what lies under
    // a node over the whole screen (fading, or a cover on its way to fade), keeps it, or
    // neither (and lets it go).
    static void planKeptFrame(Renderer& renderer, const Node& root);
    // At the end of a covered frame: asks for the next frame when copies were left waiting,
    // or when it may keep what lies under a cover on its way to fade.
    static void askForKeepingUnderCover(Renderer& renderer, bool copiesLeft);
    // Makes ready the nodes asked for by prepareAhead that are in the tree under root.
    static void prepareAsked(Renderer& renderer, const Node& root);
    // A partial frame in which a see-through layer over the whole screen, not there in the
    // last frame, is drawn last (a dialog's backdrop as the dialog opens), and little changed
    // beneath it: on the software renderer, which keeps the last frame, only the changes
    // beneath are drawn again, and the layer with what it holds over all of it. False, with
    // nothing drawn, when the frame is not such a frame.
    // The frame drawFrame draws, before it notes whether the frame ended dimmed.
    static void drawFrameOnce(Renderer& renderer, Node* root, const RgbaF& clearColor, const RectList* area);
    static bool drawUnderNewLayer(Renderer& renderer, Node* root, const RgbaF& clearColor, const RectList& area);
    // Draws the parts of a partial frame one after the other; false, with nothing drawn, when
    // the renderer kept nothing of the last frame.
    static bool drawParts(Renderer& renderer, Node* root, const RgbaF& clearColor, const RectList& parts);
    // drawTree without counting the nodes afresh.
    static void drawTreeCounting(Renderer& renderer, Node* root);
};

} // namespace engine
