#pragma once

#include "engine/math/Vec2.h"
#include "model/STable.h"

#include <cstdint>
#include <functional>

class Deck;
struct DragEndInfo;

// The table's geometry for one area size and hand: card size, corner radius, gaps, corner-label
// size and the position of every pile (the centre of its bottom card, y up), plus the
// geometric questions of the card views: where a card of a pile lies and which pile a drop hits.
class SLayout {
public:
    // The vertical distances between the cards of one tableau pile.
    struct PileSteps {
        // Below a face-down card.
        float faceDown = 0.0f;
        // Below a face-up card.
        float faceUp = 0.0f;
    };

    // Asked for the height free for the cards (the table area minus the top bar) while the
    // piles are fitted; it is asked afresh for every pile.
    using UsableHeight = std::function<float()>;

    // Number of piles, in internal deck-index order (0-3 foundations, 4-10 tableau, 11 waste,
    // 12 stock).
    static constexpr int kPileCount = STable::kPileCount;

    // The largest area side accepted, in design units; no screen comes near it.
    static constexpr float kLargestSide = 100000.0f;

    // An empty layout (every number 0) until initLayout succeeds.
    SLayout();

    // Computes every field for an area of width x height, right- or left-handed after the
    // "pref_left_hand" setting. While a pile's top edge reaches the usable height (by default
    // the height passed), the whole layout is computed again with the height lowered by 10.
    // Returns false, leaving the empty layout, when the area is not a finite positive size of
    // at most kLargestSide, the usable height is not finite, or the cards would become too
    // small for a corner label (below 9 units tall) before the piles fit.
    bool initLayout(float width, float height, const UsableHeight& usableHeight = UsableHeight());

    // As initLayout, with the hand given instead of read from the settings.
    bool initLayoutForHand(float width, float height, bool leftHand,
                           const UsableHeight& usableHeight = UsableHeight());

    // Makes the current card size 2:3 (the smaller of the two limits wins) and sets the
    // corner radii and the label size from it.
    void adjustCardSizeAndRadius();

    // Sets hGap, vGap, sideGap and rowGap from the current card size.
    void computeCardSpacing();

    // Vertical step below a face-up card of a tableau pile: a third of the card height.
    float getPartiallyCoveredOpenCard() const;

    // Vertical step below a face-down card: a fifth of the card height.
    float getPartiallyCoveredBackCard() const;

    // Horizontal step of the draw-three waste fan: a third of the card width.
    float getDrawThreeWasteOffset() const;

    // The smallest step below a face-up card: the corner label (rank and suit) still shows
    // whole above the next card.
    float getSmallestOpenStep() const;

    // The smallest step below a face-down card: a thin band of its back.
    float getSmallestBackStep() const;

    // The steps of a tableau pile of faceDown cards under faceUp cards: a fifth and a third of
    // the card height while the pile's top card stays above bottomLimit; a longer pile closes
    // up its face-down steps first, then its face-up steps, never below the smallest ones.
    PileSteps computePileSteps(int faceDown, int faceUp) const;

    // The steps of a tableau pile as it lies (computePileSteps of its face-down and face-up
    // counts).
    PileSteps computePileSteps(const Deck& deck) const;

    // How far below the pile position the card at index lies (index 0 is the top card; -1,
    // -2, ... are the slots for cards about to land on the pile, which count as face up): one
    // face-up step for each face-up card and one face-down step for each face-down card
    // between it and the base, with the steps of the pile (grown by the landing cards).
    float computeDeckYOffset(const Deck& deck, int index) const;

    // The n-th slot from base: n card heights plus gaps up when vertical is non-zero, else n
    // card widths plus gaps to the right.
    engine::Vec2 computeLocForIndex(int n, const engine::Vec2& base, int vertical) const;

    // The card of a pile whose band holds y, measuring down the pile from top: bands run from
    // the bottom card to the top card, the top card's a card height long, the others a third
    // (face up) or a fifth (face down). -1 when y lies above top or beyond the last band.
    int computeCardIndexByYOffset(const Deck& deck, float y, float top) const;

    // Sets the lowest y the lower edge of a tableau card may reach (the top of whatever covers
    // the bottom of the area, such as a menu bar); tableau piles close up their steps to stay
    // above it. 0, the bottom of the area, until set; initLayout keeps it.
    void setBottomLimit(float y);

    // The pile a card centred at (x, y) is dropped on, tested in the order waste, stock,
    // tableau, foundations. A new object the caller deletes; null only when memory runs out.
    static DragEndInfo* computeDragEndInfo(float x, float y, STable& table, SLayout& layout);

    // 1 when the area is no wider than it is tall, else 0.
    int32_t portrait = 0;
    float cardWidth = 0.0f;
    float cardHeight = 0.0f;
    float cornerRadiusX = 0.0f;
    float cornerRadiusY = 0.0f;
    // Gap between columns (a fourteenth of the card width).
    float hGap = 0.0f;
    // Vertical gap (a fourteenth of the card height).
    float vGap = 0.0f;
    // 2.5 column gaps: the landscape table's gap around the tableau.
    float sideGap = 0.0f;
    // 7.5 vertical gaps: the portrait table's gap between its two rows.
    float rowGap = 0.0f;
    float contentWidth = 0.0f;
    float contentHeight = 0.0f;
    // x at which the content starts.
    float leftMargin = 0.0f;
    // Distance of the first row from the top of the area.
    float topMargin = 0.0f;
    // The width passed and the height finally used (lowered by 10 per retry).
    float areaWidth = 0.0f;
    float areaHeight = 0.0f;
    // Font size of the corner labels: (int)(cardHeight / 3 - 2).
    int32_t labelSize = 0;
    // Position of each pile, by internal deck index.
    engine::Vec2 deckLoc[kPileCount];
    // y of the tableau row plus a card height; the win panel is placed from it.
    float panelAnchorY = 0.0f;
    // The lowest y a tableau card's lower edge may reach (setBottomLimit).
    float bottomLimit = 0.0f;

private:
    // Steps 1 to 4 for one height: card size, gaps, content box and pile positions as (left
    // edge, distance from the top).
    void computeGeometry(float width, float height, bool leftHand);

    // Portrait pile positions (left edge, distance from the top).
    void placePortrait(bool leftHand);

    // Landscape pile positions (left edge, distance from the top).
    void placeLandscape(bool leftHand);

    // Step 5: turns the positions into card centres with y up; false as soon as a pile's top
    // edge reaches the usable height.
    bool convertAndFit(float height, const UsableHeight& usableHeight);

    // Sets every field to 0.
    void makeEmpty();
};
