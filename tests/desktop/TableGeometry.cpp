/*
 * Rebuilds the table's layout from the game's own scene file for the window's current shape and
 * turns card places into window pixels; cardPixel does this anew on each call, so it follows a
 * resize.
 */
#include "desktop/TableGeometry.h"

#include "control/GameScene.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/Widget.h"
#include "model/Deck.h"
#include "model/STable.h"

#include <cmath>

namespace desktoptest {

SLayout tableGeometry(const DesktopGame& game, float* visibleWidth) {
    int w = 0, h = 0;
    game.windowSize(w, h);
    const double exact = static_cast<double>(w) * 1280.0 / h;
    const double nearest = std::round(exact);
    // 516x918 gives about 719.48, so 720; the tolerance stops rounding noise just above a whole
    // number from adding a unit.
    const float width = static_cast<float>(std::fabs(exact - nearest) < 1e-6 ? nearest : std::ceil(exact));
    SLayout layout;
    engine::Widget* root = engine::LayoutLoader::load(GameScene::kLayoutFile);
    // A failed load leaves visibleWidth unwritten.
    if (!root)
        return layout;
    // The pass works from this size, so both precede reading the children's sizes.
    root->setContentSize(engine::Size(width, 1280));
    engine::LayoutPass::apply(root);
    const engine::Node* area = root->childByName("effectsView");
    const engine::Node* top = root->childByName("top");
    if (area && top)
        layout.initLayoutForHand(area->contentSize().width, area->contentSize().height - top->contentSize().height,
                                 false);
    if (visibleWidth)
        *visibleWidth = width;
    return layout;
}

void cardPixel(const DesktopGame& game, const STable& table, int pile, int index, int& x, int& y) {
    const SLayout layout = tableGeometry(game);
    engine::Vec2 at = layout.deckLoc[pile];
    const Deck* deck = table.getDeck(pile);
    // Design y points up, so cards further down a tableau pile subtract their offset; elsewhere
    // index has no effect.
    if (deck->getCardsCount() > 0 && STable::isInTableau(pile))
        at.y -= layout.computeDeckYOffset(*deck, index);
    game.designToPixel(at.x, at.y, x, y);
}

} // namespace desktoptest
