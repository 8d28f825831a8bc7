#pragma once

#include "engine/math/Size.h"
#include "table/TableRenderer.h"

#include <string>

class CardView;
struct TableState;
namespace engine {
class DrawNode;
class ImageWidget;
}

// Builds what the table shows once the game is loaded: the touchable stock spot and the 52
// card views with their face and back layers, and redraws or re-places them when the player
// changes the card back, the face style or the hand. The views go into the table state.
class TableViews {
public:
    // Views of the given table state (not owned; its table, layout, effectsView and mover are
    // set before create is called).
    explicit TableViews(TableState& state);

    // Draws the empty-pile marks into spots: cleared first, then a foundation spot on each
    // foundation and a deck spot on each tableau pile. The stock and the waste get none.
    void decoratePileSpots(engine::DrawNode* spots);

    // The stock spot (on effectsView at the stock position, tapping it draws or recycles) and
    // the 52 views (at the stock, registered for GameWon and GameStarted), then every card put
    // where the table says. False when a node cannot be made.
    bool create();

    // The stock spot alone; false when it cannot be made.
    bool createStockSpot();

    // The 52 card views alone; false when one cannot be made.
    bool createCardViews();

    // The card views of count cards of the deck's order (Card::getCards) from first on, at
    // the stock like the others, for a table built a few cards a frame; false when one cannot
    // be made.
    bool createCardViews(int first, int count);

    // Puts every card where the table says, once its views are made.
    void placeCards();

    // Redraws the back layer of every card view in the current card back.
    void redrawCardBacks();

    // Redraws the face layer of every card view in the current face style.
    void redrawCardFaces();

    // After the layout was computed again: moves the stock spot and puts every card in place;
    // when the card size changed too (a resized window), the stock spot and every card are
    // first drawn again at the new size.
    void placeAfterLayoutChange();

    // A tap on the stock spot: the bottom menu, then the recycle when only the waste holds
    // cards, or the draw when only the stock does (while the stock has cards its top card lies
    // over the spot and takes the taps).
    void onStockSpotTap();

    // The stock spot, null until created.
    engine::ImageWidget* stockSpot() const { return spot; }

private:
    // The size of a card layer: the card plus one unit each way for the outline, truncated.
    engine::Size layerSize() const;
    // A new layer of that size named name, anchored at its centre, placed at the middle of a
    // view of that size.
    engine::DrawNode* createLayer(const char* name) const;
    // Draws the face (or the back) of card into a layer, emptied first.
    void drawFace(CardView* view, engine::DrawNode* layer);
    void drawBack(engine::DrawNode* layer);
    // The picture key of the back layers: the back's picture and the card's size and corners.
    std::string backPictureKey() const;
    // Clears the layer's drawing and its pictures.
    static void empty(engine::DrawNode* layer);
    // Gives the stock spot and the card views the layout's card size, drawing them again;
    // nothing for those that have it already.
    void fitCardSize();
    // Draws the empty pile's outline of the stock spot.
    void drawStockOutline(engine::DrawNode* outline);

    // A renderer of the current layout (the state's layout may be set after this object).
    TableRenderer renderer() const;

    TableState& state;
    engine::ImageWidget* spot = nullptr;
};
