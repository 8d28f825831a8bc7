/*
 * Walks the tree once: a child gets its size before its own subtree is visited, and contents are
 * arranged on the way back up.
 */
#include "engine/ui/LayoutPass.h"

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

void layOut(Node* node) {
    for (Node* child : node->childrenInDrawOrder()) {
        if (Widget* w = dynamic_cast<Widget*>(child))
            w->applyFractions();
        layOut(child);
    }
    // Comes after the loop because arranging content needs the children's resolved sizes.
    if (Widget* w = dynamic_cast<Widget*>(node))
        w->layoutContent();
}

} // namespace

void LayoutPass::apply(Node* root) {
    if (root)
        layOut(root);
}

} // namespace engine
