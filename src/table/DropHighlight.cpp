/*
 * Draws one outline on the effects view and keeps the node for reuse: show clears it and draws it
 * again when the framed pile changes. The node is created when a pile is first framed, and the
 * reference taken then is given back in the destructor.
 */
#include "table/DropHighlight.h"

#include "engine/nodes/DrawNode.h"
#include "model/STable.h"
#include "table/SLayout.h"
#include "table/TableState.h"

#include <vector>

using engine::Vec2;

namespace {

// The frame's colour and width, and how far it stands off the card's edge.
const engine::RgbaF kFrameGold{1.0f, 0.84f, 0.4f, 1.0f};
constexpr float kFrameWidth = 5.0f;
constexpr float kFrameMargin = 4.0f;

} // namespace

DropHighlight::~DropHighlight() {
    if (node) {
        node->removeFromParent();
        node->release();
    }
}

void DropHighlight::show(TableState& state, int deckIndex) {
    STable* table = state.table();
    // A drag asks for the mark at each step, so a pile that is already framed costs no redrawing.
    if (deckIndex == pile && (deckIndex < 0 || node))
        return;
    // Reset before the checks below, so a call that cannot draw leaves no pile recorded and the
    // next one tries again.
    pile = -1;
    if (node)
        node->clear();
    if (deckIndex < 0 || !table || !state.layout || !STable::isPile(deckIndex) || !state.effectsView)
        return;
    if (!node) {
        node = engine::DrawNode::create();
        if (!node)
            return;
        // This reference keeps the drawing alive while removeFromParent takes it off its old view.
        node->retain();
    }
    if (node->parent() != state.effectsView) {
        node->removeFromParent();
        state.effectsView->addChild(node, kZOrder);
    }
    const SLayout& layout = *state.layout;
    Vec2 centre = layout.deckLoc[deckIndex];
    // On a column, the run's lowest card lands one step below the column's top card.
    if (STable::isInTableau(deckIndex))
        centre.y -= layout.computeDeckYOffset(*table->getDeck(deckIndex), -1);
    const float halfW = layout.cardWidth / 2.0f + kFrameMargin;
    const float halfH = layout.cardHeight / 2.0f + kFrameMargin;
    const std::vector<Vec2> frame = {centre + Vec2(-halfW, -halfH), centre + Vec2(halfW, -halfH),
                                     centre + Vec2(halfW, halfH), centre + Vec2(-halfW, halfH)};
    node->setLineWidth(kFrameWidth);
    node->addPolygonOutline(frame, kFrameGold);
    pile = deckIndex;
}
