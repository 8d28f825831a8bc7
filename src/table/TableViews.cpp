/*
 * Builds the stock spot and the card views under effectsView, and later redraws, resizes or
 * re-places them. Each card gets a face and a back layer drawn ahead of time, and its view is
 * stored in the shared TableState by card value. Final positions are left to the mover, so without
 * a mover the cards stay at the stock. After a layout change the wanted size is compared with the
 * nodes' own, and drawing is repeated only where it differs. Taps on the stock spot return here
 * and become moves handed to the mover.
 */
#include "table/TableViews.h"

#include "engine/nodes/DrawNode.h"
#include "engine/ui/ImageWidget.h"
#include "model/Deck.h"
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"
#include "model/STable.h"
#include "storage/CustomConfig.h"
#include "table/CardView.h"
#include "table/Mover.h"
#include "table/SLayout.h"
#include "table/TableHost.h"
#include "table/TableState.h"

#include <algorithm>
#include <cstdio>
#include <string>

using engine::DrawNode;
using engine::Size;
using engine::Vec2;

namespace {

// The name of the stock spot's outline.
constexpr const char* kStockOutline = "outline";
// The card value drawn on every back layer (any card: a closed one-card deck shows the back).
constexpr int kBackPlaceholder = 26;

} // namespace

TableViews::TableViews(TableState& s) : state(s) {}

TableRenderer TableViews::renderer() const {
    return TableRenderer(state.layout);
}

// The casts drop the fraction: a card 100.7 wide gives 102, and so does one 100.2 wide, which
// fitCardSize then takes for the same size. The layout must be set, as it is read unchecked.
Size TableViews::layerSize() const {
    return Size(static_cast<float>(static_cast<int>(state.layout->cardWidth + 2)),
                static_cast<float>(static_cast<int>(state.layout->cardHeight + 2)));
}

DrawNode* TableViews::createLayer(const char* name) const {
    DrawNode* layer = DrawNode::create();
    if (!layer)
        return nullptr;
    const Size size = layerSize();
    layer->setName(name);
    // A card's side is drawn once into a picture of its own, which every frame copies.
    layer->setDrawnAsPicture(true);
    layer->setLineWidth(2.0f);
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->setContentSize(size);
    layer->setPosition(size.width / 2, size.height / 2);
    return layer;
}

// A redraw needs both calls: child pictures are nodes of their own, apart from the layer's
// strokes, and what stayed behind would show along with the new drawing.
void TableViews::empty(DrawNode* layer) {
    layer->removeAllChildren();
    layer->clear();
}

void TableViews::drawFace(CardView* view, DrawNode* layer) {
    empty(layer);
    Deck deck(std::vector<Card>{view->getCard()});
    // The one open card makes the renderer draw a face; drawBack leaves this count alone and so
    // gets the back.
    deck.setOpenCardsCount(1);
    renderer().drawDeckCompact(deck, Vec2(0, 0), layer);
}

void TableViews::drawBack(DrawNode* layer) {
    empty(layer);
    Deck deck(std::vector<Card>{Card(static_cast<CardEnum>(kBackPlaceholder))});
    renderer().drawDeckCompact(deck, Vec2(0, 0), layer);
    // Every back of the deck is the same: backs resting on the same fraction of a pixel share
    // one texture.
    layer->setPictureKey(backPictureKey());
}

// The key must name whatever changes the look of a back, or layers would share a stale texture. A
// 100 by 140 card with radii of 6 ends in " 100.000x140.000 r6.000x6.000".
std::string TableViews::backPictureKey() const {
    if (!state.layout)
        return std::string();
    char size[96];
    std::snprintf(size, sizeof size, " %.3fx%.3f r%.3fx%.3f", state.layout->cardWidth, state.layout->cardHeight,
                  state.layout->cornerRadiusX, state.layout->cornerRadiusY);
    return "card back " + CustomConfig::getCurrentCardBg() + size;
}

void TableViews::decoratePileSpots(DrawNode* spots) {
    if (!spots || !state.layout)
        return;
    empty(spots);
    renderer().drawTableSpots(spots);
}

bool TableViews::create() {
    if (!createStockSpot() || !createCardViews())
        return false;
    placeCards();
    return true;
}

void TableViews::placeCards() {
    if (state.mover)
        state.mover->restoreTableState();
}

bool TableViews::createStockSpot() {
    if (!state.layout || !state.effectsView)
        return false;
    // Both nodes are made before either is attached, so a failure leaves the tree and spot as they
    // were.
    engine::ImageWidget* widget = engine::ImageWidget::create();
    DrawNode* outline = DrawNode::create();
    if (!widget || !outline)
        return false;
    const Size size = layerSize();
    widget->setAdaptToPicture(false);
    widget->setContentSize(size);
    widget->setTouchEnabled(true);
    widget->setPosition(state.layout->deckLoc[STable::kStock]);
    // The handler holds this object, which must therefore outlive the widget's taps. It reads the
    // state at the tap, so the host and the session may be set later.
    widget->setTouchHandler([this](engine::Widget*, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Ended)
            onStockSpotTap();
    });
    outline->setLineWidth(2.0f);
    outline->setName(kStockOutline);
    drawStockOutline(outline);
    widget->addChild(outline);
    state.effectsView->addChild(widget);
    spot = widget;
    return true;
}

bool TableViews::createCardViews() {
    return createCardViews(0, TableState::kCardCount);
}

// The range is cut to the deck: first 50 with count 10 makes cards 50 and 51, and a count of zero
// or less makes none and still returns true. Ranges of separate calls must not overlap, since a
// repeated card would get a second view that replaces the first in cardViews.
bool TableViews::createCardViews(int first, int count) {
    if (!state.layout || !state.effectsView)
        return false;
    std::vector<Card> deck;
    Card::getCards(deck);
    const int from = std::clamp(first, 0, static_cast<int>(deck.size()));
    const int to = std::clamp(first + std::max(0, count), from, static_cast<int>(deck.size()));
    for (int i = from; i < to; ++i) {
        const Card& card = deck[i];
        CardView* view = CardView::create(card, &state);
        DrawNode* face = createLayer(CardView::kFaceLayer);
        DrawNode* back = createLayer(CardView::kBackLayer);
        if (!view || !face || !back)
            return false;
        view->setContentSize(layerSize());
        view->setPosition(state.layout->deckLoc[STable::kStock]);
        drawFace(view, face);
        drawBack(back);
        view->addChild(face);
        view->addChild(back);
        // The tag is the card's value, the same number that indexes cardViews, and not its place
        // in the deck.
        view->setTag(card.value);
        state.effectsView->addChild(view);
        if (state.session)
            state.session->listenForWinAndDeal(view);
        state.cardViews[card.value] = view;
    }
    return true;
}

// Empty entries are skipped, so this also works while only some of the cards have been made.
void TableViews::redrawCardBacks() {
    for (CardView* view : state.cardViews)
        if (view)
            if (DrawNode* back = dynamic_cast<DrawNode*>(view->childByName(CardView::kBackLayer)))
                drawBack(back);
}

void TableViews::redrawCardFaces() {
    for (CardView* view : state.cardViews)
        if (view)
            if (DrawNode* face = dynamic_cast<DrawNode*>(view->childByName(CardView::kFaceLayer)))
                drawFace(view, face);
}

void TableViews::drawStockOutline(DrawNode* outline) {
    empty(outline);
    outline->setContentSize(layerSize());
    renderer().drawDeckCompact(Deck(), Vec2(0, 0), outline);
}

void TableViews::fitCardSize() {
    const Size size = layerSize();
    if (spot && !(spot->contentSize() == size)) {
        spot->setContentSize(size);
        if (DrawNode* outline = dynamic_cast<DrawNode*>(spot->childByName(kStockOutline)))
            drawStockOutline(outline);
    }
    // One changed view is enough to redraw all of them; with none changed, two layers for each of
    // 52 cards are spared.
    bool resized = false;
    for (CardView* view : state.cardViews) {
        if (!view || view->contentSize() == size)
            continue;
        resized = true;
        view->setContentSize(size);
        for (const char* name : {CardView::kFaceLayer, CardView::kBackLayer})
            if (DrawNode* layer = dynamic_cast<DrawNode*>(view->childByName(name))) {
                // The layer is anchored at its centre, so its position must follow its size: at
                // 102 by 142 it belongs at 51, 71.
                layer->setContentSize(size);
                layer->setPosition(size.width / 2, size.height / 2);
            }
    }
    if (!resized)
        return;
    redrawCardFaces();
    redrawCardBacks();
}

// Sizes come before positions, so the mover places cards that already have their new size.
void TableViews::placeAfterLayoutChange() {
    if (state.layout)
        fitCardSize();
    if (spot && state.layout)
        spot->setPosition(state.layout->deckLoc[STable::kStock]);
    if (state.mover)
        state.mover->restoreTableState();
}

void TableViews::onStockSpotTap() {
    if (state.host)
        state.host->showCtrlMenu();
    if (!state.table() || !state.mover)
        return;
    // With 24 cards in the waste and an empty stock the waste is recycled; with the numbers
    // swapped a card is drawn. When both are empty or both hold cards, the tap only shows the
    // menu.
    const bool wasteEmpty = state.table()->getWaste()->getCardsCount() == 0;
    const bool stockEmpty = state.table()->getGameDeck()->getCardsCount() == 0;
    if (!wasteEmpty && stockEmpty)
        state.mover->move(new RecycleWasteMove());
    else if (wasteEmpty && !stockEmpty)
        state.mover->move(new SMove(STable::kStock, 0, STable::kWaste));
}
