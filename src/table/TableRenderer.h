#pragma once

#include "engine/base/RgbaF.h"
#include "engine/math/Vec2.h"
#include "model/Card.h"

#include <string>
#include <vector>

namespace engine {
class DrawNode;
}
class Deck;
class SLayout;

// Draws everything card-shaped on the table into a caller's draw node, once per change rather
// than per frame: card faces, card backs, the outline of an empty pile and the marked spots of
// the foundations and the tableau, sized by the shared layout.
class TableRenderer {
public:
    // The font of the corner labels (the engine resolves it to Liberation Sans).
    static constexpr const char* kFontName = "Arial";

    // Segments per corner of every rounded rectangle the table draws.
    static constexpr unsigned kCornerSegments = 10;

    // The most segments per corner drawRoundRect accepts; more are drawn as this many.
    static constexpr unsigned kMostSegments = 1024;

    // Card white, outline black and the half-transparent white of empty spots.
    static constexpr engine::RgbaF kCardWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::RgbaF kOutlineBlack{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::RgbaF kSpotWhite{1.0f, 1.0f, 1.0f, 0.5f};

    // Opacity (of 255) of the mark inside an empty foundation spot.
    static constexpr int kFoundationMarkOpacity = 100;
    // The picture of the mark on an empty foundation.
    static constexpr const char* kFoundationMarkPicture = "gameRes/deck_A.png";

    // A renderer drawing with the sizes of layout, which it does not own and reads at every
    // call (so a layout computed again is used at once).
    explicit TableRenderer(SLayout* layout);

    // Adds one rounded rectangle spanning two corner points to node: filled with color, or
    // as a closed outline of node's line width. A segment count of 0 is drawn as 1; a
    // negative or non-finite radius as 0.
    void drawRoundRect(const engine::Vec2& origin, const engine::Vec2& destination, float radius,
                       unsigned segments, bool fill, const engine::RgbaF& color, engine::DrawNode* node);

    // The points drawRoundRect draws: 4 x (segments + 1), clockwise from the left edge.
    static std::vector<engine::Vec2> roundRectPoints(const engine::Vec2& origin, const engine::Vec2& destination,
                                                     float radius, unsigned segments);

    // The corner table of a rounded rectangle: segments + 1 offsets from (r, 0) to (0, r),
    // each component truncated to a whole number.
    static std::vector<engine::Vec2> cornerTable(float radius, unsigned segments);

    // Draws the face of card with its lower-left corner at (x, y), in the face style of the
    // "pref_card_face" setting.
    void drawCard(Card card, int x, int y, engine::DrawNode* node);

    // As above at a point, truncated to whole numbers.
    void drawCard(Card card, const engine::Vec2& p, engine::DrawNode* node);

    // Draws the face of card in a given face style: 0 a large suit symbol on every card, 1
    // court art on the Jack, Queen and King, any other value no centre picture on them.
    void drawCardInStyle(Card card, int x, int y, int faceStyle, engine::DrawNode* node);

    // Draws the current card back with its lower-left corner at (x, y).
    void drawCardBack(int x, int y, engine::DrawNode* node);

    // As above at a point, truncated to whole numbers.
    void drawCardBack(const engine::Vec2& p, engine::DrawNode* node);

    // Draws what a pile shows from above at p: an empty outline without cards, the back when
    // no card is face up, otherwise the face of its top card.
    void drawDeckCompact(const Deck& deck, const engine::Vec2& p, engine::DrawNode* node);

    // Draws the half-transparent outline of an empty pile from p to p + the card size.
    void drawEmptyDeck(const engine::Vec2& p, engine::DrawNode* node);

    // Draws the spot of a foundation centred on a pile position: the outline with a faint
    // Ace mark in it.
    void drawFoundationSpot(const engine::Vec2& center, engine::DrawNode* node);

    // Draws the spot of a tableau pile centred on a pile position: the outline alone.
    void drawDeckSpot(const engine::Vec2& center, engine::DrawNode* node);

    // Draws the spots of the four foundations and the seven tableau piles at the layout's
    // pile positions.
    void drawTableSpots(engine::DrawNode* node);

    // The suit picture of a card value: suit0 to suit3 in the game's pictures, numbered by
    // value / 13, any number of 3 or more giving suit 3.
    static std::string getArtDrawableId(int cardValue);

    // The court art of a Jack, Queen or King (card_<suit>_<rank> in the game's pictures, rank
    // 11 to 13); empty for any other card.
    static std::string getJQKDrawableId(Card card);

    // The whole-number y of the card at index of deck for a pile at base: base.y plus the
    // layout's offset of that card, truncated.
    int computeYForCardIndex(const Deck& deck, int index, const engine::Vec2& base) const;

private:
    // The white card with its black outline over (x, y) ... (x + card size).
    void drawCardShape(int x, int y, engine::DrawNode* node);

    // The rectangle origin of a pile spot centred on center, truncated.
    engine::Vec2 spotOrigin(const engine::Vec2& center) const;

    // (labelSize x 3) / 4 in whole numbers: the corner suit's side.
    int cornerSuitSide() const;

    SLayout* layout;
};
